// The toolkit on the Windows window system, through the wide functions and the
// common controls: the program's texts cross to the system's UTF-16 and back
// through platform::WideText and platform::ProgramText, whatever the system's
// code page. Events reach the program only when they come from the user.
#include <windows.h>
// After windows.h, which these need.
#include <commctrl.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/win32/wide_text.h"
#include "text/byte_text.h"
#include "toolkit/event_order.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/backend.h"
#include "toolkit/win32/win32.h"

namespace tk {
namespace {

constexpr wchar_t kWindowClass[] = L"BraskToolsWindow";
// The closed field and its open list take at least this many pixels together.
constexpr int kDropDownTotalHeight = 160;
// The icon in the program's resources.
constexpr int kIconResource = 1;

// A text of a layout table, which may be null, as the system takes it.
std::wstring LayoutText(const char* text) {
    return text != nullptr ? platform::WideText(text) : std::wstring();
}

// While the program sets a text, the edit box's changes are not the user's.
bool settingText = false;

// The program's number of the top-level window that holds hwnd, 0 for none.
int WindowNumberOf(HWND hwnd) {
    const HWND root = GetAncestor(hwnd, GA_ROOT);
    for (const auto& [number, window] : Sys().windows) {
        if (window.hwnd == root) {
            return number;
        }
    }
    return 0;
}

void DestroyNow(int window);

// An edit box's text as the system holds it, in its own characters.
std::wstring EditText(HWND edit) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Raise(int window, const Event& event) {
    const Win32Window* state = FindWindowState(window);
    if (state != nullptr && state->raisesEvents) {
        RunHandler(state->layout.handle, event, DestroyNow);
    }
}

LRESULT OnNotify(Win32Window& window, const NMHDR& header) {
    const int role = static_cast<int>(header.idFrom) - kFirstControlId;
    auto it = window.controls.find(role);
    if (it == window.controls.end() || !it->second.grid || it->second.hwnd != header.hwndFrom) {
        return 0;
    }
    if (header.code == LVN_GETDISPINFOW) {
        FillCellText(*it->second.grid,
                     reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item);
    } else if (header.code == NM_CUSTOMDRAW) {
        return DrawCell(*it->second.grid,
                        *reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
    } else if (header.code == NM_DBLCLK) {
        // Anywhere in the rows' area, on a row or not; the point is in the
        // grid's client area.
        const POINT point = reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction;
        Raise(window.layout.window, {EventKind::DoubleClicked, role, 0, static_cast<int>(point.x),
                                     static_cast<int>(point.y)});
    } else if (header.code == LVN_COLUMNCLICK) {
        // The header sends it for a left click on a title, its press and
        // release on that title, never for a divider's drag or double-click.
        Raise(window.layout.window, {EventKind::TitleClicked, role, 0,
                                     reinterpret_cast<const NMLISTVIEW&>(header).iSubItem});
    }
    return 0;
}

void OnCommand(Win32Window& window, WPARAM wParam, LPARAM lParam) {
    const int role = LOWORD(wParam) - kFirstControlId;
    auto it = window.controls.find(role);
    if (it == window.controls.end() || it->second.hwnd != reinterpret_cast<HWND>(lParam)) {
        return;
    }
    const int number = window.layout.window;
    switch (it->second.layout.kind) {
        case ControlKind::PushButton:
            if (HIWORD(wParam) == BN_CLICKED) {
                Raise(number, {EventKind::Clicked, role});
            }
            break;
        case ControlKind::DropDownList:
            // Sent for the user's choice only; CB_SETCURSEL sends nothing.
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                Raise(number, {EventKind::ItemSelected, role});
            }
            break;
        case ControlKind::EditBox:
            if (HIWORD(wParam) == EN_SETFOCUS) {
                Raise(number, {EventKind::GotFocus, role});
            } else if (HIWORD(wParam) == EN_KILLFOCUS) {
                Raise(number, {EventKind::LostFocus, role});
            } else if (HIWORD(wParam) == EN_CHANGE && !settingText) {
                // The edit box tells of changes that leave its text as it was
                // too: Ctrl+A selecting all, an undo, a character typed over
                // itself. Only a text that differs is an edit.
                std::wstring text = EditText(it->second.hwnd);
                if (text != it->second.seen) {
                    it->second.seen = std::move(text);
                    Raise(number, {EventKind::TextEdited, role});
                }
            }
            break;
        default:
            break;
    }
}

// The control the Tab key moves the focus to: the next one in the layout's
// order that takes the focus, is on screen and enabled; from nothing, the first.
HWND NextTabStop(const Win32Window& window, HWND from, bool backwards) {
    std::vector<HWND> stops;
    for (const ControlLayout& layout : window.layout.controls) {
        const HWND hwnd = window.controls.at(layout.role).hwnd;
        if (layout.tabStop && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
            stops.push_back(hwnd);
        }
    }
    if (stops.empty()) {
        return nullptr;
    }
    // A drop-down list's own parts count as the list.
    while (from != nullptr && GetParent(from) != window.hwnd &&
           std::find(stops.begin(), stops.end(), from) == stops.end()) {
        from = GetParent(from);
    }
    const auto at = std::find(stops.begin(), stops.end(), from);
    if (at == stops.end()) {
        return backwards ? stops.back() : stops.front();
    }
    const std::size_t index = static_cast<std::size_t>(at - stops.begin());
    const std::size_t count = stops.size();
    return stops[(index + (backwards ? count - 1 : 1)) % count];
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const int number = static_cast<int>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    Win32Window* window = number != 0 ? FindWindowState(number) : nullptr;
    if (window == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    switch (message) {
        case WM_COMMAND:
            OnCommand(*window, wParam, lParam);
            return 0;
        case WM_NOTIFY:
            return OnNotify(*window, *reinterpret_cast<const NMHDR*>(lParam));
        case WM_SIZE: {
            const SIZE client{LOWORD(lParam), HIWORD(lParam)};
            if (wParam != SIZE_MINIMIZED &&
                (client.cx != window->client.cx || client.cy != window->client.cy)) {
                window->client = client;
                Raise(number, {EventKind::SizeChanged, kWindowRole});
            }
            return 0;
        }
        case WM_ACTIVATE:
            // As a dialog does: the focus leaves with the window and comes back
            // with it, to the first control that takes it the first time. A
            // control hidden or disabled meanwhile (the cell editor, committed
            // when the focus left) gets it no more: keys typed into it unseen
            // would land in a cell.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                window->focus = focus != nullptr && IsChild(hwnd, focus) ? focus : nullptr;
            } else if (!HIWORD(wParam)) {
                HWND focus = window->focus;
                if (focus == nullptr || !IsWindow(focus) || !IsWindowVisible(focus) ||
                    !IsWindowEnabled(focus)) {
                    focus = NextTabStop(*window, nullptr, false);
                }
                if (focus != nullptr) {
                    SetFocus(focus);
                }
            }
            return 0;
        case WM_CLOSE:
            // The program may keep the window, for a question of its own.
            window->keepOpen = false;
            Raise(number, {EventKind::CloseAsked, kWindowRole});
            window = FindWindowState(number);
            if (window != nullptr && !window->keepOpen) {
                DestroyWindow(number);
            }
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// A group box holds its controls, which so lie from its top-left corner; what
// they report goes on to the window. Being a parent, it paints the window's
// background under them.
LRESULT CALLBACK GroupBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            return TRUE;
        }
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
            return SendMessageW(GetAncestor(hwnd, GA_ROOT), message, wParam, lParam);
        default:
            return DefSubclassProc(hwnd, message, wParam, lParam);
    }
}

// The edit box's state, found from its window.
Win32Control* EditControl(HWND edit) {
    Win32Window* window = FindWindowState(WindowNumberOf(edit));
    if (window == nullptr) {
        return nullptr;
    }
    auto it = window->controls.find(GetDlgCtrlID(edit) - kFirstControlId);
    return it != window->controls.end() && it->second.hwnd == edit ? &it->second : nullptr;
}

bool IsLineBreak(std::wstring_view character) {
    return character == L"\r" || character == L"\n";
}

// Whether an edit box takes a character (one or two UTF-16 units): a field
// refuses ";" and line breaks, the box's character rule the characters it
// does not hold for, judged in the program's text.
bool TakesCharacter(std::wstring_view character, bool field, CharacterRule rule) {
    if (field && (character == L";" || IsLineBreak(character))) {
        return false;
    }
    return rule == nullptr || rule(platform::ProgramText(character));
}

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Pastes the clipboard's text without the characters the box refuses. A
// box that is no field takes the first line only, as the system's own paste
// into a one-line box does.
void PasteText(HWND edit, bool field, CharacterRule rule) {
    if (!OpenClipboard(edit)) {
        return;
    }
    std::wstring text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (!field) {
        text.resize(std::min(text.size(), text.find_first_of(L"\r\n")));
    }
    std::wstring kept;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length =
            IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2
                                                                                              : 1;
        const std::wstring_view character = std::wstring_view(text).substr(at, length);
        if (TakesCharacter(character, field, rule)) {
            kept += character;
        }
        at += length;
    }
    if (kept.size() != text.size()) {
        MessageBeep(MB_OK);
    }
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
}

// Edit boxes: Enter is a key for the program, never text, and so is F3 as it
// goes down; a field refuses ";", and a box with a character rule the
// characters the rule does not hold for. refData holds the layout's style
// flags. A character beyond the first plane comes in two messages, its high
// surrogate first, which waits for the second while a rule is to judge it.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR style) {
    const bool field = style & kFieldText;
    switch (message) {
        case WM_CHAR: {
            if (wParam == '\r' || wParam == '\n') {
                return 0;
            }
            Win32Control* control = EditControl(hwnd);
            const CharacterRule rule = control != nullptr ? control->characterRule : nullptr;
            const auto unit = static_cast<wchar_t>(wParam);
            if (wParam < 0x20 || wParam == 0x7F || (!field && rule == nullptr)) {
                break;  // a control character (Backspace, Ctrl+V), or nothing to judge
            }
            std::wstring character(1, unit);
            if (rule != nullptr && control != nullptr) {
                if (IsHighSurrogate(unit)) {
                    control->highSurrogate = unit;
                    return 0;
                }
                if (IsLowSurrogate(unit) && control->highSurrogate != 0) {
                    character.insert(character.begin(), control->highSurrogate);
                }
                control->highSurrogate = 0;
            }
            if (!TakesCharacter(character, field, rule)) {
                MessageBeep(MB_OK);
                return 0;
            }
            if (character.size() == 2) {
                DefSubclassProc(hwnd, message, character[0], lParam);
            }
            break;
        }
        case WM_PASTE: {
            const Win32Control* control = EditControl(hwnd);
            const CharacterRule rule = control != nullptr ? control->characterRule : nullptr;
            if (field || rule != nullptr) {
                PasteText(hwnd, field, rule);
                return 0;
            }
            break;
        }
        case WM_KEYDOWN:
            if (wParam == VK_F3) {
                RaiseFrom(hwnd, {EventKind::KeyPressed, 0, key::kF3, 0, 0, HeldModifiers()});
            }
            break;
        case WM_KEYUP: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            RaiseFrom(hwnd,
                      {EventKind::KeyReleased, 0, static_cast<int>(wParam), 0, 0, HeldModifiers()});
            return result;
        }
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// A key pressed on a push button goes to the program first, so that the
// window's shortcuts work while a button has the focus, then to the button,
// which Space clicks. The program may have closed the window meanwhile.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
    if (message == WM_KEYDOWN) {
        RaiseFrom(hwnd, {EventKind::KeyPressed, 0, KeyCode(wParam), 0, 0, HeldModifiers()});
        if (!IsWindow(hwnd)) {
            return 0;
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void EnsureWindowClass() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = Instance();
    windowClass.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(kIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    // Controls take the font of message boxes, not the bold system font.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    Sys().standardFont = CreateFontIndirectW(&metrics.lfMessageFont);
}

HFONT MakeFont(const Font& font) {
    return CreateFontW(-font.pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, LayoutText(font.face).c_str());
}

// A drop-down list opens as a list of several items below the field, the
// field and the list together taking kDropDownTotalHeight, rather than the
// thirty items the common controls show by default.
void SetListHeight(HWND list, int fieldHeight) {
    const LRESULT item = SendMessageW(list, CB_GETITEMHEIGHT, 0, 0);
    if (item > 0) {
        SendMessageW(
            list, CB_SETMINVISIBLE,
            static_cast<WPARAM>(std::max<LRESULT>(1, (kDropDownTotalHeight - fieldHeight) / item)),
            0);
    }
}

// A drop-down list's closed field takes the layout's height: the system sizes
// the field from the item height of the field, which so is set and measured
// until the field comes out right (what the system reports back as that item
// height is not always what was set).
void SetFieldHeight(HWND list, int height) {
    LRESULT item = SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; attempt < 3 && item > 0; ++attempt) {
        SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
        RECT field;
        GetWindowRect(list, &field);
        const int difference = height - (field.bottom - field.top);
        if (difference == 0) {
            return;
        }
        item += difference;
    }
}

HWND MakeControl(const Win32Window& window, const ControlLayout& layout, HWND parent, Grid* grid) {
    DWORD style = WS_CHILD | (layout.shown ? WS_VISIBLE : 0) | (layout.tabStop ? WS_TABSTOP : 0) |
                  (layout.enabled ? 0 : WS_DISABLED);
    DWORD extended = 0;
    const wchar_t* windowClass = L"";
    int height = layout.height;
    switch (layout.kind) {
        case ControlKind::GroupBox:
            windowClass = L"BUTTON";
            style |= BS_GROUPBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
            extended |= WS_EX_CONTROLPARENT;
            break;
        case ControlKind::DropDownList:
            windowClass = L"COMBOBOX";
            style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_CLIPSIBLINGS;
            height = std::max(layout.height, kDropDownTotalHeight);
            break;
        case ControlKind::EditBox:
            windowClass = L"EDIT";
            style |=
                ES_AUTOHSCROLL | WS_CLIPSIBLINGS | ((layout.style & kCentredText) ? ES_CENTER : 0);
            if (layout.style & kThinBorder) {
                style |= WS_BORDER;
            } else {
                extended |= WS_EX_CLIENTEDGE;
            }
            break;
        case ControlKind::PushButton:
            windowClass = L"BUTTON";
            style |= BS_PUSHBUTTON | WS_CLIPSIBLINGS;
            break;
        case ControlKind::Label:
            windowClass = L"STATIC";
            style |= SS_NOPREFIX | WS_CLIPSIBLINGS |
                     ((layout.style & kCentredText) ? SS_CENTER : SS_LEFT);
            break;
        case ControlKind::Grid:
            windowClass = WC_LISTVIEWW;
            // The titles are buttons, whose clicks the program sorts by.
            style |= LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | WS_CLIPSIBLINGS;
            extended |= WS_EX_CLIENTEDGE;
            break;
    }
    const std::wstring text = LayoutText(layout.kind == ControlKind::Grid ? "" : layout.text);
    const HWND hwnd = CreateWindowExW(
        extended, windowClass, text.c_str(), style, layout.left, layout.top, layout.width, height,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + layout.role)),
        Instance(), nullptr);
    switch (layout.kind) {
        case ControlKind::GroupBox:
            SetWindowSubclass(hwnd, GroupBoxProc, 0, 0);
            break;
        case ControlKind::EditBox:
            SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no limit on the text
            SetWindowSubclass(hwnd, EditProc, 0, layout.style);
            break;
        case ControlKind::PushButton:
            SetWindowSubclass(hwnd, ButtonProc, 0, 0);
            break;
        case ControlKind::Grid:
            SetUpGrid(window.hwnd, hwnd, *grid);
            break;
        default:
            break;
    }
    return hwnd;
}

// A control that lies over an earlier one of the same parent (the cell editor
// over the grid, a button over a group box it does not belong to) stays above it.
void StackOverlappingControls(Win32Window& window) {
    std::vector<const Win32Control*> earlier;
    for (const ControlLayout& layout : window.layout.controls) {
        const Win32Control& control = window.controls.at(layout.role);
        const RECT mine{layout.left, layout.top, layout.left + layout.width,
                        layout.top + layout.height};
        for (const Win32Control* other : earlier) {
            const ControlLayout& below = other->layout;
            const RECT theirs{below.left, below.top, below.left + below.width,
                              below.top + below.height};
            RECT common;
            if (below.parent == layout.parent && IntersectRect(&common, &mine, &theirs)) {
                SetWindowPos(control.hwnd, HWND_TOP, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                break;
            }
        }
        earlier.push_back(&control);
    }
}

void DestroyNow(int window) {
    if (FindWindowState(window) == nullptr) {
        return;
    }
    Raise(window, {EventKind::WillBeDestroyed, kWindowRole});
    auto it = Sys().windows.find(window);
    if (it != Sys().windows.end()) {
        // Forgotten first: a window that is going raises no more events, not
        // even the focus loss its going causes.
        Win32Window going = std::move(it->second);
        Sys().windows.erase(it);
        // The windows a dialog disabled come back before it goes, so that the
        // system hands the activation back to them.
        for (int disabled : going.disabledWindows) {
            if (const Win32Window* other = FindWindowState(disabled)) {
                EnableWindow(other->hwnd, TRUE);
            }
        }
        // A suspension does not outlive its grid.
        if (Sys().lockedGrid != nullptr && IsChild(going.hwnd, Sys().lockedGrid)) {
            LockWindowUpdate(nullptr);
            Sys().lockedGrid = nullptr;
        }
        ::DestroyWindow(going.hwnd);
        for (const HFONT font : going.fonts) {
            DeleteObject(font);
        }
    }
    if (Sys().windows.empty()) {
        // Wakes the message loop, which then finds no window left. A quit
        // message would also end loops that later tests or boxes run.
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
}

bool IsPushButton(HWND hwnd) {
    wchar_t name[16] = L"";
    GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    return lstrcmpiW(name, L"Button") == 0 && (style & BS_TYPEMASK) == BS_PUSHBUTTON;
}

// The keys of a dialog: Tab moves the focus in the layout's order (the order
// of tab stops, which the stacking of controls need not follow), Enter clicks
// the push button that has the focus. On a push button both are raised first,
// as its other keys are.
bool DialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.hwnd == nullptr) {
        return false;
    }
    const int number = WindowNumberOf(message.hwnd);
    Win32Window* window = FindWindowState(number);
    if (window == nullptr) {
        return false;
    }
    const bool dialogKey = message.wParam == VK_TAB || message.wParam == VK_RETURN;
    if (dialogKey && IsPushButton(message.hwnd)) {
        RaiseFrom(message.hwnd,
                  {EventKind::KeyPressed, 0, KeyCode(message.wParam), 0, 0, HeldModifiers()});
        window = FindWindowState(number);
        if (window == nullptr || !IsWindow(message.hwnd)) {
            return true;
        }
    }
    if (message.wParam == VK_TAB) {
        // An edit box that keeps Tab for the program.
        for (const auto& [role, control] : window->controls) {
            if (control.hwnd == message.hwnd && (control.layout.style & kOwnTabKey) &&
                control.layout.kind == ControlKind::EditBox) {
                Raise(window->layout.window,
                      {EventKind::KeyPressed, role, key::kTab, 0, 0, HeldModifiers()});
                return true;
            }
        }
        const bool backwards = GetKeyState(VK_SHIFT) < 0;
        if (const HWND next = NextTabStop(*window, GetFocus(), backwards)) {
            SetFocus(next);
            wchar_t name[16] = L"";
            GetClassNameW(next, name, static_cast<int>(std::size(name)));
            if (lstrcmpiW(name, L"Edit") == 0) {
                SendMessageW(next, EM_SETSEL, 0, -1);
            }
        }
        return true;
    }
    if (message.wParam == VK_RETURN && IsPushButton(message.hwnd)) {
        SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

// A key one of the window's shortcuts names goes to the window, whatever
// control it was sent to.
bool ShortcutKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.hwnd == nullptr) {
        return false;
    }
    const int number = WindowNumberOf(message.hwnd);
    const Win32Window* window = FindWindowState(number);
    if (window == nullptr) {
        return false;
    }
    const int code = KeyCode(message.wParam);
    const unsigned modifiers = HeldModifiers();
    for (const auto& [key, held] : window->shortcuts) {
        if (key == code && held == modifiers) {
            Raise(number, {EventKind::KeyPressed, kWindowRole, code, 0, 0, modifiers});
            return true;
        }
    }
    return false;
}

void Dispatch(MSG& message) {
    if (ShortcutKey(message) || DialogKey(message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// Runs one piece of the idle work of the open windows, which take turns;
// false when no window has any. A work that runs a loop of its own (a dialog,
// a message box) is not run again inside it.
bool RunIdleWork() {
    static bool running = false;
    if (running) {
        return false;
    }
    auto& windows = Sys().windows;
    const auto has = [](const auto& entry) { return entry.second.idleWork != nullptr; };
    auto next = std::find_if(windows.upper_bound(Sys().lastIdleWindow), windows.end(), has);
    if (next == windows.end()) {
        next = std::find_if(windows.begin(), windows.end(), has);
        if (next == windows.end()) {
            return false;
        }
    }
    const int number = next->first;
    bool (*const work)() = next->second.idleWork;
    const unsigned given = next->second.idleWorkSet;
    Sys().lastIdleWindow = number;
    // The work may open and close windows, its own too, or give another.
    running = true;
    const bool more = work();
    running = false;
    Win32Window* window = FindWindowState(number);
    if (!more && window != nullptr && window->idleWorkSet == given) {
        window->idleWork = nullptr;
    }
    return true;
}

// One turn of an event loop: the next message delivered, or, while none
// waits, one piece of idle work done. What GetMessage returns: 0 once the
// thread is told to quit, with the quit message in message, -1 on failure.
BOOL NextTurn(MSG& message) {
    BOOL got = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    if (got) {
        got = message.message == WM_QUIT ? FALSE : TRUE;
    } else if (RunIdleWork()) {
        return TRUE;
    } else {
        got = GetMessageW(&message, nullptr, 0, 0);
    }
    if (got > 0) {
        Dispatch(message);
    }
    return got;
}

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(high, value));
}

}  // namespace

void RaiseFrom(HWND control, Event event) {
    event.role = GetDlgCtrlID(control) - kFirstControlId;
    Raise(WindowNumberOf(control), event);
}

namespace win32 {

HWND Handle(Control control) {
    return HandleOf(control);
}

}  // namespace win32

void OpenWindow(const WindowLayout& layout, WindowMode mode) {
    EnsureWindowClass();
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (layout.frame & kMinimiseBox) {
        style |= WS_MINIMIZEBOX;
    }
    if (layout.frame & kMaximiseBox) {
        style |= WS_MAXIMIZEBOX;
    }
    // Every window of the program has its button in the task bar, a dialog
    // too, which an owned window would otherwise lack.
    const DWORD extended =
        WS_EX_CONTROLPARENT | WS_EX_APPWINDOW | ((layout.frame & kAlwaysOnTop) ? WS_EX_TOPMOST : 0);
    // A dialog belongs to the window that was active: it stays above it.
    const HWND owner = mode == WindowMode::Dialog ? GetActiveWindow() : nullptr;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - layout.width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - layout.height) / 2;

    Win32Window& window = Sys().windows[layout.window];
    window = Win32Window{};
    window.layout = layout;
    window.hwnd =
        CreateWindowExW(extended, kWindowClass, LayoutText(layout.title).c_str(), style, left, top,
                        layout.width, layout.height, owner, nullptr, Instance(), nullptr);
    SetWindowLongPtrW(window.hwnd, GWLP_USERDATA, layout.window);
    for (const ControlLayout& control : layout.controls) {
        Win32Control made{control, nullptr, control.text, {}, {}, nullptr};
        if (control.kind == ControlKind::Grid) {
            made.grid = std::make_unique<Grid>();
        }
        const HWND parent =
            control.parent == kWindowRole ? window.hwnd : window.controls.at(control.parent).hwnd;
        made.hwnd = MakeControl(window, control, parent, made.grid.get());
        if (control.kind == ControlKind::EditBox) {
            made.seen = EditText(made.hwnd);
        }
        HFONT font = Sys().standardFont;
        if (control.font.face[0] != '\0' || control.font.pixelHeight > 0) {
            font = MakeFont(control.font);
            window.fonts.push_back(font);
        }
        SendMessageW(made.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (control.kind == ControlKind::DropDownList) {
            SetFieldHeight(made.hwnd, control.height);
            SetListHeight(made.hwnd, control.height);
            for (const char* item : control.items) {
                SendMessageW(made.hwnd, CB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(LayoutText(item).c_str()));
                made.items.emplace_back(item);
            }
        }
        window.controls.emplace(control.role, std::move(made));
    }
    StackOverlappingControls(window);
    RECT client;
    GetClientRect(window.hwnd, &client);
    window.client = {client.right, client.bottom};

    const int number = layout.window;
    window.raisesEvents = true;
    Raise(number, {EventKind::Created, kWindowRole});
    Raise(number, {EventKind::SizeChanged, kWindowRole});
    Win32Window* opened = FindWindowState(number);
    if (opened == nullptr) {
        return;
    }
    if (mode == WindowMode::Dialog) {
        for (auto& [other, state] : Sys().windows) {
            if (other != number && IsWindowEnabled(state.hwnd)) {
                EnableWindow(state.hwnd, FALSE);
                opened->disabledWindows.push_back(other);
            }
        }
    }
    ShowWindow(opened->hwnd, SW_SHOWNORMAL);
    UpdateWindow(opened->hwnd);
    if (mode == WindowMode::Normal) {
        return;
    }
    // The dialog's own loop: it ends when the window is gone.
    OuterEvents outer = EnterNestedLoop();
    MSG message;
    while (FindWindowState(number) != nullptr) {
        const BOOL got = NextTurn(message);
        if (got <= 0) {
            if (got == 0) {
                PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
            }
            break;
        }
    }
    LeaveNestedLoop(std::move(outer));
}

void DestroyWindow(int window) {
    DestroyAfterEvents(window, DestroyNow);
}

void KeepOpen(int window) {
    if (Win32Window* state = FindWindowState(window)) {
        state->keepOpen = true;
    }
}

void AddWindowShortcut(int window, int key, unsigned modifiers) {
    if (Win32Window* state = FindWindowState(window)) {
        state->shortcuts.emplace_back(key, modifiers);
    }
}

void RunMessageLoop() {
    MSG message;
    while (!Sys().windows.empty()) {
        if (NextTurn(message) <= 0) {
            break;
        }
    }
    win32::ReleaseClipboardOwner();
}

void RunWhenIdle(int window, bool (*work)()) {
    if (Win32Window* state = FindWindowState(window)) {
        state->idleWork = work;
        ++state->idleWorkSet;
    }
}

Rect Place(Control control) {
    const HWND hwnd = HandleOf(control);
    if (hwnd == nullptr) {
        return {};
    }
    RECT place;
    GetWindowRect(hwnd, &place);
    if (control.role != kWindowRole) {
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&place), 2);
    }
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

void SetPlace(Control control, Rect place) {
    const HWND hwnd = HandleOf(control);
    if (hwnd == nullptr) {
        return;
    }
    const int width = Clamp(place.width, 0, 32627);
    const int height = Clamp(place.height, 0, 32627);
    const Win32Control* found = control.role == kWindowRole ? nullptr : FindControl(control);
    const bool list = found != nullptr && found->layout.kind == ControlKind::DropDownList;
    MoveWindow(hwnd, Clamp(place.left, -32627, 32627), Clamp(place.top, -32627, 32627), width,
               list ? std::max(height, kDropDownTotalHeight) : height, TRUE);
    if (list) {
        SetFieldHeight(hwnd, height);
    }
    if (found != nullptr && found->grid) {
        // The column header is a window of the grid's own, which the grid's
        // repaint leaves out.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

bool IsShown(Control control) {
    const HWND hwnd = HandleOf(control);
    return hwnd != nullptr && IsWindowVisible(hwnd);
}

void SetShown(Control control, bool shown) {
    if (const HWND hwnd = HandleOf(control)) {
        ShowWindow(hwnd, shown ? SW_SHOWNA : SW_HIDE);
    }
}

bool IsEnabled(Control control) {
    const HWND hwnd = HandleOf(control);
    return hwnd != nullptr && IsWindowEnabled(hwnd);
}

void SetEnabled(Control control, bool enabled) {
    if (const HWND hwnd = HandleOf(control)) {
        EnableWindow(hwnd, enabled);
    }
}

std::string Text(Control control) {
    const HWND hwnd = HandleOf(control);
    if (hwnd == nullptr) {
        return {};
    }
    // An edit box the user has not changed hands back the program's bytes:
    // the round trip through UTF-16 could alter bytes that form no character.
    const Win32Control* found = control.role == kWindowRole ? nullptr : FindControl(control);
    if (found != nullptr && found->layout.kind == ControlKind::EditBox &&
        !SendMessageW(hwnd, EM_GETMODIFY, 0, 0)) {
        return found->bytes;
    }
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return platform::ProgramText(text);
}

void SetText(Control control, const std::string& text) {
    const HWND hwnd = HandleOf(control);
    if (hwnd == nullptr) {
        return;
    }
    // The edit box's EN_CHANGE comes from the program here, not the user.
    settingText = true;
    SetWindowTextW(hwnd, platform::WideText(text).c_str());
    settingText = false;
    Win32Control* found = control.role == kWindowRole ? nullptr : FindControl(control);
    if (found != nullptr && found->layout.kind == ControlKind::EditBox) {
        found->bytes = text;
        found->seen = EditText(hwnd);
        SendMessageW(hwnd, EM_SETMODIFY, FALSE, 0);
    }
}

void GiveFocus(Control control) {
    if (const HWND hwnd = HandleOf(control)) {
        SetFocus(hwnd);
    }
}

void SelectAllText(Control control) {
    const Win32Control* found = FindControl(control);
    if (found != nullptr && found->layout.kind == ControlKind::EditBox) {
        SendMessageW(found->hwnd, EM_SETSEL, 0, -1);
    }
}

void PutCaretAtEnd(Control edit) {
    const Win32Control* found = FindControl(edit);
    if (found != nullptr && found->layout.kind == ControlKind::EditBox) {
        const int length = GetWindowTextLengthW(found->hwnd);
        SendMessageW(found->hwnd, EM_SETSEL, static_cast<WPARAM>(length), length);
    }
}

void SetCharacterRule(Control edit, CharacterRule holds) {
    Win32Control* found = FindControl(edit);
    if (found != nullptr && found->layout.kind == ControlKind::EditBox) {
        found->characterRule = holds;
        found->highSurrogate = 0;
    }
}

void AddItem(Control list, const std::string& text) {
    Win32Control* found = FindControl(list);
    if (found != nullptr && found->layout.kind == ControlKind::DropDownList) {
        SendMessageW(found->hwnd, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(platform::WideText(text).c_str()));
        found->items.push_back(text);
    }
}

void DeleteItem(Control list, int index) {
    Win32Control* found = FindControl(list);
    if (found == nullptr || found->layout.kind != ControlKind::DropDownList || index < 0 ||
        index >= static_cast<int>(found->items.size())) {
        return;
    }
    const int selected = Selection(list);
    SendMessageW(found->hwnd, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    found->items.erase(found->items.begin() + index);
    if (selected == index) {
        SendMessageW(found->hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

int ItemCount(Control list) {
    const Win32Control* found = FindControl(list);
    return found ? static_cast<int>(found->items.size()) : 0;
}

std::string ItemText(Control list, int index) {
    const Win32Control* found = FindControl(list);
    if (found == nullptr || index < 0 || index >= static_cast<int>(found->items.size())) {
        return {};
    }
    return found->items[static_cast<std::size_t>(index)];
}

int Selection(Control list) {
    const Win32Control* found = FindControl(list);
    if (found == nullptr || found->layout.kind != ControlKind::DropDownList) {
        return -1;
    }
    return static_cast<int>(SendMessageW(found->hwnd, CB_GETCURSEL, 0, 0));
}

void SetSelection(Control list, int index) {
    const Win32Control* found = FindControl(list);
    if (found != nullptr && found->layout.kind == ControlKind::DropDownList) {
        const int selection = Clamp(index, -1, static_cast<int>(found->items.size()) - 1);
        SendMessageW(found->hwnd, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    }
}

}  // namespace tk
