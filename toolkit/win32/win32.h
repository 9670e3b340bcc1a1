// What the Win32 backend offers beyond toolkit.h, for its own tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace tk::win32 {

// The background of a marked cell of a grid.
constexpr COLORREF kMarkedCell = RGB(255, 236, 179);
// A cell holding what its column does not take: white on red.
constexpr COLORREF kUnfitCell = RGB(200, 30, 30);

// The system's handle of a window or control; null when there is none.
HWND Handle(Control control);

// The open dialog's filter as the system takes it: "|" turned into zeros,
// trailing blanks cut, ending in two zeros, in UTF-16.
std::wstring SystemFilter(const std::string& filter);

// While recording, ShowMessage records each box instead of showing it.
struct RecordedMessageBox {
    unsigned flags;  // as MessageBoxW would have been given them
    std::string caption;
    std::string text;
};
void RecordMessageBoxes(bool record);
const std::vector<RecordedMessageBox>& RecordedMessageBoxes();

}  // namespace tk::win32
