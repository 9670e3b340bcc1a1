// The state the Win32 backend's files share: the program's open windows, found
// by their numbers, with their controls found by role.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/toolkit.h"
#include "toolkit/win32/win32.h"

namespace tk {

// Control identifiers are roles moved clear of IDOK and IDCANCEL, which the
// dialog keys Enter and Escape send to a window.
constexpr int kFirstControlId = 1000;

// A grid's state: the source whose cells the system's control asks for as it
// draws them (a virtual list, LVS_OWNERDATA), so that a table of any size
// costs the grid nothing per row, and the columns and selection it draws.
struct Grid {
    const GridSource* source = nullptr;
    int rowCount = 0;  // the source's row count when last asked: the rows drawn
    std::vector<std::string> titles;
    std::vector<std::string> tips;
    int selectedRow = -1;  // the row the control draws selected, -1 for none
    HWND tooltip = nullptr;
    int tipColumn = -1;                   // the column whose tip the tooltip holds
    Cell tipCell{-1, -1};                 // the cell whose tip the tooltip holds
    Cell current{-1, -1};                 // drawn with a focus frame
    CellBlock block{{-1, -1}, {-1, -1}};  // drawn selected when it holds more than one cell
    bool dragging = false;                // the left button went down in the grid and is held
    bool selectionKept = false;           // the selection is drawn without the focus too
    wchar_t highSurrogate = 0;            // the first half of a character typed in two messages
    bool frozenTitleHeld = false;         // the left button went down on the frozen column's title
};

struct Win32Control {
    ControlLayout layout;
    HWND hwnd;
    std::string bytes;               // edit box: the text the program gave it
    std::wstring seen;               // edit box: its text when it last changed
    std::vector<std::string> items;  // drop-down list: the items as the program gave them
    std::unique_ptr<Grid> grid;
    CharacterRule characterRule = nullptr;  // edit box: what it takes, null for everything
    wchar_t highSurrogate = 0;  // edit box: the first half of a character typed in two messages
};

struct Win32Window {
    WindowLayout layout;
    HWND hwnd = nullptr;
    std::map<int, Win32Control> controls;
    std::vector<HFONT> fonts;
    bool raisesEvents = false;  // false while the window is being built
    SIZE client{};              // the client size last reported
    HWND focus = nullptr;       // the control that had the focus when the window went inactive
    std::vector<int> disabledWindows;  // dialog mode: the windows it disabled
    bool keepOpen = false;             // asked by the handler of CloseAsked
    bool (*idleWork)() = nullptr;      // run while the event loop has nothing to deliver
    unsigned idleWorkSet = 0;          // counts the works given, to tell a new one from the old
    std::vector<std::pair<int, unsigned>> shortcuts = {};  // keys and modifiers it takes
};

struct System {
    std::map<int, Win32Window> windows;
    HFONT standardFont = nullptr;
    HWND lockedGrid = nullptr;  // the grid whose drawing is suspended
    int lastIdleWindow = 0;     // the window whose idle work ran last, so that all take turns
};

inline System& Sys() {
    static System system;
    return system;
}

inline HINSTANCE Instance() {
    return GetModuleHandleW(nullptr);
}

inline Win32Window* FindWindowState(int window) {
    auto it = Sys().windows.find(window);
    return it == Sys().windows.end() ? nullptr : &it->second;
}

inline Win32Control* FindControl(Control control) {
    Win32Window* window = FindWindowState(control.window);
    if (window == nullptr) {
        return nullptr;
    }
    auto it = window->controls.find(control.role);
    return it == window->controls.end() ? nullptr : &it->second;
}

inline HWND HandleOf(Control control) {
    if (control.role == kWindowRole) {
        const Win32Window* window = FindWindowState(control.window);
        return window ? window->hwnd : nullptr;
    }
    const Win32Control* found = FindControl(control);
    return found ? found->hwnd : nullptr;
}

// Raises event for the control, with the control's role and window.
void RaiseFrom(HWND control, Event event);

// What grid.cpp offers the other files: the grid, and the keys as the program
// names them.

// Makes a new system control a grid: full-row selection, grid lines, and a
// tip for each column title.
void SetUpGrid(HWND window, HWND gridWindow, Grid& grid);
// The program's code of a key as the system names it: the number pad's "+"
// and "-" are the main keys'.
int KeyCode(WPARAM key);
// The modifier keys held now, as Modifier flags.
unsigned HeldModifiers();
// A cell's rectangle in the grid's client area; false when the grid has no
// such cell.
bool CellRect(HWND gridWindow, Cell cell, RECT& rect);
// Answers the grid's question for the text of a cell it is about to draw.
void FillCellText(const Grid& grid, LVITEMW& item);
// Draws a marked cell on the tint of changed cells, win32::kMarkedCell, the
// cells of a block as selected, and the current cell's focus frame.
LRESULT DrawCell(const Grid& grid, NMLVCUSTOMDRAW& draw);

namespace win32 {
// Destroys the clipboard's owner window as the program ends, which makes the
// text it offered, so that the clipboard keeps it after the program.
void ReleaseClipboardOwner();
}  // namespace win32

}  // namespace tk
