// The system's dialogs for the Win32 backend: the open-file dialog and
// message boxes, which tests can have recorded instead of shown; context
// menus and the clipboard.
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/win32/wide_text.h"
#include "text/byte_text.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/backend.h"
#include "toolkit/win32/win32.h"

namespace tk {
namespace {

bool recordMessageBoxes = false;

// The window of ours on screen that stays above all others, if any.
HWND WindowOnTop() {
    for (const auto& [number, window] : Sys().windows) {
        if ((GetWindowLongPtrW(window.hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 &&
            IsWindowVisible(window.hwnd)) {
            return window.hwnd;
        }
    }
    return nullptr;
}

std::vector<win32::RecordedMessageBox>& RecordedBoxes() {
    static std::vector<win32::RecordedMessageBox> boxes;
    return boxes;
}

}  // namespace

namespace win32 {

std::wstring SystemFilter(const std::string& filter) {
    std::string system = filter;
    while (!system.empty() && system.back() == ' ') {
        system.pop_back();
    }
    if (system.size() < 2 || system.compare(system.size() - 2, 2, "||") != 0) {
        system += "||";
    }
    // A "|" can be the second byte of a two-byte character: only whole ones count.
    return platform::WideText(
        ReplaceInText(system, "|", std::string(1, '\0'), 1, kAllReplacements, true));
}

void RecordMessageBoxes(bool record) {
    recordMessageBoxes = record;
    RecordedBoxes().clear();
}

const std::vector<RecordedMessageBox>& RecordedMessageBoxes() {
    return RecordedBoxes();
}

}  // namespace win32

bool RunOpenDialog(int window, const std::string& filter, const std::string& initialFolder,
                   std::string& path) {
    const std::wstring systemFilter = win32::SystemFilter(filter);
    const std::wstring folder = platform::WideText(initialFolder);
    const std::wstring start = platform::WideText(path);
    std::vector<wchar_t> file(32768, L'\0');
    std::copy_n(start.data(), std::min(start.size(), file.size() - 1), file.data());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = HandleOf({window, kWindowRole});
    dialog.lpstrFilter = filter.empty() ? nullptr : systemFilter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) {
        return false;
    }
    path = platform::ProgramText(file.data());
    // The chosen file's folder becomes the current directory, whatever the
    // dialog itself left there.
    // A file at a drive's root (C:\x.txt) keeps the separator of its folder, C:\ .
    const std::size_t separator = FindLastCharacter(path, '\\');
    if (separator != std::string::npos) {
        SetCurrentDirectoryW(
            platform::WideText(path.substr(0, separator == 2 ? 3 : separator)).c_str());
    }
    return true;
}

void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) {
    UINT flags = MB_OK;
    switch (kind) {
        case MessageKind::Information:
            flags |= MB_ICONINFORMATION | MB_TASKMODAL;
            break;
        case MessageKind::SystemModalInformation:
            flags |= MB_ICONINFORMATION | MB_SYSTEMMODAL;
            break;
        case MessageKind::Warning:
            flags |= MB_ICONWARNING | MB_TASKMODAL;
            break;
    }
    // A box beneath a window of ours that stays on top would be hidden by the
    // very window it disables: it belongs to that window, which keeps it
    // above, and stays on top itself. A system-modal box is on top already.
    const HWND onTop = (flags & MB_SYSTEMMODAL) == 0 ? WindowOnTop() : nullptr;
    if (onTop != nullptr) {
        flags |= MB_TOPMOST;
    }
    if (recordMessageBoxes) {
        RecordedBoxes().push_back({flags, caption, text});
        return;
    }
    MessageBoxW(onTop, platform::WideText(text).c_str(), platform::WideText(caption).c_str(),
                flags);
}

Answer AskYesNoCancel(const std::string& caption, const std::string& text) {
    // Above a window of ours that stays on top, as every message box is.
    const HWND onTop = WindowOnTop();
    const UINT flags =
        MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL | (onTop != nullptr ? MB_TOPMOST : 0);
    switch (MessageBoxW(onTop, platform::WideText(text).c_str(),
                        platform::WideText(caption).c_str(), flags)) {
        case IDYES:
            return Answer::Yes;
        case IDNO:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

namespace {

// The text offered for the clipboard, made when it is first asked for.
std::function<std::string()>& OfferedText() {
    static std::function<std::string()> offered;
    return offered;
}

// The text as the clipboard holds it: Unicode in memory the system takes
// over once it is set; null when it could not be made.
HGLOBAL UnicodeMemory(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (size > 0 && wide == 0) {
        return nullptr;
    }
    const HGLOBAL memory =
        GlobalAlloc(GMEM_MOVEABLE, (static_cast<SIZE_T>(wide) + 1) * sizeof(wchar_t));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* text = static_cast<wchar_t*>(GlobalLock(memory));
    if (text == nullptr) {
        GlobalFree(memory);
        return nullptr;
    }
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text, wide);
    text[wide] = L'\0';
    GlobalUnlock(memory);
    return memory;
}

// Makes the offered text and puts it on the clipboard, which the caller has
// open or the system opened for a paste that asked for it.
void RenderOfferedText() {
    if (!OfferedText()) {
        return;
    }
    const HGLOBAL memory = UnicodeMemory(OfferedText()());
    OfferedText() = nullptr;
    if (memory != nullptr && SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        GlobalFree(memory);
    }
}

// The clipboard's owner: a window of its own that lives as long as the
// program, since the text must still be made after the window it was copied
// in has gone.
LRESULT CALLBACK ClipboardOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_RENDERFORMAT:
            if (wParam == CF_UNICODETEXT) {
                RenderOfferedText();
            }
            return 0;
        case WM_RENDERALLFORMATS:
            // The owner goes: what was offered is made now, if still ours.
            if (OpenClipboard(hwnd)) {
                if (GetClipboardOwner() == hwnd) {
                    RenderOfferedText();
                }
                CloseClipboard();
            }
            return 0;
        case WM_DESTROYCLIPBOARD:
            OfferedText() = nullptr;  // another program took the clipboard
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

HWND& OwnerWindow() {
    static HWND owner = nullptr;
    return owner;
}

HWND ClipboardOwner() {
    if (OwnerWindow() == nullptr) {
        WNDCLASSW type{};
        type.lpfnWndProc = ClipboardOwnerProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"BraskClipboardOwner";
        RegisterClassW(&type);
        OwnerWindow() = CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                        nullptr, type.hInstance, nullptr);
    }
    return OwnerWindow();
}

}  // namespace

namespace win32 {

void ReleaseClipboardOwner() {
    if (OwnerWindow() != nullptr) {
        DestroyWindow(OwnerWindow());
        OwnerWindow() = nullptr;
    }
}

}  // namespace win32

bool OfferClipboardText(std::function<std::string()> makeUtf8) {
    if (!OpenClipboard(ClipboardOwner())) {
        return false;
    }
    // No data yet: the system asks the owner for it when it is wanted.
    bool set = EmptyClipboard();
    if (set) {
        SetClipboardData(CF_UNICODETEXT, nullptr);
        set = GetClipboardOwner() == ClipboardOwner() && IsClipboardFormatAvailable(CF_UNICODETEXT);
    }
    if (set) {
        OfferedText() = std::move(makeUtf8);
    }
    CloseClipboard();
    return set;
}

bool ReadClipboardText(std::string& utf8) {
    utf8.clear();
    if (!OpenClipboard(ClipboardOwner())) {
        return false;
    }
    bool read = true;
    // The system makes Unicode text of any text put there in another form.
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int length = lstrlenW(text);
            const int bytes =
                WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
            utf8.resize(static_cast<std::size_t>(bytes));
            WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr, nullptr);
            GlobalUnlock(data);
        } else {
            read = false;
        }
    }
    CloseClipboard();
    return read;
}

int ShowMenu(Control control, int x, int y, std::span<const MenuItem> items) {
    const HWND hwnd = HandleOf(control);
    const HMENU menu = CreatePopupMenu();
    if (hwnd == nullptr || menu == nullptr) {
        if (menu != nullptr) {
            DestroyMenu(menu);
        }
        return -1;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        AppendMenuW(menu, MF_STRING | (items[i].enabled ? 0u : MF_GRAYED),
                    static_cast<UINT_PTR>(i + 1), platform::WideText(items[i].text).c_str());
    }
    POINT point{x, y};
    if (x < 0 || y < 0) {
        // From the keyboard: at the current cell of a grid, else at the middle.
        RECT place{};
        GetClientRect(hwnd, &place);
        const Win32Control* found = FindControl(control);
        RECT cell{};
        if (found != nullptr && found->grid && found->grid->current.row >= 0 &&
            CellRect(hwnd, found->grid->current, cell)) {
            place = cell;
        }
        point = {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    }
    ClientToScreen(hwnd, &point);
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    return chosen - 1;
}

}  // namespace tk
