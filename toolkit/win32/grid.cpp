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

// How wide the first column, the rows' names, is drawn again at the grid's
// left edge while the grid is scrolled sideways, over the columns that have
// scrolled under it; 0 while it is not scrolled and the column is in its
// place.
int FrozenWidth(HWND gridWindow) {
    if (GetScrollPos(gridWindow, SB_HORZ) <= 0) {
        return 0;
    }
    return static_cast<int>(SendMessageW(gridWindow, LVM_GETCOLUMNWIDTH, 0, 0));
}

// Where the grid's left edge lies in its column header, which the control
// moves left as it scrolls.
int HeaderLeftEdge(HWND header) {
    POINT edge{0, 0};
    MapWindowPoints(GetParent(header), header, &edge, 1);
    return static_cast<int>(edge.x);
}

// Lets the grid and its header draw everything again, after a scroll
// sideways moved what they had drawn, the frozen column with it.
void RedrawWhole(HWND gridWindow) {
    InvalidateRect(gridWindow, nullptr, FALSE);
    InvalidateRect(reinterpret_cast<HWND>(SendMessageW(gridWindow, LVM_GETHEADER, 0, 0)), nullptr,
                   FALSE);
}

// The sort mark a title's format holds, which the header draws as an arrow.
SortMark TitleSortMark(HWND header, int column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                      reinterpret_cast<LPARAM>(&item))) {
        return SortMark::None;
    }
    return (item.fmt & HDF_SORTUP)     ? SortMark::Up
           : (item.fmt & HDF_SORTDOWN) ? SortMark::Down
                                       : SortMark::None;
}

// The frozen column's title, drawn as the header draws its own, with its
// sort mark as a small arrow at its right.
void DrawFrozenTitle(HWND header, const Grid& grid) {
    const int width = FrozenWidth(GetParent(header));
    if (width <= 0 || grid.titles.empty()) {
        return;
    }
    RECT client{};
    GetClientRect(header, &client);
    const int left = HeaderLeftEdge(header);
    RECT title{left, 0, left + width, client.bottom};
    const HDC dc = GetDC(header);
    const HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(header, WM_GETFONT, 0, 0)));
    FillRect(dc, &title, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &title, EDGE_ETCHED, BF_BOTTOM | BF_RIGHT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const SortMark mark = TitleSortMark(header, 0);
    constexpr int kArrowRoom = 14;
    std::wstring text = platform::WideText(grid.titles.front());
    RECT textPlace{title.left + 6, title.top,
                   title.right - (mark != SortMark::None ? kArrowRoom : 6), title.bottom - 2};
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &textPlace,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (mark != SortMark::None) {
        const int x = title.right - kArrowRoom / 2;
        const int y = (title.top + title.bottom) / 2;
        const int tip = mark == SortMark::Up ? -2 : 2;
        const POINT arrow[] = {{x - 4, y - tip}, {x + 4, y - tip}, {x, y + tip}};
        const HGDIOBJ pen = SelectObject(dc, GetStockObject(DC_PEN));
        const HGDIOBJ brush = SelectObject(dc, GetStockObject(DC_BRUSH));
        SetDCPenColor(dc, GetSysColor(COLOR_BTNSHADOW));
        SetDCBrushColor(dc, GetSysColor(COLOR_BTNSHADOW));
        Polygon(dc, arrow, static_cast<int>(std::size(arrow)));
        SelectObject(dc, brush);
        SelectObject(dc, pen);
    }
    SelectObject(dc, font);
    ReleaseDC(header, dc);
}

// While the grid is scrolled, the header's mouse over the frozen title (and
// its divider) is moved to where the first column's title really lies, so
// that a drag or a double-click on that divider sizes the first column.
bool MovedToFrozenTitle(HWND header, Grid& grid, UINT message, LPARAM& lParam) {
    constexpr int kDividerReach = 5;
    const int width = FrozenWidth(GetParent(header));
    const int left = HeaderLeftEdge(header);
    const int x = static_cast<short>(LOWORD(lParam));
    const bool over = width > 0 && x >= left && x < left + width + kDividerReach;
    if (!over && !grid.frozenTitleHeld) {
        return false;
    }
    if (message == WM_LBUTTONDOWN) {
        grid.frozenTitleHeld = true;
    } else if (message == WM_LBUTTONUP) {
        grid.frozenTitleHeld = false;
    }
    lParam = MAKELPARAM(static_cast<WORD>(x - left), HIWORD(lParam));
    return true;
}

// The grid's tip over control says text from now on; a tip shown goes first.
void SetTipText(const Grid& grid, HWND control, std::wstring& text) {
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();
    SendMessageW(grid.tooltip, TTM_POP, 0, 0);
    SendMessageW(grid.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The tip of the column title under the pointer.
void ShowTitleTip(HWND header, Grid& grid, LPARAM point) {
    HDHITTESTINFO hit{};
    hit.pt = {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const int column = (hit.flags & HHT_ONHEADER) ? hit.iItem : -1;
    if (column == grid.tipColumn || grid.tooltip == nullptr) {
        return;
    }
    grid.tipColumn = column;
    std::wstring tip;
    if (column >= 0 && column < static_cast<int>(grid.tips.size())) {
        tip = platform::WideText(grid.tips[static_cast<std::size_t>(column)]);
    }
    SetTipText(grid, header, tip);
}

// The column header shows the tip of the column under the pointer, and the
// frozen column's title while the grid is scrolled.
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR refData) {
    Grid& grid = *reinterpret_cast<Grid*>(refData);
    switch (message) {
        case WM_PAINT: {
            const LRESULT painted = DefSubclassProc(hwnd, message, wParam, lParam);
            DrawFrozenTitle(hwnd, grid);
            return painted;
        }
        case WM_SETCURSOR: {
            POINT point{};
            GetCursorPos(&point);
            ScreenToClient(hwnd, &point);
            LPARAM at = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
            if (MovedToFrozenTitle(hwnd, grid, message, at)) {
                HDHITTESTINFO hit{};
                hit.pt = {static_cast<short>(LOWORD(at)), point.y};
                SendMessageW(hwnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
                if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
                    SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                    return TRUE;
                }
            }
            break;
        }
        case WM_MOUSEMOVE:
            MovedToFrozenTitle(hwnd, grid, message, lParam);
            ShowTitleTip(hwnd, grid, lParam);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            MovedToFrozenTitle(hwnd, grid, message, lParam);
            break;
        case WM_CAPTURECHANGED:
            grid.frozenTitleHeld = false;
            break;
        default:
            break;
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

bool InBlock(const Grid& grid, int row, int column) {
    const CellBlock& block = grid.block;
    return block.first != block.last && row >= block.first.row && row <= block.last.row &&
           column >= block.first.column && column <= block.last.column;
}

// The colours a cell is drawn in; CLR_DEFAULT leaves them to the control, as
// for a row the control draws selected (rowSelected).
struct CellColours {
    COLORREF text = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
};

CellColours ColoursOf(const Grid& grid, int row, int column, bool rowSelected) {
    // A selected row keeps the system's highlight; the current cell's row
    // too while the selection is kept without the focus.
    const bool keptRow =
        grid.selectionKept && grid.block.first == grid.block.last && row == grid.current.row;
    if (InBlock(grid, row, column) || keptRow) {
        return {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};
    }
    if (grid.source == nullptr || row >= grid.rowCount || rowSelected) {
        return {};
    }
    const CopyMark copy = grid.source->CopyMarkOf(row, column);
    const CellMark mark = grid.source->Mark(row, column);
    return {mark == CellMark::Unfit ? RGB(255, 255, 255) : CopyMarkText(copy),
            mark == CellMark::Unfit     ? win32::kUnfitCell
            : mark == CellMark::Changed ? win32::kMarkedCell
                                        : CopyMarkBackground(copy)};
}

// The cell under a point of the grid's client area; the frozen column's
// where it is drawn.
Cell CellAt(HWND hwnd, const Grid& grid, POINT point) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    SendMessageW(hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const int row = hit.iItem >= 0 && hit.iItem < grid.rowCount ? hit.iItem : -1;
    return {row, point.x < FrozenWidth(hwnd) ? 0 : hit.iSubItem};
}

// The cells' tool shows the tip of the cell under the pointer.
void ShowCellTip(HWND hwnd, Grid& grid, LPARAM point) {
    Cell cell =
        CellAt(hwnd, grid, {static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))});
    if (cell.row < 0) {
        cell = {-1, -1};
    }
    if (cell == grid.tipCell || grid.tooltip == nullptr) {
        return;
    }
    grid.tipCell = cell;
    std::wstring tip;
    if (cell.row >= 0 && grid.source != nullptr) {
        tip = platform::WideText(grid.source->CellTip(cell.row, cell.column));
    }
    SetTipText(grid, hwnd, tip);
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
        case WM_HSCROLL:
        case WM_MOUSEHWHEEL:
        case LVM_SCROLL: {
            // A scroll sideways moves the frozen column's pixels too.
            const LRESULT scrolled = DefSubclassProc(hwnd, message, wParam, lParam);
            RedrawWhole(hwnd);
            return scrolled;
        }
        case WM_NOTIFY: {
            // A column's new width moves where the frozen column ends.
            const LRESULT notified = DefSubclassProc(hwnd, message, wParam, lParam);
            const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
            if (code == HDN_ITEMCHANGEDW || code == HDN_ITEMCHANGEDA) {
                RedrawWhole(hwnd);
            }
            return notified;
        }
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool CellRect(HWND gridWindow, Cell cell, RECT& rect) {
    // The first column's bounds would be the whole row.
    rect = {cell.column == 0 ? LVIR_LABEL : LVIR_BOUNDS, cell.column, 0, 0};
    if (SendMessageW(gridWindow, LVM_GETSUBITEMRECT, static_cast<WPARAM>(cell.row),
                     reinterpret_cast<LPARAM>(&rect)) == 0) {
        return false;
    }
    if (const int frozen = FrozenWidth(gridWindow); frozen > 0 && cell.column == 0) {
        rect.left = 0;
        rect.right = frozen;
    }
    return true;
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

namespace {

// Draws the first column again at the grid's left edge while the grid is
// scrolled sideways: each row on screen in the colours the control would
// give it, the current cell's frame, the lines between rows, and an edge.
void DrawFrozenColumn(const Grid& grid, HWND hwnd, HDC dc) {
    const int width = FrozenWidth(hwnd);
    const int top = static_cast<int>(SendMessageW(hwnd, LVM_GETTOPINDEX, 0, 0));
    RECT first{LVIR_BOUNDS, 0, 0, 0};
    if (width <= 0 || top < 0 || top >= grid.rowCount ||
        !SendMessageW(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(top),
                      reinterpret_cast<LPARAM>(&first))) {
        return;  // not scrolled, or no rows of the column to draw
    }
    const int last = std::min(
        grid.rowCount, top + static_cast<int>(SendMessageW(hwnd, LVM_GETCOUNTPERPAGE, 0, 0)) + 2);
    RECT client{};
    GetClientRect(hwnd, &client);
    const bool focused = GetFocus() == hwnd;
    const HGDIOBJ font =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    const HGDIOBJ pen = SelectObject(dc, GetStockObject(DC_PEN));
    const HGDIOBJ brush = SelectObject(dc, GetStockObject(DC_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    // Below the last row, empty lines as the control draws them.
    const LONG rowHeight = std::max(first.bottom - first.top, LONG{1});
    for (LONG y = first.top + rowHeight * (last - top); y < client.bottom; y += rowHeight) {
        RECT empty{0, y, width, y + rowHeight};
        SetDCBrushColor(dc, GetSysColor(COLOR_WINDOW));
        FillRect(dc, &empty, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        SetDCPenColor(dc, GetSysColor(COLOR_BTNFACE));
        MoveToEx(dc, 0, empty.bottom - 1, nullptr);
        LineTo(dc, width, empty.bottom - 1);
    }
    for (int row = top; row < last; ++row) {
        RECT bounds{LVIR_BOUNDS, 0, 0, 0};
        if (!SendMessageW(hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                          reinterpret_cast<LPARAM>(&bounds))) {
            continue;
        }
        // The cell as the control draws the first column's: its colours
        // from where its label begins, the text a little further in.
        RECT label{LVIR_LABEL, 0, 0, 0};
        SendMessageW(hwnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&label));
        const LONG labelLeft = std::clamp(label.left - bounds.left, LONG{0}, LONG{width});
        RECT margin{0, bounds.top, labelLeft, bounds.bottom};
        SetDCBrushColor(dc, GetSysColor(COLOR_WINDOW));
        FillRect(dc, &margin, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        RECT cell{labelLeft, bounds.top, width, bounds.bottom};
        const bool selected = focused && row == grid.selectedRow;
        CellColours colours = ColoursOf(grid, row, 0, selected);
        if (colours.back == CLR_DEFAULT) {
            colours.back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        }
        if (colours.text == CLR_DEFAULT) {
            colours.text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        }
        SetDCBrushColor(dc, colours.back);
        FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        wchar_t shown[260];
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = shown;
        item.cchTextMax = static_cast<int>(std::size(shown));
        FillCellText(grid, item);
        SetTextColor(dc, colours.text);
        RECT textPlace{cell.left + 5, cell.top, cell.right, cell.bottom};
        DrawTextW(dc, shown, -1, &textPlace,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL |
                      DT_WORD_ELLIPSIS | DT_END_ELLIPSIS);
        SetDCPenColor(dc, GetSysColor(COLOR_BTNFACE));
        MoveToEx(dc, 0, cell.bottom - 1, nullptr);
        LineTo(dc, width, cell.bottom - 1);
        if (focused && grid.current == Cell{row, 0}) {
            DrawFocusRect(dc, &cell);
        }
    }
    SetDCPenColor(dc, GetSysColor(COLOR_BTNSHADOW));
    MoveToEx(dc, width - 1, std::min(first.top, client.bottom), nullptr);
    LineTo(dc, width - 1, client.bottom);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
    SelectObject(dc, font);
}

}  // namespace

LRESULT DrawCell(const Grid& grid, NMLVCUSTOMDRAW& draw) {
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_POSTPAINT:
            // After the grid lines, which would cross it.
            DrawFrozenColumn(grid, draw.nmcd.hdr.hwndFrom, draw.nmcd.hdc);
            return CDRF_DODEFAULT;
        case CDDS_ITEMPREPAINT:
            // The current cell has a frame of its own, not the row's.
            draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_FOCUS);
            return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const CellColours colours =
                ColoursOf(grid, static_cast<int>(draw.nmcd.dwItemSpec), draw.iSubItem,
                          (draw.nmcd.uItemState & CDIS_SELECTED) != 0);
            draw.clrText = colours.text;
            draw.clrTextBk = colours.back;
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

void SetSortMark(Control grid, int column, SortMark mark) {
    const Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return;
    }
    const HWND header = reinterpret_cast<HWND>(SendMessageW(found->hwnd, LVM_GETHEADER, 0, 0));
    const int marked = mark == SortMark::Up     ? HDF_SORTUP
                       : mark == SortMark::Down ? HDF_SORTDOWN
                                                : 0;
    for (int c = 0; c < static_cast<int>(found->grid->titles.size()); ++c) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
        const int flags = c == column ? marked : 0;
        if ((item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != flags) {
            item.fmt = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | flags;
            SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(c),
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    // The frozen title too, drawn where another title lies: the whole
    // header is drawn again, not only the titles whose marks changed.
    InvalidateRect(header, nullptr, FALSE);
}

// The mark the grid's titles show.
SortMark ColumnSortMark(Control grid, int column) {
    if (column < 0 || column >= ColumnCount(grid)) {
        return SortMark::None;
    }
    return TitleSortMark(reinterpret_cast<HWND>(SendMessageW(HandleOf(grid), LVM_GETHEADER, 0, 0)),
                         column);
}

GridHit HitTest(Control grid, int x, int y) {
    const Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return {-1, -1};
    }
    const Cell cell = CellAt(found->hwnd, *found->grid, {x, y});
    return {cell.row, cell.column};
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

Rect CellPlace(Control grid, Cell cell) {
    const Win32Control* found = GridControl(grid);
    if (found == nullptr) {
        return {0, 0, 0, 0};
    }
    const Point row = RowPosition(grid, cell.row);
    int left = row.x;
    for (int c = 0; c < cell.column; ++c) {
        left += ColumnWidth(grid, c);
    }
    if (cell.column == 0 && FrozenWidth(found->hwnd) > 0) {
        left = 0;
    }
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(found->hwnd, LVM_GETITEMRECT, static_cast<WPARAM>(cell.row),
                 reinterpret_cast<LPARAM>(&bounds));
    return {left, row.y, ColumnWidth(grid, cell.column),
            static_cast<int>(bounds.bottom - bounds.top)};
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
    // The frozen column is always in view; another column is scrolled out
    // from under it.
    const LONG edge =
        current.column > 0 ? static_cast<LONG>(SendMessageW(hwnd, LVM_GETCOLUMNWIDTH, 0, 0)) : 0;
    if (current.column != 0 && CellRect(hwnd, current, cell)) {
        int dx = 0;
        if (cell.left < edge) {
            dx = cell.left - edge;
        } else if (cell.right > client.right) {
            dx = std::min(cell.right - client.right, cell.left - edge);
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
