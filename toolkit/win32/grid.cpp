// The report view of the Win32 backend: a list view in report view over the
// rows the program appended, which it asks for cell by cell as it draws.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "platform/win32/win32_platform.h"
#include "text/byte_text.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/backend.h"

namespace tk {
namespace {

Grid* GridOf(Control control) {
    Win32Control* found = FindControl(control);
    return found ? found->grid.get() : nullptr;
}

// Lets the list view know of every row appended, taken out or put in so far.
void ShowAppendedRows(const Win32Control& control) {
    Grid& grid = *control.grid;
    if (grid.shownRows != grid.rows.Count()) {
        grid.shownRows = grid.rows.Count();
        SendMessageA(control.hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(grid.shownRows),
                     LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        InvalidateRect(control.hwnd, nullptr, FALSE);
    }
}

// The column header shows the tip of the column under the pointer.
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR refData) {
    if (message == WM_MOUSEMOVE) {
        Grid& grid = *reinterpret_cast<Grid*>(refData);
        HDHITTESTINFO hit{};
        hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        SendMessageA(hwnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        const int column = (hit.flags & HHT_ONHEADER) ? hit.iItem : -1;
        if (column != grid.tipColumn && grid.tooltip != nullptr) {
            grid.tipColumn = column;
            std::string tip;
            if (column >= 0 && column < static_cast<int>(grid.tips.size())) {
                tip = grid.tips[static_cast<std::size_t>(column)];
            }
            TOOLINFOA tool{};
            tool.cbSize = TTTOOLINFOA_V2_SIZE;
            tool.hwnd = GetParent(hwnd);
            tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
            tool.lpszText = tip.data();
            SendMessageA(grid.tooltip, TTM_POP, 0, 0);
            SendMessageA(grid.tooltip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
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

// The program's code of a grid key: the number pad's "+" and "-" are the
// main keys'.
int GridKeyCode(WPARAM key) {
    return key == VK_ADD ? key::kPlus : key == VK_SUBTRACT ? key::kMinus : static_cast<int>(key);
}

// A character typed on the grid, in the program's code page; false while it
// is not complete or is a key rather than text (Ctrl with a letter, Enter). A
// list view is a Unicode window: it gets UTF-16, a character beyond the first
// plane in two messages. An ANSI window would get bytes, a two-byte character
// in two messages, or from an input method in one.
bool TypedText(HWND hwnd, Grid& grid, UINT message, WPARAM wParam, std::string& text) {
    if (wParam < 0x20 || wParam == 0x7F) {
        return false;
    }
    if (IsWindowUnicode(hwnd)) {
        const auto unit = static_cast<wchar_t>(wParam);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            grid.pendingText.assign(1, unit);
            return false;
        }
        const std::wstring typed = grid.pendingText + unit;
        grid.pendingText.clear();
        const int size = static_cast<int>(typed.size());
        const int bytes =
            WideCharToMultiByte(CP_ACP, 0, typed.data(), size, nullptr, 0, nullptr, nullptr);
        text.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_ACP, 0, typed.data(), size, text.data(), bytes, nullptr, nullptr);
        return !text.empty();
    }
    if (message == WM_IME_CHAR && wParam > 0xFF) {
        text = {static_cast<char>((wParam >> 8) & 0xFF), static_cast<char>(wParam & 0xFF)};
        return true;
    }
    const auto byte = static_cast<char>(wParam & 0xFF);
    if (grid.pendingText.empty() && IsDBCSLeadByte(static_cast<BYTE>(byte))) {
        grid.pendingText.assign(1, static_cast<wchar_t>(static_cast<unsigned char>(byte)));
        return false;
    }
    if (!grid.pendingText.empty()) {
        text += static_cast<char>(grid.pendingText[0]);
        grid.pendingText.clear();
    }
    text += byte;
    return true;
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
                RaiseFrom(hwnd,
                          {EventKind::KeyPressed, 0, GridKeyCode(wParam), 0, 0, HeldModifiers()});
                return 0;
            }
            break;
        case WM_KEYUP:
            if (IsGridKey(wParam)) {
                RaiseFrom(hwnd,
                          {EventKind::KeyReleased, 0, GridKeyCode(wParam), 0, 0, HeldModifiers()});
                return 0;
            }
            break;
        case WM_CHAR:
        case WM_IME_CHAR: {
            std::string text;
            if (!TypedText(hwnd, grid, message, wParam, text)) {
                return 0;
            }
            // A character that the cell would not read back alike is refused,
            // as the cell editor refuses it.
            if (platform::ReadsBackAlike(text)) {
                RaiseFrom(hwnd, {EventKind::TextTyped, 0, 0, 0, 0, 0, text});
            } else {
                MessageBeep(MB_OK);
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

bool CellRect(HWND listView, Cell cell, RECT& rect) {
    // The first column's bounds would be the whole row.
    rect = {cell.column == 0 ? LVIR_LABEL : LVIR_BOUNDS, cell.column, 0, 0};
    return SendMessageA(listView, LVM_GETSUBITEMRECT, static_cast<WPARAM>(cell.row),
                        reinterpret_cast<LPARAM>(&rect)) != 0;
}

unsigned HeldModifiers() {
    return (GetKeyState(VK_SHIFT) < 0 ? kShift : 0u) |
           (GetKeyState(VK_CONTROL) < 0 ? kControl : 0u);
}

void SetUpGrid(HWND window, HWND listView, Grid& grid) {
    SendMessageA(listView, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const HWND header = reinterpret_cast<HWND>(SendMessageA(listView, LVM_GETHEADER, 0, 0));
    grid.tooltip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, window,
                                   nullptr, Instance(), nullptr);
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = listView;
    tool.uId = reinterpret_cast<UINT_PTR>(header);
    tool.lpszText = const_cast<char*>("");
    SendMessageA(grid.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    SetWindowSubclass(header, HeaderProc, 0, reinterpret_cast<DWORD_PTR>(&grid));
    SetWindowSubclass(listView, GridProc, 0, reinterpret_cast<DWORD_PTR>(&grid));
}

void ShowAllAppendedRows(Win32Window& window) {
    window.rowsQueued = false;
    for (auto& [role, control] : window.controls) {
        if (control.grid) {
            ShowAppendedRows(control);
        }
    }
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
            } else if (grid.rows.IsMarked(row, draw.iSubItem) &&
                       !(draw.nmcd.uItemState & CDIS_SELECTED)) {
                draw.clrTextBk = win32::kMarkedCell;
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

// The list view asks for the text of a cell it is about to draw. The display
// ends at a zero byte and holds what fits in the list view's buffer, cut
// between characters; the cell's bytes stay as they are.
void FillCellText(const Grid& grid, LVITEMA& item) {
    if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) {
        return;
    }
    const std::string_view cell = grid.rows.Cell(item.iItem, item.iSubItem);
    const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
    std::size_t length = 0;
    while (length < cell.size() && cell[length] != '\0') {
        const std::size_t next = length + CharLength(cell, length);
        if (next > room) {
            break;
        }
        length = next;
    }
    std::copy_n(cell.data(), length, item.pszText);
    item.pszText[length] = '\0';
}

void RemoveAllColumns(Control grid) {
    Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return;
    }
    while (SendMessageA(found->hwnd, LVM_DELETECOLUMN, 0, 0)) {
    }
    found->grid->titles.clear();
    found->grid->tips.clear();
    found->grid->tipColumn = -1;
}

void RemoveAllRows(Control grid) {
    Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return;
    }
    found->grid->rows.Clear();
    ShowAppendedRows(*found);
}

void AppendColumn(Control grid, const std::string& title, int width, const std::string& tip) {
    Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return;
    }
    Grid& state = *found->grid;
    std::string shown = title;
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    column.pszText = shown.data();
    SendMessageA(found->hwnd, LVM_INSERTCOLUMNA, state.titles.size(),
                 reinterpret_cast<LPARAM>(&column));
    state.titles.push_back(title);
    state.tips.push_back(tip);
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
        SendMessageA(HandleOf(grid), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

void AppendRow(Control grid, std::span<const std::string_view> cells) {
    Win32Window* window = FindWindowState(grid.window);
    Grid* state = GridOf(grid);
    if (state == nullptr) {
        return;
    }
    state->rows.Append(cells);
    // The list view learns of the new rows together, once the program is done.
    if (!window->rowsQueued) {
        window->rowsQueued = true;
        PostMessageA(window->hwnd, kShowAppendedRows, 0, 0);
    }
}

int RowCount(Control grid) {
    const Grid* state = GridOf(grid);
    return state ? state->rows.Count() : 0;
}

RowCells GridRow(Control grid, int row) {
    const Grid* state = GridOf(grid);
    return state ? state->rows.Row(row) : RowCells();
}

GridRows TakeRows(Control grid, int first, int count) {
    Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return {};
    }
    GridRows taken = found->grid->rows.Take(first, count);
    ShowAppendedRows(*found);
    return taken;
}

void PutRows(Control grid, int at, GridRows& rows) {
    Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return;
    }
    found->grid->rows.Put(at, rows);
    ShowAppendedRows(*found);
}

std::string CellText(Control grid, int row, int column) {
    const Grid* state = GridOf(grid);
    return state ? std::string(state->rows.Cell(row, column)) : std::string();
}

void UpdateCells(Control grid, std::span<const CellUpdate> updates) {
    Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return;
    }
    Grid& state = *found->grid;
    int first = state.shownRows;
    int last = -1;
    for (const CellUpdate& update : updates) {
        if (update.column >= static_cast<int>(state.titles.size())) {
            continue;
        }
        state.rows.Update(update);
        if (update.row < state.shownRows) {
            first = std::min(first, update.row);
            last = std::max(last, update.row);
        }
    }
    if (first <= last) {
        SendMessageA(found->hwnd, LVM_REDRAWITEMS, static_cast<WPARAM>(first), last);
    }
}

void SetCellMarked(Control grid, int row, int column, bool marked) {
    Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return;
    }
    found->grid->rows.SetMarked(row, column, marked);
    if (row < found->grid->shownRows) {
        SendMessageA(found->hwnd, LVM_REDRAWITEMS, static_cast<WPARAM>(row), row);
    }
}

bool IsCellMarked(Control grid, int row, int column) {
    const Grid* state = GridOf(grid);
    return state != nullptr && state->rows.IsMarked(row, column);
}

void ReadRow(Control grid, int row, std::vector<std::string_view>& cells) {
    const Grid* state = GridOf(grid);
    if (state == nullptr) {
        cells.clear();
        return;
    }
    state->rows.ReadRow(row, static_cast<int>(state->titles.size()), cells);
}

GridHit HitTest(Control grid, int x, int y) {
    const Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return {kNowhere, -1, -1};
    }
    ShowAppendedRows(*found);
    LVHITTESTINFO hit{};
    hit.pt = {x, y};
    SendMessageA(found->hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // On a row the system tells which part of it (icon, label, the rest); the
    // program needs only that it is on the row.
    if (hit.iItem < 0) {
        return {kNowhere, -1, hit.iSubItem};
    }
    return {(hit.flags & LVHT_ONITEM) ? kOnRow : static_cast<int>(hit.flags), hit.iItem,
            hit.iSubItem};
}

Point RowPosition(Control grid, int row) {
    const Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return {0, 0};
    }
    ShowAppendedRows(*found);
    POINT position{};
    SendMessageA(found->hwnd, LVM_GETITEMPOSITION, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&position));
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

void SelectCells(Control grid, Cell current, CellBlock block) {
    Win32Control* found = FindControl(grid);
    if (found == nullptr || !found->grid) {
        return;
    }
    ShowAppendedRows(*found);
    Grid& state = *found->grid;
    const HWND hwnd = found->hwnd;
    state.current = current;
    state.block = block;
    // One selected row, the current one, unless a block is drawn instead.
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    SendMessageA(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    // No item keeps the list view's focus: its dotted frame would go round the
    // whole row, where the current cell has a frame of its own.
    if (block.first == block.last) {
        item.state = LVIS_SELECTED;
        SendMessageA(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(current.row),
                     reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(current.row), FALSE);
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
            SendMessageA(hwnd, LVM_SCROLL, static_cast<WPARAM>(dx), 0);
        }
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void KeepSelectionShown(Control grid, bool kept) {
    Win32Control* found = FindControl(grid);
    if (found != nullptr && found->grid) {
        found->grid->selectionKept = kept;
        InvalidateRect(found->hwnd, nullptr, FALSE);
    }
}

int RowsPerPage(Control grid) {
    const HWND hwnd = HandleOf(grid);
    return hwnd ? std::max(1, static_cast<int>(SendMessageA(hwnd, LVM_GETCOUNTPERPAGE, 0, 0))) : 1;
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
