// The grid of the Win32 backend: the system's list view in report view as a
// virtual list over the program's source, which it asks for cell by cell as
// it draws; it keeps no cell of its own.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "platform/win32/wide_text.h"
#include "text/byte_text.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/backend.h"

namespace tk {
namespace {

Win32Control* GridControl(Control control) {
    Win32Control* found = FindControl(control);
    return found != nullptr && found->grid ? found : nullptr;
}

Grid* GridOf(Control control) {
    Win32Control* found = FindControl(control);
    return found ? found->grid.get() : nullptr;
}

// Takes the source's row count and draws every row again: rows may have been
// put in, taken out or moved. The control holds only the count, whatever it is.
void AskForRows(const Win32Control& control) {
    Grid& grid = *control.grid;
    const int count = grid.source != nullptr ? std::max(0, grid.source->RowCount()) : 0;
    // A new count redraws the control's scroll bar, which costs a moment
    // however few rows there are; rows only moved need no new count.
    if (count != grid.rowCount) {
        grid.rowCount = count;
        // Rows taken out take the control's selection of them with them.
        if (grid.selectedRow >= count) {
            grid.selectedRow = -1;
        }
        SendMessageW(control.hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOSCROLL);
    }
    InvalidateRect(control.hwnd, nullptr, FALSE);
}

// The first row after row (-1: from the top) in the state the flags name.
int NextRow(HWND hwnd, int row, UINT flags) {
    return static_cast<int>(
        SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(row), static_cast<LPARAM>(flags)));
}

// Sets the selected and focused state of one row as the control draws it.
void SetRowState(HWND hwnd, int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.stateMask = mask;
    item.state = state;
    SendMessageW(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The column header shows the tip of the column under the pointer.
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR refData) {
    if (message == WM_MOUSEMOVE) {
        Grid& grid = *reinterpret_cast<Grid*>(refData);
        HDHITTESTINFO hit{};
        hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        SendMessageW(hwnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        const int column = (hit.flags & HHT_ONHEADER) ? hit.iItem : -1;
        if (column != grid.tipColumn && grid.tooltip != nullptr) {
            grid.tipColumn = column;
            std::wstring tip;
            if (column >= 0 && column < static_cast<int>(grid.tips.size())) {
                tip = platform::WideText(grid.tips[static_cast<std::size_t>(column)]);
            }
            TOOLINFOW tool{};
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            tool.hwnd = GetParent(hwnd);
            tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
            tool.lpszText = tip.data();
            SendMessageW(grid.tooltip, TTM_POP, 0, 0);
            SendMessageW(grid.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The tints and text colours of cells compared with an earlier copy.
COLORREF CopyMarkBackground(CopyMark mark) {
    switch (mark) {
        case CopyMark::Differs:
            return RGB(255, 221, 221);
        case CopyMark::Added:
            return RGB(221, 244, 221);
        case CopyMark::OnlyInCopy:
            return RGB(236, 236, 236);
        case CopyMark::None:
            break;
    }
    return CLR_DEFAULT;
}

COLORREF CopyMarkText(CopyMark mark) {
    switch (mark) {
        case CopyMark::Differs:
            return RGB(170, 0, 0);
        case CopyMark::Added:
            return RGB(0, 110, 0);
        case CopyMark::OnlyInCopy:
            return RGB(128, 128, 128);
        case CopyMark::None:
            break;
    }
    return CLR_DEFAULT;
}

// The cells' tool shows the tip of the cell under the pointer.
void ShowCellTip(HWND hwnd, Grid& grid, LPARAM point) {
    LVHITTESTINFO hit{};
    hit.pt = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    SendMessageW(hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const Cell cell =
        hit.iItem >= 0 && hit.iItem < grid.rowCount ? Cell{hit.iItem, hit.iSubItem} : Cell{-1, -1};
    if (cell == grid.tipCell || grid.tooltip == nullptr) {
        return;
    }
    grid.tipCell = cell;
    std::wstring tip;
    if (cell.row >= 0 && grid.source != nullptr) {
        tip = platform::WideText(grid.source->CellTip(cell.row, cell.column));
    }
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = GetParent(hwnd);
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
    tool.lpszText = tip.data();
    SendMessageW(grid.tooltip, TTM_POP, 0, 0);
    SendMessageW(grid.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool InBlock(const Grid& grid, int row, int column) {
    const CellBlock& block = grid.block;
    return block.first != block.last && row >= block.first.row && row <= block.last.row &&
           column >= block.first.column && column <= block.last.column;
}

void RaiseAt(HWND hwnd, EventKind kind, LPARAM point, unsigned modifiers = 0) {
    RaiseFrom(hwnd, {kind, 0, 0, static_cast<short>(LOWORD(point)),
                     static_cast<short>(HIWORD(point)), modifiers});
}

bool IsGridKey(WPARAM key) {
    switch (key) {
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_DELETE:
        case VK_F2:
        case VK_F3:
        case VK_F8:
        case VK_OEM_PLUS:
        case VK_OEM_MINUS:
        case VK_ADD:
        case VK_SUBTRACT:
            return true;
        default:
            // Letters, as Ctrl+C and the like.
            return key >= 'A' && key <= 'Z';
    }
}

// A character typed on the grid, as program text; false while it is not
// complete or is a key rather than text (Ctrl with a letter, Enter). The list
// view is a Unicode window: it gets UTF-16, a character beyond the first plane
// in two messages, its high surrogate first.
bool TypedText(Grid& grid, WPARAM wParam, std::string& text) {
    if (wParam < 0x20 || wParam == 0x7F) {
        return false;
    }
    const auto unit = static_cast<wchar_t>(wParam);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        grid.highSurrogate = unit;
        return false;
    }
    std::wstring typed(1, unit);
    if (unit >= 0xDC00 && unit <= 0xDFFF && grid.highSurrogate != 0) {
        typed.insert(typed.begin(), grid.highSurrogate);
    }
    grid.highSurrogate = 0;
    text = platform::ProgramText(typed);
    return !text.empty();
}

// The grid's keys, typing and mouse go to the program, which moves the current
// cell and the selection itself; the list view's own handling of them, its
// selection and its search by typing, is kept out.
LRESULT CALLBACK GridProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR refData) {
    Grid& grid = *reinterpret_cast<Grid*>(refData);
    switch (message) {
        case WM_KEYDOWN:
            if (IsGridKey(wParam)) {
                RaiseFrom(hwnd, {EventKind::KeyPressed, 0, KeyCode(wParam), 0, 0, HeldModifiers()});
                return 0;
            }
            break;
        case WM_KEYUP:
            if (IsGridKey(wParam)) {
                RaiseFrom(hwnd,
                          {EventKind::KeyReleased, 0, KeyCode(wParam), 0, 0, HeldModifiers()});
                return 0;
            }
            break;
        case WM_CHAR:
        case WM_IME_CHAR: {
            std::string text;
            if (TypedText(grid, wParam, text)) {
                RaiseFrom(hwnd, {EventKind::TextTyped, 0, 0, 0, 0, 0, text});
            }
            return 0;
        }
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            SetCapture(hwnd);
            grid.dragging = true;
            RaiseAt(hwnd, EventKind::Pressed, lParam,
                    ((wParam & MK_SHIFT) ? kShift : 0u) | ((wParam & MK_CONTROL) ? kControl : 0u));
            return 0;
        case WM_MOUSEMOVE:
            ShowCellTip(hwnd, grid, lParam);
            if (grid.dragging && (wParam & MK_LBUTTON)) {
                RaiseAt(hwnd, EventKind::Dragged, lParam);
            }
            return 0;
        case WM_LBUTTONUP:
            grid.dragging = false;
            ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            grid.dragging = false;
            break;
        case WM_RBUTTONDOWN:
            SetFocus(hwnd);
            return 0;
        case WM_RBUTTONUP:
            RaiseAt(hwnd, EventKind::MenuAsked, lParam);
            return 0;
        case WM_CONTEXTMENU:
            // From the keyboard; the mouse's comes with the button's release.
            if (lParam == -1) {
                RaiseFrom(hwnd, {EventKind::MenuAsked, 0, 0, -1, -1});
            }
            return 0;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool CellRect(HWND gridWindow, Cell cell, RECT& rect) {
    // The first column's bounds would be the whole row.
    rect = {cell.column == 0 ? LVIR_LABEL : LVIR_BOUNDS, cell.column, 0, 0};
    return SendMessageW(gridWindow, LVM_GETSUBITEMRECT, static_cast<WPARAM>(cell.row),
                        reinterpret_cast<LPARAM>(&rect)) != 0;
}

int KeyCode(WPARAM key) {
    return key == VK_ADD ? key::kPlus : key == VK_SUBTRACT ? key::kMinus : static_cast<int>(key);
}

unsigned HeldModifiers() {
    return (GetKeyState(VK_SHIFT) < 0 ? kShift : 0u) |
           (GetKeyState(VK_CONTROL) < 0 ? kControl : 0u);
}

void SetUpGrid(HWND window, HWND gridWindow, Grid& grid) {
    SendMessageW(gridWindow, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The cells' texts are asked for in UTF-16 (LVN_GETDISPINFOW).
    SendMessageW(gridWindow, LVM_SETUNICODEFORMAT, TRUE, 0);
    const HWND header = reinterpret_cast<HWND>(SendMessageW(gridWindow, LVM_GETHEADER, 0, 0));
    grid.tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, window,
                                   nullptr, Instance(), nullptr);
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = gridWindow;
    tool.uId = reinterpret_cast<UINT_PTR>(header);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(grid.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // The cells' tool: the grid's own window, whose messages the tooltip sees.
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(gridWindow);
    SendMessageW(grid.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SetWindowSubclass(header, HeaderProc, 0, reinterpret_cast<DWORD_PTR>(&grid));
    SetWindowSubclass(gridWindow, GridProc, 0, reinterpret_cast<DWORD_PTR>(&grid));
}

LRESULT DrawCell(const Grid& grid, NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            // The current cell has a frame of its own, not the row's.
            draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_FOCUS);
            return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const int row = static_cast<int>(draw.nmcd.dwItemSpec);
            draw.clrText = CLR_DEFAULT;
            // A selected row keeps the system's highlight; the current cell's
            // row too while the selection is kept without the focus.
            const bool keptRow = grid.selectionKept && grid.block.first == grid.block.last &&
                                 row == grid.current.row;
            if (InBlock(grid, row, draw.iSubItem) || keptRow) {
                draw.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
                draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
            } else if (grid.source != nullptr && row < grid.rowCount &&
                       !(draw.nmcd.uItemState & CDIS_SELECTED)) {
                const CopyMark copy = grid.source->CopyMarkOf(row, draw.iSubItem);
                const CellMark mark = grid.source->Mark(row, draw.iSubItem);
                draw.clrText = mark == CellMark::Unfit ? RGB(255, 255, 255) : CopyMarkText(copy);
                draw.clrTextBk = mark == CellMark::Unfit     ? win32::kUnfitCell
                                 : mark == CellMark::Changed ? win32::kMarkedCell
                                                             : CopyMarkBackground(copy);
            } else {
                draw.clrTextBk = CLR_DEFAULT;
            }
            return CDRF_NEWFONT;
        }
        case CDDS_ITEMPOSTPAINT: {
            const int row = static_cast<int>(draw.nmcd.dwItemSpec);
            RECT cell{};
            if (row == grid.current.row && GetFocus() == draw.nmcd.hdr.hwndFrom &&
                CellRect(draw.nmcd.hdr.hwndFrom, grid.current, cell)) {
                DrawFocusRect(draw.nmcd.hdc, &cell);
            }
            return CDRF_DODEFAULT;
        }
        default:
            return CDRF_DODEFAULT;
    }
}

// The control asks for the text of a cell it is about to draw. The display
// ends at a zero byte and holds what fits in the control's buffer, cut
// between characters; the cell's bytes stay as they are.
void FillCellText(const Grid& grid, LVITEMW& item) {
    if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) {
        return;
    }
    std::string_view cell = grid.source != nullptr && item.iItem < grid.rowCount
                                ? grid.source->CellText(item.iItem, item.iSubItem)
                                : std::string_view();
    cell = cell.substr(0, cell.find('\0'));
    // Only the start of a long cell is converted: every two steps of the pair
    // rule (a byte below 0x80 or a pair) make at least one UTF-16 unit, so
    // twice the buffer's room in steps fills it.
    const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
    std::size_t bytes = 0;
    for (std::size_t pairs = 0; bytes < cell.size() && pairs < 2 * room; ++pairs) {
        bytes += CharLength(cell, bytes);
    }
    std::wstring shown = platform::WideText(cell.substr(0, bytes));
    if (shown.size() > room) {
        shown.resize(room);
        if (!shown.empty() && shown.back() >= 0xD800 && shown.back() <= 0xDBFF) {
            shown.pop_back();  // half a character beyond the first plane
        }
    }
    std::copy(shown.begin(), shown.end(), item.pszText);
    item.pszText[shown.size()] = L'\0';
}

void SetGridSource(Control grid, const GridSource* source) {
    if (const Win32Control* found = GridControl(grid)) {
        found->grid->source = source;
        AskForRows(*found);
    }
}

void CellsChanged(Control grid, CellBlock block) {
    const Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return;
    }
    const Grid& state = *found->grid;
    // Only the block's cells on the grid: the cells of its corners give the
    // rectangle, however many rows lie between them, and the system leaves
    // out what is not on screen.
    const Cell first{std::max(block.first.row, 0), std::max(block.first.column, 0)};
    const Cell last{std::min(block.last.row, state.rowCount - 1),
                    std::min(block.last.column, static_cast<int>(state.titles.size()) - 1)};
    RECT topLeft{};
    RECT bottomRight{};
    if (first.row > last.row || first.column > last.column ||
        !CellRect(found->hwnd, first, topLeft) || !CellRect(found->hwnd, last, bottomRight)) {
        return;
    }
    RECT cells{};
    UnionRect(&cells, &topLeft, &bottomRight);
    // The first column's cell starts at the row's own left edge, left of
    // the label its rectangle gives.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    if (first.column == 0 &&
        SendMessageW(found->hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(first.row),
                     reinterpret_cast<LPARAM>(&row))) {
        cells.left = std::min(cells.left, row.left);
    }
    InvalidateRect(found->hwnd, &cells, FALSE);
}

void RowsChanged(Control grid) {
    if (const Win32Control* found = GridControl(grid)) {
        AskForRows(*found);
    }
}

void RowsAdded(Control grid) {
    const Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return;
    }
    Grid& state = *found->grid;
    const int count = state.source != nullptr ? std::max(0, state.source->RowCount()) : 0;
    if (count < state.rowCount) {
        AskForRows(*found);
        return;
    }
    // The control draws its scroll bar and those of the new rows that lie on
    // screen. The rows it had stay as drawn: drawing the whole grid again
    // would cost as much as the count itself at each piece of a big table.
    if (count > state.rowCount) {
        state.rowCount = count;
        SendMessageW(found->hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(count),
                     LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    }
}

int RowCount(Control grid) {
    const Grid* state = GridOf(grid);
    return state ? state->rowCount : 0;
}

// The grid shows the cells of the rows it knows of, in its columns.
std::string CellText(Control grid, int row, int column) {
    const Grid* state = GridOf(grid);
    if (state == nullptr || state->source == nullptr || row < 0 || row >= state->rowCount ||
        column < 0 || column >= static_cast<int>(state->titles.size())) {
        return {};
    }
    return std::string(state->source->CellText(row, column));
}

bool IsCellMarked(Control grid, int row, int column) {
    const Grid* state = GridOf(grid);
    return state != nullptr && state->source != nullptr && row >= 0 && row < state->rowCount &&
           column >= 0 && column < static_cast<int>(state->titles.size()) &&
           state->source->Mark(row, column) != CellMark::None;
}

bool IsCellUnfit(Control grid, int row, int column) {
    const Grid* state = GridOf(grid);
    return state != nullptr && state->source != nullptr && row >= 0 && row < state->rowCount &&
           column >= 0 && column < static_cast<int>(state->titles.size()) &&
           state->source->Mark(row, column) == CellMark::Unfit;
}

CopyMark CellCopyMark(Control grid, int row, int column) {
    const Grid* state = GridOf(grid);
    return state && state->source ? state->source->CopyMarkOf(row, column) : CopyMark::None;
}

std::string CellTip(Control grid, int row, int column) {
    const Grid* state = GridOf(grid);
    return state && state->source ? state->source->CellTip(row, column) : std::string();
}

void RemoveAllColumns(Control grid) {
    Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return;
    }
    while (SendMessageW(found->hwnd, LVM_DELETECOLUMN, 0, 0)) {
    }
    found->grid->titles.clear();
    found->grid->tips.clear();
    found->grid->tipColumn = -1;
}

void AppendColumn(Control grid, const std::string& title, int width, const std::string& tip) {
    Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return;
    }
    Grid& state = *found->grid;
    std::wstring shown = platform::WideText(title);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    column.pszText = shown.data();
    SendMessageW(found->hwnd, LVM_INSERTCOLUMNW, state.titles.size(),
                 reinterpret_cast<LPARAM>(&column));
    state.titles.push_back(title);
    state.tips.push_back(tip);
}

void SetColumnTip(Control grid, int column, const std::string& tip) {
    if (Grid* state = GridOf(grid);
        state != nullptr && column >= 0 && column < static_cast<int>(state->tips.size())) {
        state->tips[static_cast<std::size_t>(column)] = tip;
        // The tip shown is taken again when the pointer next moves.
        state->tipColumn = -1;
    }
}

int ColumnCount(Control grid) {
    const Grid* state = GridOf(grid);
    return state ? static_cast<int>(state->titles.size()) : 0;
}

std::string ColumnTitle(Control grid, int column) {
    const Grid* state = GridOf(grid);
    if (state == nullptr || column < 0 || column >= static_cast<int>(state->titles.size())) {
        return {};
    }
    return state->titles[static_cast<std::size_t>(column)];
}

int ColumnWidth(Control grid, int column) {
    if (column < 0 || column >= ColumnCount(grid)) {
        return 0;
    }
    return static_cast<int>(
        SendMessageW(HandleOf(grid), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

GridHit HitTest(Control grid, int x, int y) {
    const Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return {-1, -1};
    }
    LVHITTESTINFO hit{};
    hit.pt = {x, y};
    SendMessageW(found->hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return {std::max(hit.iItem, -1), hit.iSubItem};
}

Point RowPosition(Control grid, int row) {
    const Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return {0, 0};
    }
    POINT position{};
    SendMessageW(found->hwnd, LVM_GETITEMPOSITION, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&position));
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

void SelectCells(Control grid, Cell current, CellBlock block) {
    const Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return;
    }
    Grid& state = *found->grid;
    const HWND hwnd = found->hwnd;
    state.current = current;
    state.block = block;
    // One selected row, the current one, unless a block is drawn instead.
    // Rows are selected and unselected one at a time, and only those that
    // change: the control's own ways of changing many (all rows at once, or
    // the others as one is selected) cost it a step for every row there is.
    const int selected =
        block.first == block.last && current.row >= 0 && current.row < state.rowCount ? current.row
                                                                                      : -1;
    if (state.selectedRow >= 0 && state.selectedRow != selected) {
        SetRowState(hwnd, state.selectedRow, 0, LVIS_SELECTED);
    }
    // Any other row found selected (the grid keeps the control's own keys
    // and clicks out, so there should be none) is unselected too. The search
    // stops at the last of them: each row it passes costs the control a step.
    const int kept = selected >= 0 && selected == state.selectedRow ? 1 : 0;
    int others = static_cast<int>(SendMessageW(hwnd, LVM_GETSELECTEDCOUNT, 0, 0)) - kept;
    for (int row = -1; others > 0;) {
        row = NextRow(hwnd, row, LVNI_SELECTED);
        if (row < 0) {
            break;
        }
        if (row != selected) {
            SetRowState(hwnd, row, 0, LVIS_SELECTED);
            --others;
        }
    }
    if (selected >= 0) {
        SetRowState(hwnd, selected, LVIS_SELECTED, LVIS_SELECTED);
    }
    state.selectedRow = selected;
    // No row keeps the control's focus: its dotted frame would go round the
    // whole row, where the current cell has a frame of its own.
    if (const int focused = NextRow(hwnd, -1, LVNI_FOCUSED); focused >= 0) {
        SetRowState(hwnd, focused, 0, LVIS_FOCUSED);
    }
    SendMessageW(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(current.row), FALSE);
    // The column too, scrolled sideways into view.
    RECT cell{};
    RECT client{};
    GetClientRect(hwnd, &client);
    if (CellRect(hwnd, current, cell)) {
        int dx = 0;
        if (cell.left < 0) {
            dx = cell.left;
        } else if (cell.right > client.right) {
            dx = std::min(cell.right - client.right, static_cast<LONG>(cell.left));
        }
        if (dx != 0) {
            SendMessageW(hwnd, LVM_SCROLL, static_cast<WPARAM>(dx), 0);
        }
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void KeepSelectionShown(Control grid, bool kept) {
    if (const Win32Control* found = GridControl(grid)) {
        found->grid->selectionKept = kept;
        InvalidateRect(found->hwnd, nullptr, FALSE);
    }
}

int RowsPerPage(Control grid) {
    const HWND hwnd = HandleOf(grid);
    return hwnd ? std::max(1, static_cast<int>(SendMessageW(hwnd, LVM_GETCOUNTPERPAGE, 0, 0))) : 1;
}

void SuspendDrawing(Control grid) {
    if (const HWND hwnd = HandleOf(grid); hwnd != nullptr && LockWindowUpdate(hwnd)) {
        Sys().lockedGrid = hwnd;
    }
}

void ResumeDrawing(Control grid) {
    if (HandleOf(grid) != nullptr) {
        LockWindowUpdate(nullptr);
        Sys().lockedGrid = nullptr;
    }
}

}  // namespace tk
