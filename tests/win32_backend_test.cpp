// The Win32 backend itself: the windows and controls the system built from the
// layout tables, and the program driven through them with the system's own
// messages, as a user's mouse and keyboard send them.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/win32/wide_text.h"
#include "settings_window/settings_comparison_window.h"
#include "settings_window/settings_window_layout.h"
#include "state/app_state.h"
#include "table_editor/go_to_row.h"
#include "table_editor/table_search_window.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"
#include "tests/game_folder.h"
#include "tests/win32_script.h"
#include "toolkit/win32/win32.h"

namespace {

namespace fs = std::filesystem;

void Ignore(const tk::Event&) {}

HWND Handle(tk::Control control) {
    return tk::win32::Handle(control);
}

void ExpectPlacesOfLayout(const tk::WindowLayout& layout) {
    SCOPED_TRACE(layout.name);
    const tk::Rect window = tk::Place({layout.window, tk::kWindowRole});
    EXPECT_EQ(window, (tk::Rect{(GetSystemMetrics(SM_CXSCREEN) - layout.width) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - layout.height) / 2, layout.width,
                                layout.height}));
    for (const tk::ControlLayout& control : layout.controls) {
        SCOPED_TRACE(control.name);
        const tk::Control role{layout.window, control.role};
        EXPECT_EQ(tk::Place(role),
                  (tk::Rect{control.left, control.top, control.width, control.height}));
        EXPECT_EQ(GetParent(Handle(role)), Handle({layout.window, control.parent}));
        EXPECT_EQ(tk::IsShown(role), control.shown);
        EXPECT_EQ(tk::IsEnabled(role), control.enabled);
    }
}

TEST(Win32Backend, WindowsAndControlsLieWhereTheirLayoutsSay) {
    struct Case {
        tk::WindowLayout layout;
        LONG_PTR styles;
        LONG_PTR absent;
        bool onTop;
    };
    const Case cases[] = {
        {SettingsWindowLayout(Ignore), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         WS_THICKFRAME | WS_MAXIMIZEBOX, false},
        {TableWindowLayout(Ignore), WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX,
         WS_THICKFRAME | WS_MINIMIZEBOX, true},
    };
    for (const Case& c : cases) {
        tk::OpenWindow(c.layout);
        const HWND window = Handle({c.layout.window, tk::kWindowRole});
        ASSERT_NE(window, nullptr);
        ExpectPlacesOfLayout(c.layout);
        const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        EXPECT_EQ(style & c.styles, c.styles);
        EXPECT_EQ(style & c.absent, 0);
        EXPECT_EQ((GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.onTop);
        tk::DestroyWindow(c.layout.window);
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST(Win32Backend, TabMovesTheFocusInTheLayoutsOrderPastWhatCannotTakeIt) {
    using namespace SettingsRole;
    tk::OpenWindow(SettingsWindowLayout(Ignore));
    // ValueEdit and SaveButton start disabled, INI hidden; CompareButton,
    // added last, comes last.
    const int expected[] = {SettingList,    AboutButton,  RatingButton,  ResearchButton,
                            TrainingButton, CustomButton, PublishButton, change,
                            CompareButton,  SettingList};
    std::vector<HWND> handles;
    for (const int role : expected) {
        handles.push_back(Handle(SettingsControl(role)));
    }
    std::vector<HWND> focused;
    std::vector<Script::Step> steps;
    steps.push_back([&] {
        tk::GiveFocus(SettingsControl(SettingList));
        return true;
    });
    for (std::size_t i = 1; i < std::size(expected); ++i) {
        steps.push_back([&] {
            focused.push_back(GetFocus());
            PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
            return true;
        });
    }
    steps.push_back([&] {
        focused.push_back(GetFocus());
        PostMessageA(Handle(SettingsControl(tk::kWindowRole)), WM_CLOSE, 0, 0);
        return true;
    });
    Script script(std::move(steps));
    tk::RunMessageLoop();
    EXPECT_EQ(focused, handles);
}

TEST(Win32Backend, MessageBoxesHaveTheirFlagsAndNoOwner) {
    tk::win32::RecordMessageBoxes(true);
    tk::ShowMessage(tk::MessageKind::Information, "HELP", "a");
    tk::ShowMessage(tk::MessageKind::SystemModalInformation, "Info:", "b");
    tk::ShowMessage(tk::MessageKind::Warning, "HELP:", "c");
    const auto& boxes = tk::win32::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].flags, 64u | MB_TASKMODAL);
    EXPECT_EQ(boxes[1].flags, 4160u);
    EXPECT_EQ(boxes[2].flags, 48u | MB_TASKMODAL);
    EXPECT_EQ(boxes[2].caption, "HELP:");
    tk::win32::RecordMessageBoxes(false);

    // A real one, found on screen and answered.
    HWND shown = nullptr;
    HWND owner = reinterpret_cast<HWND>(1);
    Script script({[&] {
        shown = FindWindowA("#32770", "Info:");
        if (shown == nullptr) {
            return false;
        }
        owner = GetWindow(shown, GW_OWNER);
        PostMessageA(shown, WM_COMMAND, IDOK, 0);
        return true;
    }});
    tk::ShowMessage(tk::MessageKind::SystemModalInformation, "Info:", "\xD2\xD1\xB1\xA3\xB4\xE6");
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(Script::Done());
}

TEST(Win32Backend, TheOpenDialogFilterTakesTheSystemsSeparators) {
    using namespace std::string_literals;
    const struct {
        std::string filter;
        std::wstring system;
    } cases[] = {
        {"Tables|*.txt", L"Tables\0*.txt\0\0"s},
        {"Tables|*.txt|All|*.*||", L"Tables\0*.txt\0All\0*.*\0\0"s},
        {"Tables|*.txt   ", L"Tables\0*.txt\0\0"s},
        // The second byte of this two-byte character (U+4E85) is "|": it stays.
        {"\x81||*.txt", L"\u4E85\0*.txt\0\0"s},
        {platform::ProgramText(L"表格|*.txt"), L"表格\0*.txt\0\0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tk::win32::SystemFilter(c.filter), c.system) << c.filter;
    }
}

// A window's or control's text as the system holds it.
std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void PutOnClipboard(HWND owner, const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// The character the rule of the test refuses, in the program's text.
std::string refusedCharacter;
bool NotRefused(std::string_view character) {
    return character != refusedCharacter;
}

// A typed or pasted character that the box's rule refuses stays out, the
// others go in, whatever the system's code page: characters of the Chinese
// code page, Korean and one beyond the first plane, typed in two messages.
TEST(Win32Backend, ACharacterRuleKeepsOutTheCharacterItRefuses) {
    enum Role { Window, Field, Plain };
    const tk::ControlLayout controls[] = {
        {Field, "Field", tk::ControlKind::EditBox, tk::kWindowRole, 8, 8, 200, 20, true, true, true,
         "", tk::kFieldText},
        {Plain, "Plain", tk::ControlKind::EditBox, tk::kWindowRole, 8, 40, 200, 20, true, true,
         true, ""},
    };
    const tk::WindowLayout layout{1, "RuleWindow", "", 240, 120, 0, controls, Ignore};
    const struct {
        int role;
        std::wstring refused, typed, pasted, kept;
    } cases[] = {
        // A box that is no field pastes the first line only, as the system's does.
        {Plain, L"冒", L"a冒保;한😀", L"x冒y\r\nz", L"a保;한😀xy"},
        {Field, L"😀", L"1😀2;한", L"3;😀冒\r\n4", L"12한3冒4"},
    };
    tk::OpenWindow(layout);
    std::vector<Script::Step> steps;
    for (const auto& c : cases) {
        steps.push_back([&c] {
            refusedCharacter = platform::ProgramText(c.refused);
            tk::SetCharacterRule({1, c.role}, NotRefused);
            const HWND edit = Handle({1, c.role});
            SetFocus(edit);
            for (const wchar_t unit : c.typed) {
                PostMessageW(edit, WM_CHAR, unit, 1);
            }
            PutOnClipboard(edit, c.pasted);
            PostMessageW(edit, WM_PASTE, 0, 0);
            return true;
        });
        steps.push_back([&c] {
            EXPECT_EQ(WindowText(Handle({1, c.role})), c.kept);
            EXPECT_EQ(tk::Text({1, c.role}), platform::ProgramText(c.kept));
            return true;
        });
    }
    steps.push_back([] {
        // A null rule takes every character.
        tk::SetCharacterRule({1, Field}, nullptr);
        for (const wchar_t unit : std::wstring(L"😀")) {
            PostMessageW(Handle({1, Field}), WM_CHAR, unit, 1);
        }
        return true;
    });
    steps.push_back([] {
        EXPECT_EQ(WindowText(Handle({1, Field})), L"12한3冒4😀");
        tk::DestroyWindow(1);
        return true;
    });
    Script script(std::move(steps));
    tk::RunMessageLoop();
    EXPECT_TRUE(Script::Done());
}

// Texts in any language reach the system's controls as the program gives
// them, read back through the wide functions, whatever the system's code page.
namespace any_language {

enum Role { Window, Label, Button, Edit, List, Grid };
const tk::ControlLayout kControls[] = {
    {Label, "Label", tk::ControlKind::Label, tk::kWindowRole, 8, 8, 200, 20, true, true, false, ""},
    {Button, "Button", tk::ControlKind::PushButton, tk::kWindowRole, 8, 32, 100, 24, true, true,
     true, ""},
    {Edit, "Edit", tk::ControlKind::EditBox, tk::kWindowRole, 8, 60, 200, 20, true, true, true, ""},
    {List, "List", tk::ControlKind::DropDownList, tk::kWindowRole, 8, 84, 200, 24, true, true, true,
     ""},
    {Grid, "Grid", tk::ControlKind::Grid, tk::kWindowRole, 8, 112, 300, 120, true, true, true, ""},
};

const std::wstring kCaption = L"冒险";
const std::wstring kMessage = L"已保存 한국 😀";
const std::wstring kMenuItem = L"保存 한국\tCtrl+S";
const std::wstring kCell = L"😀 冒险 한국";

void Respond(const tk::Event& event) {
    if (event.kind == tk::EventKind::Clicked) {
        tk::ShowMessage(tk::MessageKind::Information, platform::ProgramText(kCaption),
                        platform::ProgramText(kMessage));
    } else if (event.kind == tk::EventKind::MenuAsked) {
        const tk::MenuItem items[] = {{platform::ProgramText(kMenuItem), true}};
        tk::ShowMenu({1, Grid}, event.x, event.y, items);
    }
}

class OneCell : public tk::GridSource {
public:
    int RowCount() const override { return 1; }
    std::string_view CellText(int row, int column) const override {
        return row == 0 && column == 0 ? cell_ : std::string_view();
    }
    tk::CellMark Mark(int, int) const override { return tk::CellMark::None; }

private:
    std::string cell_ = platform::ProgramText(kCell);
};

}  // namespace any_language

TEST(Win32Backend, TextsInAnyLanguageReachTheSystemAsTheyAre) {
    using namespace any_language;
    const tk::WindowLayout layout{1, "Languages", "", 400, 300, 0, kControls, Respond};
    tk::OpenWindow(layout);
    const struct {
        int role;
        std::wstring text;
    } captions[] = {
        {tk::kWindowRole, L"保存 한국 😀"},
        {Label, L"冒险 😀"},
        {Button, L"保存"},
        {Edit, L"한국😀 冒险"},
    };
    for (const auto& c : captions) {
        tk::SetText({1, c.role}, platform::ProgramText(c.text));
        EXPECT_EQ(WindowText(::Handle({1, c.role})), c.text);
        EXPECT_EQ(tk::Text({1, c.role}), platform::ProgramText(c.text));
    }

    const HWND list = ::Handle({1, List});
    tk::AddItem({1, List}, platform::ProgramText(L"冒险 한국"));
    wchar_t item[64] = L"";
    ASSERT_LT(SendMessageW(list, CB_GETLBTEXTLEN, 0, 0), 64);
    SendMessageW(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_EQ(std::wstring(item), L"冒险 한국");

    const HWND grid = ::Handle({1, Grid});
    const OneCell source;
    tk::AppendColumn({1, Grid}, platform::ProgramText(L"名称 한국"), 150,
                     platform::ProgramText(L"提示 😀"));
    tk::SetGridSource({1, Grid}, &source);
    wchar_t title[64] = L"";
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 64;
    ASSERT_TRUE(SendMessageW(grid, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column)));
    EXPECT_EQ(std::wstring(title), L"名称 한국");
    wchar_t cell[64] = L"";
    LVITEMW asked{};
    asked.iSubItem = 0;
    asked.pszText = cell;
    asked.cchTextMax = 64;
    SendMessageW(grid, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&asked));
    EXPECT_EQ(std::wstring(cell), kCell);

    // The tip of the column under the pointer, the menu and a message box,
    // each on screen.
    const HWND header = reinterpret_cast<HWND>(SendMessageW(grid, LVM_GETHEADER, 0, 0));
    std::wstring tip;
    std::wstring menuItem;
    std::wstring boxText;
    Script script({
        [&] {
            // The pointer itself rests there too: a move the system reports
            // from where it was would take the tip elsewhere.
            POINT point{20, 5};
            ClientToScreen(header, &point);
            SetCursorPos(point.x, point.y);
            PostMessageW(header, WM_MOUSEMOVE, 0, MAKELPARAM(20, 5));
            return true;
        },
        [&] {
            // The tooltip holding the header's tool, one of the thread's windows.
            for (HWND tool = nullptr;
                 (tool = FindWindowExW(nullptr, tool, TOOLTIPS_CLASSW, nullptr)) != nullptr;) {
                wchar_t text[64] = L"";
                TOOLINFOW info{};
                info.cbSize = TTTOOLINFOW_V2_SIZE;
                info.hwnd = grid;
                info.uId = reinterpret_cast<UINT_PTR>(header);
                info.lpszText = text;
                SendMessageW(tool, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&info));
                if (text[0] != L'\0') {
                    tip = text;
                }
            }
            return !tip.empty();
        },
        [&] {
            PostMessageW(grid, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 30));
            PostMessageW(grid, WM_RBUTTONUP, 0, MAKELPARAM(20, 30));
            return true;
        },
        [&] {
            const HWND menu = FindWindowW(L"#32768", nullptr);
            if (menu == nullptr || !IsWindowVisible(menu)) {
                return false;
            }
            const auto hmenu = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
            wchar_t text[64] = L"";
            GetMenuStringW(hmenu, 0, text, static_cast<int>(std::size(text)), MF_BYPOSITION);
            menuItem = text;
            PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
            return true;
        },
        [&] {
            const HWND menu = FindWindowW(L"#32768", nullptr);
            return menu == nullptr || !IsWindowVisible(menu);
        },
        [&] {
            PostMessageW(::Handle({1, Button}), BM_CLICK, 0, 0);
            return true;
        },
        [&] {
            // Found by its caption; 0xFFFF is the message's control.
            const HWND box = FindWindowW(L"#32770", kCaption.c_str());
            if (box == nullptr || !IsWindowVisible(box)) {
                return false;
            }
            wchar_t text[64] = L"";
            GetDlgItemTextW(box, 0xFFFF, text, static_cast<int>(std::size(text)));
            boxText = text;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] {
            tk::DestroyWindow(1);
            return true;
        },
    });
    tk::RunMessageLoop();
    EXPECT_TRUE(Script::Done());
    EXPECT_EQ(tip, L"提示 😀");
    EXPECT_EQ(menuItem, kMenuItem);
    EXPECT_EQ(boxText, kMessage);
}

// A grid of the test's own window: its titles clicked, and their dividers
// dragged and double-clicked, with the mouse's messages to the real header,
// and the sort mark the program sets, in the header's titles and in the
// first title the grid draws over them while it is scrolled sideways.
namespace titles {

enum Role { Window, Grid };
const tk::ControlLayout kControls[] = {
    {Grid, "Grid", tk::ControlKind::Grid, tk::kWindowRole, 8, 8, 380, 200, true, true, true, ""},
};

std::vector<int> clicked;
void RecordTitleClicks(const tk::Event& event) {
    if (event.kind == tk::EventKind::TitleClicked) {
        clicked.push_back(event.x);
    }
}

class NamedRows final : public tk::GridSource {
public:
    int RowCount() const override { return 3; }
    std::string_view CellText(int row, int column) const override {
        return column == 0 ? names_[static_cast<std::size_t>(row) % 3] : "7";
    }
    tk::CellMark Mark(int, int) const override { return tk::CellMark::None; }

private:
    const char* const names_[3] = {"Action", "Sport", "Racing"};
};

}  // namespace titles

TEST(Win32Backend, TitleClicksAndTheSortMarkTheProgramSets) {
    using namespace titles;
    const tk::WindowLayout layout{1, "Titles", "", 400, 240, 0, kControls, RecordTitleClicks};
    tk::OpenWindow(layout);
    const tk::Control grid{1, Grid};
    const NamedRows rows;
    tk::AppendColumn(grid, "name", 80, "");
    for (int column = 1; column <= 12; ++column) {
        tk::AppendColumn(grid, std::string("k").append(std::to_string(column)), 70, "");
    }
    tk::SetGridSource(grid, &rows);
    const HWND list = ::Handle(grid);
    const HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const auto scroll = [&](bool scrolled) {
        tk::SelectCells(grid, {1, scrolled ? 12 : 1}, {{1, 1}, {1, 1}});
        return (GetScrollPos(list, SB_HORZ) > 0) == scrolled;
    };
    // A title where it is seen in the header, the first at the grid's left
    // edge, frozen there or in its place: its middle, or its right edge, on
    // the divider.
    const auto at = [&](int column, bool divider = false) {
        RECT title{};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&title));
        if (column == 0) {
            POINT edge{0, 0};
            MapWindowPoints(list, header, &edge, 1);
            OffsetRect(&title, edge.x - title.left, 0);
        }
        const LONG x = divider ? title.right - 1 : (title.left + title.right) / 2;
        return MAKELPARAM(x, (title.top + title.bottom) / 2);
    };
    const auto click = [&](int column) {
        clicked.clear();
        PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at(column));
        PostMessageW(header, WM_LBUTTONUP, 0, at(column));
    };
    // The sort flags of each title's format.
    const auto marks = [&] {
        std::vector<int> flags;
        for (int column = 0; column < tk::ColumnCount(grid); ++column) {
            HDITEMW item{};
            item.mask = HDI_FORMAT;
            SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                         reinterpret_cast<LPARAM>(&item));
            flags.push_back(item.fmt & (HDF_SORTUP | HDF_SORTDOWN));
        }
        return flags;
    };
    std::vector<Script::Step> steps;
    steps.push_back([&] {
        tk::GiveFocus(grid);
        return GetFocus() == list;
    });

    // The title under the pointer, scrolled sideways or not; the keys stay
    // in the grid.
    const struct {
        bool scrolled;
        int column;
    } clicks[] = {{false, 0}, {false, 1}, {false, 4}, {true, 0}, {true, 12}};
    for (const auto& c : clicks) {
        steps.push_back([&, c] {
            EXPECT_TRUE(scroll(c.scrolled)) << c.column;
            click(c.column);
            return true;
        });
        steps.push_back([&, c] {
            EXPECT_EQ(clicked, std::vector<int>{c.column})
                << (c.scrolled ? "scrolled " : "") << c.column;
            EXPECT_EQ(GetFocus(), list);
            return true;
        });
    }

    // Sizing a column by its divider, dragged or double-clicked, clicks no
    // title; nor does a right click. Each follows a click on the title left
    // of the divider.
    const struct {
        const char* act;
        int column;
    } sizings[] = {{"drag", 0}, {"drag", 2}, {"fit", 0}, {"fit", 2}, {"right", 0}, {"right", 2}};
    int width = 0;
    for (const auto& s : sizings) {
        steps.push_back([&, s] {
            EXPECT_TRUE(scroll(false));
            click(s.column);
            return true;
        });
        steps.push_back([&, s] {
            EXPECT_EQ(clicked, std::vector<int>{s.column}) << s.act << " " << s.column;
            clicked.clear();
            width = tk::ColumnWidth(grid, s.column);
            const LPARAM divider = at(s.column, true);
            const LPARAM beyond = MAKELPARAM(LOWORD(divider) + 30, HIWORD(divider));
            if (std::string_view(s.act) == "drag") {
                PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, divider);
                PostMessageW(header, WM_MOUSEMOVE, MK_LBUTTON,
                             MAKELPARAM(LOWORD(divider) + 15, HIWORD(divider)));
                PostMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, beyond);
                PostMessageW(header, WM_LBUTTONUP, 0, beyond);
            } else if (std::string_view(s.act) == "fit") {
                PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, divider);
                PostMessageW(header, WM_LBUTTONUP, 0, divider);
                PostMessageW(header, WM_LBUTTONDBLCLK, MK_LBUTTON, divider);
                PostMessageW(header, WM_LBUTTONUP, 0, divider);
            } else {
                PostMessageW(header, WM_RBUTTONDOWN, MK_RBUTTON, at(s.column));
                PostMessageW(header, WM_RBUTTONUP, 0, at(s.column));
            }
            return true;
        });
        steps.push_back([&, s] {
            SCOPED_TRACE(testing::Message() << s.act << " " << s.column);
            const int now = tk::ColumnWidth(grid, s.column);
            if (std::string_view(s.act) == "drag") {
                EXPECT_EQ(now, width + 30);
            } else if (std::string_view(s.act) == "fit") {
                EXPECT_NE(now, width);
            }
            EXPECT_EQ(clicked, std::vector<int>{});
            return true;
        });
    }

    // The mark is where the program set it, on that title alone; a click
    // leaves it as set.
    const struct {
        int column;
        tk::SortMark mark;
        int flags;
        int clicked;
    } sorts[] = {{3, tk::SortMark::Up, HDF_SORTUP, 3},
                 {3, tk::SortMark::Down, HDF_SORTDOWN, 5},
                 {0, tk::SortMark::Up, HDF_SORTUP, 0},
                 {0, tk::SortMark::Down, HDF_SORTDOWN, 2},
                 {0, tk::SortMark::None, 0, 0}};
    std::vector<int> expected;
    for (const auto& m : sorts) {
        steps.push_back([&, m] {
            tk::SetSortMark(grid, m.column, m.mark);
            expected.assign(13, 0);
            expected[static_cast<std::size_t>(m.column)] = m.flags;
            EXPECT_EQ(marks(), expected) << m.column;
            click(m.clicked);
            return true;
        });
        steps.push_back([&, m] {
            EXPECT_EQ(clicked, std::vector<int>{m.clicked});
            EXPECT_EQ(marks(), expected) << m.column;
            EXPECT_EQ(tk::ColumnSortMark(grid, m.column), m.mark);
            return true;
        });
    }

    // Scrolled, the first title the grid draws over the others shows its
    // arrow too, one way or the other.
    steps.push_back([&] {
        EXPECT_TRUE(scroll(true));
        std::vector<std::vector<COLORREF>> drawn;
        for (const tk::SortMark mark : {tk::SortMark::None, tk::SortMark::Up, tk::SortMark::Down}) {
            tk::SetSortMark(grid, 0, mark);
            UpdateWindow(header);
            const HDC dc = GetDC(header);
            std::vector<COLORREF> pixels;
            const LPARAM middle = at(0);
            for (int y = 2; y < 2 * HIWORD(middle) - 2; ++y) {
                for (int x = LOWORD(middle); x < LOWORD(at(0, true)) - 1; ++x) {
                    pixels.push_back(GetPixel(dc, x, y));
                }
            }
            ReleaseDC(header, dc);
            drawn.push_back(std::move(pixels));
        }
        EXPECT_NE(drawn[1], drawn[0]);
        EXPECT_NE(drawn[2], drawn[0]);
        EXPECT_NE(drawn[2], drawn[1]);
        return true;
    });

    // New columns come without the old mark.
    steps.push_back([&] {
        tk::SetSortMark(grid, 2, tk::SortMark::Up);
        tk::RemoveAllColumns(grid);
        for (const char* title : {"name", "k1", "k2"}) {
            tk::AppendColumn(grid, title, 70, "");
        }
        EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(tk::ColumnSortMark(grid, 2), tk::SortMark::None);
        tk::DestroyWindow(1);
        return true;
    });
    Script script(std::move(steps));
    tk::RunMessageLoop();
    EXPECT_TRUE(Script::Done());
}

class ProgramOnWin32 : public testing::Test {
protected:
    void SetUp() override {
        UseNewInstanceMarker(folder.Root());
        tk::win32::RecordMessageBoxes(true);
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startMoney;5000\r\n");
        std::string genres = "name;gameplay;gameengine;start;\r\n";
        for (int row = 0; row < 40; ++row) {
            genres +=
                "Genre" + std::to_string(row) + ";" + std::to_string(row % 10) + ";5;1980;\r\n";
        }
        folder.Write("data/genres1.txt", genres);
    }
    void TearDown() override {
        tk::win32::RecordMessageBoxes(false);
        ResetState();
    }

    // A script: the main window shown and startMoney picked in its list (the
    // list tells its window as it does for a click), then the steps given.
    static std::vector<Script::Step> AfterPickingStartMoney(std::vector<Script::Step> steps) {
        std::vector<Script::Step> all = {
            [] { return Main() != nullptr && IsWindowVisible(Main()); },
            [] {
                const HWND settings = Handle(SettingsControl(SettingsRole::SettingList));
                SendMessageA(settings, CB_SETCURSEL, 6, 0);
                PostMessageA(Main(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(settings), CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(settings));
                return true;
            },
            [] { return IsWindowEnabled(Handle(SettingsControl(SettingsRole::ValueEdit))); },
        };
        all.insert(all.end(), steps.begin(), steps.end());
        return all;
    }

    // A script: the genres table opened from its button, the steps given,
    // which end by closing the table window, then the main window closed.
    static std::vector<Script::Step> InGenresTable(std::vector<Script::Step> steps) {
        std::vector<Script::Step> all = {
            [] {
                PostMessageA(Handle(SettingsControl(SettingsRole::RatingButton)), BM_CLICK, 0, 0);
                return true;
            },
            [] { return Table() != nullptr && IsWindowVisible(Table()); },
        };
        all.insert(all.end(), steps.begin(), steps.end());
        all.push_back([] { return Table() == nullptr; });
        all.push_back([] {
            PostMessageA(Main(), WM_CLOSE, 0, 0);
            return true;
        });
        return all;
    }

    static HWND Main() { return Handle(SettingsControl(tk::kWindowRole)); }
    static HWND Table() { return Handle(TableControl(tk::kWindowRole)); }
    static HWND Grid() { return Handle(TableControl(TableRole::TableGrid)); }
    static HWND Editor() { return Handle(TableControl(TableRole::CellEditor)); }

    GameFolder folder;
};

TEST_F(ProgramOnWin32, ATableIsOpenedEditedInPlaceSavedAndClosed) {
    using namespace TableRole;
    RECT cell{};
    tk::GridHit hit{};
    Script script({
        [&] {
            EXPECT_TRUE(IsWindowVisible(Main()));
            PostMessageA(Handle(SettingsControl(SettingsRole::RatingButton)), BM_CLICK, 0, 0);
            return true;
        },
        // The table window opens in dialog mode, above the main window, which
        // takes no input meanwhile.
        [&] { return Table() != nullptr && IsWindowVisible(Table()); },
        [&] {
            EXPECT_FALSE(IsWindowEnabled(Main()));
            EXPECT_EQ(GetWindow(Table(), GW_OWNER), Main());
            EXPECT_EQ(tk::RowCount(TableControl(TableGrid)), 40);
            EXPECT_EQ(SendMessageA(Grid(), LVM_GETITEMCOUNT, 0, 0), 40);
            EXPECT_EQ(tk::ColumnCount(TableControl(TableGrid)), 4);
            const DWORD extended =
                static_cast<DWORD>(SendMessageA(Grid(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
            EXPECT_EQ(extended & (LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
                      static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
            EXPECT_EQ(GetWindowLongPtrA(Grid(), GWL_STYLE) & LVS_TYPEMASK, LVS_REPORT);

            // A double-click in the middle of row 3, column 2.
            cell.top = 2;
            cell.left = LVIR_BOUNDS;
            SendMessageA(Grid(), LVM_GETSUBITEMRECT, 3, reinterpret_cast<LPARAM>(&cell));
            const POINT point{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
            hit = tk::HitTest(TableControl(TableGrid), point.x, point.y);
            PostMessageA(Grid(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
            return true;
        },
        // The cell editor lies over the cell, holding its text, all selected.
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            EXPECT_EQ(hit.row, 3);
            EXPECT_EQ(hit.column, 2);
            EXPECT_EQ(TableWindow().editedCell.row, 3);
            EXPECT_EQ(TableWindow().editedCell.column, 2);
            const tk::Rect grid = tk::Place(TableControl(TableGrid));
            const tk::Point row = tk::RowPosition(TableControl(TableGrid), 3);
            POINT item{};
            SendMessageA(Grid(), LVM_GETITEMPOSITION, 3, reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(row.x, item.x);
            EXPECT_EQ(row.y, item.y);
            // Placed from the row's position and the widths of the columns
            // before it, which puts it over the cell: the row's position is in
            // the grid's client area, the grid's place is its outer one.
            const tk::Rect editor = tk::Place(TableControl(CellEditor));
            EXPECT_EQ(editor.left, grid.left + row.x + tk::ColumnWidth(TableControl(TableGrid), 0) +
                                       tk::ColumnWidth(TableControl(TableGrid), 1));
            EXPECT_EQ(editor.top, grid.top + row.y + 1);
            MapWindowPoints(Grid(), Table(), reinterpret_cast<POINT*>(&cell), 2);
            EXPECT_LE(std::abs(editor.left - cell.left), 2);
            EXPECT_LE(std::abs(editor.top - cell.top), 3);
            EXPECT_EQ(editor.width, cell.right - cell.left);
            EXPECT_EQ(editor.height, 20);  // as the table window sets it
            EXPECT_EQ(GetFocus(), Editor());
            EXPECT_EQ(tk::Text(TableControl(CellEditor)), "5");
            const LRESULT selection = SendMessageA(Editor(), EM_GETSEL, 0, 0);
            EXPECT_EQ(LOWORD(selection), 0);
            EXPECT_EQ(HIWORD(selection), 1);
            // Typing over it; ";" is refused.
            for (const char c : std::string("4;2")) {
                PostMessageA(Editor(), WM_CHAR, static_cast<unsigned char>(c), 0);
            }
            PostMessageA(Editor(), WM_KEYDOWN, VK_RETURN, 0);
            PostMessageA(Editor(), WM_KEYUP, VK_RETURN, 0xC0000001);
            return true;
        },
        [&] { return !IsWindowVisible(Editor()); },
        [&] {
            EXPECT_EQ(tk::CellText(TableControl(TableGrid), 3, 2), "42");
            PostMessageA(Handle(TableControl(TableSaveButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return !tk::win32::RecordedMessageBoxes().empty(); },
        [&] {
            const auto& box = tk::win32::RecordedMessageBoxes().back();
            EXPECT_EQ(box.flags, 4160u);
            EXPECT_EQ(box.caption, "Info:");
            EXPECT_EQ(box.text, ReadLanguageText("4"));
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
        // The dialog's loop has returned: the main window takes input again.
        [&] { return Table() == nullptr; },
        [&] {
            EXPECT_TRUE(IsWindowEnabled(Main()));
            PostMessageA(Main(), WM_CLOSE, 0, 0);
            return true;
        },
    });
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    const std::string saved = folder.Read("data/genres1.txt");
    EXPECT_NE(saved.find("Genre3;3;42;1980;\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Genre4;4;5;1980;\r\n"), std::string::npos);
    EXPECT_FALSE(folder.Exists("data/nolt.ini"));
}

// The system's open dialog, answered by typing a file name into it.
TEST_F(ProgramOnWin32, AFileChosenInTheOpenDialogIsLoadedAndItsFolderIsCurrent) {
    using namespace TableRole;
    folder.Write("data/3/trainings.txt", "name;costs;\r\nCourse;100;\r\n");
    const std::string chosen = folder.ProgramFolder() + "\\data\\3\\trainings.txt";
    HWND dialog = nullptr;
    Script script({
        [&] {
            PostMessageA(Handle(SettingsControl(SettingsRole::CustomButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return Table() != nullptr && IsWindowVisible(Table()); },
        [&] {
            PostMessageA(Handle(TableControl(OpenButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] {
            dialog = FindWindowA("#32770", nullptr);
            return dialog != nullptr && IsWindowVisible(dialog);
        },
        [&] {
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), Table());
            // The file name box of the dialog: a combo box or an edit box.
            for (const int box : {0x47C, 0x480}) {
                SetDlgItemTextW(dialog, box, platform::WideText(chosen).c_str());
            }
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { return tk::RowCount(TableControl(TableGrid)) == 1; },
        [&] {
            EXPECT_EQ(State().openedFileName, "trainings.txt");
            EXPECT_EQ(State().openedFolderName, "3");
            EXPECT_EQ(platform::CurrentFolder(), folder.ProgramFolder() + "\\data\\3");
            EXPECT_EQ(tk::CellText(TableControl(TableGrid), 0, 1), "100");
            // The window goes while the cell editor is open, its grid's drawing suspended.
            RECT cell{LVIR_BOUNDS, 1, 0, 0};
            SendMessageA(Grid(), LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
            PostMessageA(Grid(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                         MAKELPARAM(cell.left + 5, cell.top + 5));
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
        [&] { return Table() == nullptr; },
        [&] {
            // The suspension went with the grid: another window can take it.
            EXPECT_TRUE(LockWindowUpdate(Main()));
            LockWindowUpdate(nullptr);
            PostMessageA(Main(), WM_CLOSE, 0, 0);
            return true;
        },
    });
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
}

// A warning shown while the table window, which stays on top, is open comes up
// above it, and the table window has its own button in the task bar.
TEST_F(ProgramOnWin32, AWarningComesUpAboveTheTableWindow) {
    using namespace TableRole;
    HWND box = nullptr;
    Script script(InGenresTable({
        [&] {
            EXPECT_NE(GetWindowLongPtrA(Table(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
            EXPECT_NE(GetWindowLongPtrA(Table(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
            tk::win32::RecordMessageBoxes(false);
            platform::FailNextCall(platform::FileCall::Write);
            PostMessageA(Handle(TableControl(TableSaveButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] {
            box = FindWindowA("#32770", "Info:");
            return box != nullptr && IsWindowVisible(box);
        },
        [&] {
            EXPECT_TRUE((GetWindowLongPtrA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ||
                        GetWindow(box, GW_OWNER) == Table());
            bool tableBelow = false;
            for (HWND below = GetWindow(box, GW_HWNDNEXT); below != nullptr;
                 below = GetWindow(below, GW_HWNDNEXT)) {
                tableBelow = tableBelow || below == Table();
            }
            EXPECT_TRUE(tableBelow) << "the box lies beneath the table window";
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { return !IsWindow(box); },
        [&] {
            tk::win32::RecordMessageBoxes(true);
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
}

// Another program taken to the front while the cell editor is open commits
// the edit; back in the table window, the keys go to a control on screen, not
// into the hidden editor and from there into the cell.
TEST_F(ProgramOnWin32, SwitchingProgramsDuringACellEditLeavesNoHiddenFocus) {
    using namespace TableRole;
    HWND other = nullptr;
    HWND question = nullptr;
    Script script(InGenresTable({
        [&] {
            RECT cell{LVIR_BOUNDS, 2, 0, 0};
            SendMessageA(Grid(), LVM_GETSUBITEMRECT, 3, reinterpret_cast<LPARAM>(&cell));
            PostMessageA(Grid(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                         MAKELPARAM(cell.left + 5, cell.top + 5));
            return true;
        },
        [&] { return IsWindowVisible(Editor()) && GetFocus() == Editor(); },
        [&] {
            for (const char c : std::string("42")) {
                PostMessageA(Editor(), WM_CHAR, static_cast<unsigned char>(c), 0);
            }
            return true;
        },
        [&] {
            other =
                CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 200, 100, nullptr, nullptr, nullptr, nullptr);
            SetForegroundWindow(other);
            SetActiveWindow(other);
            return true;
        },
        [&] { return !IsWindowVisible(Editor()); },
        [&] {
            EXPECT_EQ(tk::CellText(TableControl(TableGrid), 3, 2), "42");
            SetForegroundWindow(Table());
            SetActiveWindow(Table());
            return true;
        },
        [&] { return GetActiveWindow() == Table(); },
        [&] {
            const HWND focus = GetFocus();
            EXPECT_NE(focus, Editor());
            EXPECT_TRUE(focus == nullptr || (IsWindowVisible(focus) && IsWindowEnabled(focus)));
            if (focus != nullptr) {
                for (const char c : std::string("xy")) {
                    PostMessageA(focus, WM_CHAR, static_cast<unsigned char>(c), 0);
                }
            }
            return true;
        },
        [&] {
            // The focus moves on, as a click elsewhere would move it.
            SetFocus(Grid());
            return true;
        },
        [&] {
            EXPECT_EQ(tk::CellText(TableControl(TableGrid), 3, 2), "42");
            DestroyWindow(other);
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
        // The edit is not saved: the close command asks first, above the
        // table window. No closes it without the edit.
        [&] {
            question = FindWindowA("#32770", "Info:");
            return question != nullptr && IsWindowVisible(question);
        },
        [&] {
            EXPECT_TRUE(IsWindowVisible(Table()));
            EXPECT_EQ(GetWindow(question, GW_OWNER), Table());
            PostMessageA(question, WM_COMMAND, IDNO, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    EXPECT_EQ(folder.Read("data/genres1.txt").find("Genre3;3;42;"), std::string::npos);
}

// A cell edited with real input is drawn on the tint of changed cells, and the
// title starts with "*", until a save.
TEST_F(ProgramOnWin32, ChangedCellsAreTintedUntilSaved) {
    using namespace TableRole;
    std::string title;
    RECT cell{};
    const auto drawn = [&] {
        LVITEMA none{};
        none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(Grid(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(&none));
        RedrawWindow(Grid(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const HDC dc = GetDC(Grid());
        const COLORREF colour = GetPixel(dc, cell.right - 4, (cell.top + cell.bottom) / 2);
        ReleaseDC(Grid(), dc);
        return colour;
    };
    Script script(InGenresTable({
        [&] {
            title = tk::Text(TableControl(TableEditorWindow));
            cell = {LVIR_BOUNDS, 2, 0, 0};
            SendMessageA(Grid(), LVM_GETSUBITEMRECT, 3, reinterpret_cast<LPARAM>(&cell));
            EXPECT_NE(drawn(), tk::win32::kMarkedCell);
            PostMessageA(Grid(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                         MAKELPARAM(cell.left + 5, cell.top + 5));
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            PostMessageA(Editor(), WM_CHAR, '4', 0);
            PostMessageA(Editor(), WM_KEYDOWN, VK_RETURN, 0);
            PostMessageA(Editor(), WM_KEYUP, VK_RETURN, 0xC0000001);
            return true;
        },
        [&] { return !IsWindowVisible(Editor()); },
        [&] {
            EXPECT_TRUE(tk::IsCellMarked(TableControl(TableGrid), 3, 2));
            EXPECT_EQ(tk::Text(TableControl(TableEditorWindow)), "*" + title);
            EXPECT_EQ(drawn(), tk::win32::kMarkedCell);
            PostMessageA(Handle(TableControl(TableSaveButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return !tk::win32::RecordedMessageBoxes().empty(); },
        [&] {
            EXPECT_FALSE(tk::IsCellMarked(TableControl(TableGrid), 3, 2));
            EXPECT_EQ(tk::Text(TableControl(TableEditorWindow)), title);
            EXPECT_NE(drawn(), tk::win32::kMarkedCell);
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    EXPECT_NE(folder.Read("data/genres1.txt").find("Genre3;3;4;1980;\r\n"), std::string::npos);
}

// ValueEdit holds one line: a value pasted with a line break in it puts no new
// line into the settings file.
TEST_F(ProgramOnWin32, APastedLineBreakMakesNoNewSettingsLine) {
    using namespace SettingsRole;
    std::size_t shown = 0;
    Script script(AfterPickingStartMoney({
        [&] {
            const std::string pasted = "7000\r\nrogue;1\r\n";
            const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, pasted.size() + 1);
            std::copy_n(pasted.c_str(), pasted.size() + 1, static_cast<char*>(GlobalLock(memory)));
            GlobalUnlock(memory);
            EXPECT_TRUE(OpenClipboard(nullptr));
            EmptyClipboard();
            SetClipboardData(CF_TEXT, memory);
            CloseClipboard();
            const HWND value = Handle(SettingsControl(ValueEdit));
            SetFocus(value);
            SendMessageA(value, EM_SETSEL, 0, -1);
            PostMessageA(value, WM_PASTE, 0, 0);
            return true;
        },
        [&] {
            shown = tk::win32::RecordedMessageBoxes().size();
            PostMessageA(Handle(SettingsControl(SaveButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return tk::win32::RecordedMessageBoxes().size() > shown; },
        [&] {
            PostMessageA(Main(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    const std::string saved = folder.Read("data/ini.txt");
    EXPECT_EQ(saved.find("rogue"), std::string::npos) << saved;
    EXPECT_EQ(saved, "startMoney;7000\r\n");
}

// The settings compared with an earlier day's backup: the day chosen with
// the down key in its list, the differing setting clicked in the dialog's grid
// and put back, and the main window's Save writing it.
TEST_F(ProgramOnWin32, SettingsAreComparedWithABackupDayAndOneRestored) {
    using namespace SettingsRole;
    GameFolder::WriteAt(
        folder.At("toolsbak") / SystemPathOf(DayStamp(platform::Date{2026, 1, 2})) / "ini.txt",
        "startMoney;10\r\n");
    const auto dialog = [](int role) { return Handle(ComparisonControl(role)); };
    const tk::Control grid = ComparisonControl(ComparisonRole::SettingGrid);
    std::vector<std::string> listed;
    std::size_t shown = 0;
    Script script({
        [] { return Main() != nullptr && IsWindowVisible(Main()); },
        [] {
            PostMessageA(Handle(SettingsControl(CompareButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] {
            const HWND window = dialog(tk::kWindowRole);
            if (window == nullptr || !IsWindowVisible(window)) {
                return false;
            }
            // Today's copy is the settings file as it is: nothing differs.
            EXPECT_EQ(tk::RowCount(grid), 0);
            EXPECT_FALSE(IsWindowEnabled(dialog(ComparisonRole::RestoreButton)));
            PostMessageA(dialog(ComparisonRole::DayList), WM_KEYDOWN, VK_DOWN, 0);
            PostMessageA(dialog(ComparisonRole::DayList), WM_KEYUP, VK_DOWN, 0xC0000001);
            return true;
        },
        [&] { return tk::RowCount(grid) == 1; },
        [&] {
            for (int column = 0; column < 3; ++column) {
                listed.push_back(tk::CellText(grid, 0, column));
            }
            const tk::Point row = tk::RowPosition(grid, 0);
            PostMessageA(dialog(ComparisonRole::SettingGrid), WM_LBUTTONDOWN, MK_LBUTTON,
                         MAKELPARAM(row.x + 30, row.y + 5));
            PostMessageA(dialog(ComparisonRole::SettingGrid), WM_LBUTTONUP, 0,
                         MAKELPARAM(row.x + 30, row.y + 5));
            PostMessageA(dialog(ComparisonRole::RestoreButton), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return tk::RowCount(grid) == 0; },
        [&] {
            PostMessageA(dialog(ComparisonRole::CloseButton), BM_CLICK, 0, 0);
            return true;
        },
        [&] {
            if (dialog(tk::kWindowRole) != nullptr) {
                return false;
            }
            shown = tk::win32::RecordedMessageBoxes().size();
            PostMessageA(Handle(SettingsControl(SaveButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return tk::win32::RecordedMessageBoxes().size() > shown; },
        [&] {
            PostMessageA(Main(), WM_CLOSE, 0, 0);
            return true;
        },
    });
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    EXPECT_EQ(listed, (std::vector<std::string>{ReadLanguageText("startMoney"), "10", "5000"}));
    EXPECT_EQ(folder.Read("data/ini.txt"), "startMoney;10\r\n");
}

// Closing the main window with a value typed and not saved asks first, above
// it; Yes saves, then the window goes.
TEST_F(ProgramOnWin32, ClosingWithAnUnsavedValueAsksAndSaves) {
    using namespace SettingsRole;
    HWND question = nullptr;
    std::size_t shown = 0;
    Script script(AfterPickingStartMoney({
        [&] {
            const HWND value = Handle(SettingsControl(ValueEdit));
            SetFocus(value);
            SendMessageA(value, EM_SETSEL, 0, -1);
            for (const char c : std::string("7000")) {
                PostMessageA(value, WM_CHAR, static_cast<unsigned char>(c), 0);
            }
            return true;
        },
        [&] {
            shown = tk::win32::RecordedMessageBoxes().size();
            PostMessageA(Main(), WM_CLOSE, 0, 0);
            return true;
        },
        [&] {
            question = FindWindowA("#32770", "HELP");
            return question != nullptr && IsWindowVisible(question);
        },
        [&] {
            EXPECT_TRUE(IsWindowVisible(Main()));
            PostMessageA(question, WM_COMMAND, IDYES, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    ASSERT_EQ(tk::win32::RecordedMessageBoxes().size(), shown + 1);
    EXPECT_EQ(tk::win32::RecordedMessageBoxes().back().text, ReadLanguageText("4"));
    EXPECT_EQ(folder.Read("data/ini.txt"), "startMoney;7000\r\n");
}

// The grid with the system's messages: clicks, keys (Ctrl and Shift held in
// the thread's key state, as the system keeps it), typing, the clipboard in
// Unicode both ways, and the context menu chosen with its keys.
class GridOnWin32 : public ProgramOnWin32 {
protected:
    // A cell's rectangle in the grid's client area, as the list view gives it.
    static RECT CellRect(int row, int column) {
        RECT cell{column == 0 ? LVIR_LABEL : LVIR_BOUNDS, column, 0, 0};
        SendMessageA(Grid(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&cell));
        return cell;
    }
    static POINT CellCentre(int row, int column) {
        const RECT cell = CellRect(row, column);
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
    static void ClickCell(int row, int column) {
        const POINT point = CellCentre(row, column);
        PostMessageA(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        PostMessageA(Grid(), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    static void RightClickCell(int row, int column) {
        const POINT point = CellCentre(row, column);
        PostMessageA(Grid(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
        PostMessageA(Grid(), WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    // Holds the keys down, or lets them go, in the thread's key state.
    static void Hold(std::initializer_list<int> keys, bool down) {
        BYTE state[256];
        GetKeyboardState(state);
        for (const int key : keys) {
            state[key] = down ? 0x80 : 0;
        }
        SetKeyboardState(state);
    }
    static void Key(HWND to, int key) {
        PostMessageA(to, WM_KEYDOWN, static_cast<WPARAM>(key), 0);
        PostMessageA(to, WM_KEYUP, static_cast<WPARAM>(key), 0xC0000001);
    }
    // The colour a cell is drawn in, near its right edge, past its text.
    static COLORREF Drawn(int row, int column) {
        const RECT cell = CellRect(row, column);
        RedrawWindow(Grid(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const HDC dc = GetDC(Grid());
        const COLORREF colour = GetPixel(dc, cell.right - 4, (cell.top + cell.bottom) / 2);
        ReleaseDC(Grid(), dc);
        return colour;
    }
    // The question the table window asks on closing with changes: No, not saved.
    static bool AnswerNoToTheClosingQuestion() {
        const HWND question = FindWindowA("#32770", "Info:");
        if (question == nullptr || !IsWindowVisible(question)) {
            return false;
        }
        PostMessageA(question, WM_COMMAND, IDNO, 0);
        return true;
    }
    // The question a save asks about cells their columns do not take: Yes,
    // saved as they are.
    static bool AnswerYesToTheUnfitCellsQuestion() {
        const HWND question = FindWindowA("#32770", "Info:");
        if (question == nullptr || !IsWindowVisible(question)) {
            return false;
        }
        PostMessageA(question, WM_COMMAND, IDYES, 0);
        return true;
    }
    static int SelectedRow() {
        return static_cast<int>(
            SendMessageA(Grid(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    static std::string Cell(int row, int column) {
        return tk::CellText(TableControl(TableRole::TableGrid), row, column);
    }
    // A message that names a cell, its row and column put in.
    static std::string WithCell(const std::string& message, const std::string& row,
                                const std::string& column) {
        std::string text;
        for (std::size_t at = 0; at < message.size();) {
            if (message.compare(at, 5, "{row}") == 0) {
                text += row;
                at += 5;
            } else if (message.compare(at, 8, "{column}") == 0) {
                text += column;
                at += 8;
            } else {
                text += message[at++];
            }
        }
        return text;
    }
    static std::wstring ClipboardText() {
        std::wstring text;
        if (OpenClipboard(nullptr)) {
            if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                text = static_cast<const wchar_t*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    }
    static void PutOnClipboard(const std::wstring& text) { ::PutOnClipboard(Table(), text); }
};

TEST_F(GridOnWin32, KeysClipboardUndoAndTheMenu) {
    std::vector<std::string> items;
    std::vector<bool> grayed;
    Script script(InGenresTable({
        [&] {
            ClickCell(2, 1);
            return true;
        },
        [&] { return SelectedRow() == 2 && GetFocus() == Grid(); },
        [&] {
            Key(Grid(), VK_DOWN);
            Key(Grid(), VK_RIGHT);
            Key(Grid(), VK_F2);  // row 3, column 2: "5"
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            EXPECT_EQ(SelectedRow(), 3);
            DWORD start = 0, end = 0;
            SendMessageA(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(start, 1u);  // the caret at the end, nothing selected
            EXPECT_EQ(end, 1u);
            PostMessageA(Editor(), WM_CHAR, '7', 0);
            Key(Editor(), VK_TAB);  // commits, and column 3 becomes current
            return true;
        },
        [&] { return !IsWindowVisible(Editor()) && GetFocus() == Grid(); },
        [&] {
            EXPECT_EQ(Cell(3, 2), "57");
            PostMessageA(Grid(), WM_CHAR, 'x', 0);  // typing replaces the text
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            EXPECT_EQ(tk::Text(TableControl(TableRole::CellEditor)), "x");
            Key(Editor(), VK_RETURN);
            return true;
        },
        [&] { return !IsWindowVisible(Editor()) && SelectedRow() == 4; },
        [&] {
            EXPECT_EQ(Cell(3, 3), "x");
            // A block of row 3, columns 2 and 3, copied as Unicode text.
            Hold({VK_SHIFT}, true);
            Key(Grid(), VK_UP);
            Key(Grid(), VK_LEFT);
            return true;
        },
        [&] { return SelectedRow() == -1; },  // a block: no whole row selected
        [&] {
            // The block's cells are drawn in the system's highlight, the
            // cells beside them in the same rows are not.
            EXPECT_EQ(Drawn(3, 2), GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_EQ(Drawn(4, 3), GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_NE(Drawn(3, 1), GetSysColor(COLOR_HIGHLIGHT));
            Hold({VK_SHIFT}, false);
            Hold({VK_CONTROL}, true);
            Key(Grid(), 'C');
            return true;
        },
        // Rows 3 and 4 (Enter moved on to row 4), columns 2 and 3.
        [&] { return ClipboardText() == L"57\tx\r\n5\t1980\r\n"; },
        [&] {
            // Pasted from another program as Unicode, "动作" included.
            Hold({VK_CONTROL}, false);
            PutOnClipboard(L"\u52A8\u4F5C\t2\r\n3\t4\r\n");
            ClickCell(0, 1);
            return true;
        },
        [&] { return SelectedRow() == 0; },
        [&] {
            Hold({VK_CONTROL}, true);
            Key(Grid(), 'V');
            return true;
        },
        [&] { return Cell(1, 2) == "4"; },
        [&] {
            EXPECT_EQ(Cell(0, 1), "\xB6\xAF\xD7\xF7");  // in the code page
            EXPECT_EQ(Cell(0, 2), "2");
            EXPECT_EQ(Cell(1, 1), "3");
            Key(Grid(), 'Z');  // the paste goes in one step
            return true;
        },
        [&] { return Cell(0, 1) == "0"; },
        [&] {
            EXPECT_EQ(Cell(1, 2), "5");
            Hold({VK_CONTROL}, false);
            // The context menu from a right-click, Redo chosen with the keys.
            RightClickCell(0, 1);
            return true;
        },
        [&] {
            const HWND menu = FindWindowA("#32768", nullptr);
            if (menu == nullptr || !IsWindowVisible(menu)) {
                return false;
            }
            const auto hmenu = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
            for (int i = 0; i < GetMenuItemCount(hmenu); ++i) {
                wchar_t text[64] = L"";
                GetMenuStringW(hmenu, static_cast<UINT>(i), text, static_cast<int>(std::size(text)),
                               MF_BYPOSITION);
                items.push_back(platform::ProgramText(text));
                grayed.push_back(GetMenuState(hmenu, static_cast<UINT>(i), MF_BYPOSITION) &
                                 MF_GRAYED);
            }
            for (int down = 0; down < 5; ++down) {
                Key(menu, VK_DOWN);
            }
            Key(menu, VK_RETURN);
            return true;
        },
        [&] { return Cell(0, 1) == "\xB6\xAF\xD7\xF7"; },
        [&] {
            EXPECT_EQ(Cell(1, 2), "4");
            Key(Grid(), VK_DELETE);  // the block the paste selected
            return true;
        },
        [&] { return Cell(0, 1).empty(); },
        [&] {
            // What the system sends for the menu key or Shift+F10.
            PostMessageA(Grid(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Grid()), -1);
            return true;
        },
        [&] {
            const HWND menu = FindWindowA("#32768", nullptr);
            if (menu == nullptr || !IsWindowVisible(menu)) {
                return false;
            }
            // At the current cell, the block's first one.
            POINT centre = CellCentre(0, 1);
            ClientToScreen(Grid(), &centre);
            RECT place{};
            GetWindowRect(menu, &place);
            EXPECT_EQ(place.left, centre.x);
            EXPECT_EQ(place.top, centre.y);
            Key(menu, VK_ESCAPE);
            return true;
        },
        [&] {
            const HWND menu = FindWindowA("#32768", nullptr);
            return menu == nullptr || !IsWindowVisible(menu);
        },
        [&] {
            EXPECT_EQ(Cell(1, 2), "");
            // A Chinese character typed on the grid, as the system hands it
            // to a Unicode window whatever its code page, becomes its GBK bytes.
            ClickCell(5, 0);
            PostMessageW(Grid(), WM_CHAR, 0x52A8, 0);  // 动
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            EXPECT_EQ(tk::Text(TableControl(TableRole::CellEditor)), "\xB6\xAF");
            Key(Editor(), VK_RETURN);
            return true;
        },
        [&] { return Cell(5, 0) == "\xB6\xAF"; },
        [&] {
            // Ctrl+G asks for a row number.
            Hold({VK_CONTROL}, true);
            Key(Grid(), 'G');
            return true;
        },
        [&] {
            const HWND goTo = Handle(GoToControl(GoToRole::GoToWindow));
            return goTo != nullptr && IsWindowVisible(goTo);
        },
        [&] {
            Hold({VK_CONTROL}, false);
            EXPECT_FALSE(IsWindowEnabled(Table()));
            const HWND row = Handle(GoToControl(GoToRole::RowEdit));
            EXPECT_EQ(GetFocus(), row);
            PostMessageA(row, WM_CHAR, '3', 0);
            Key(row, VK_RETURN);
            return true;
        },
        [&] { return Handle(GoToControl(GoToRole::GoToWindow)) == nullptr; },
        [&] { return SelectedRow() == 2 && GetFocus() == Grid(); },
        [&] {
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
        AnswerNoToTheClosingQuestion,
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    Hold({VK_CONTROL, VK_SHIFT}, false);
    const std::vector<std::string> expected = {ReadLanguageText("39") + "\tCtrl+C",
                                               ReadLanguageText("40") + "\tCtrl+V",
                                               ReadLanguageText("41") + "\tDelete",
                                               ReadLanguageText("42") + "\tCtrl+Z",
                                               ReadLanguageText("43") + "\tCtrl+Y",
                                               ReadLanguageText("54") + "\tCtrl++",
                                               ReadLanguageText("55"),
                                               ReadLanguageText("56"),
                                               ReadLanguageText("57") + "\tCtrl+-"};
    // The comparison's commands follow.
    ASSERT_EQ(items.size(), 19u);
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 9), expected);
    EXPECT_EQ(items[9], ReadLanguageText("61") + "\tCtrl+B");
    EXPECT_EQ(items[18], ReadLanguageText("95") + "\tCtrl+Shift+L");
    EXPECT_EQ(std::vector<bool>(grayed.begin(), grayed.begin() + 10),
              (std::vector<bool>(10, false)));
}

// A day's backup chosen in the menu Ctrl+B shows, the differing cell drawn in
// its own tint, F8 going to it, and its backup text taken back from the
// context menu, then saved.
TEST_F(GridOnWin32, ABackupDayIsChosenItsDifferenceFoundAndRestored) {
    std::string backup = "name;gameplay;gameengine;start;\r\n";
    for (int row = 0; row < 40; ++row) {
        const std::string gameplay = row == 1 ? "8" : std::to_string(row % 10);
        backup += "Genre" + std::to_string(row) + ";" + gameplay + ";5;1980;\r\n";
        if (row == 0) {
            backup += "Old;1;1;1;\r\n";
        }
    }
    const std::filesystem::path day =
        folder.At("toolsbak") / SystemPathOf(DayStamp(platform::Date{2026, 1, 2}));
    GameFolder::WriteAt(day / "genres1.txt", backup);
    std::string status;
    COLORREF differs = 0;
    Script script(InGenresTable({
        [&] {
            ClickCell(0, 0);
            Hold({VK_CONTROL}, true);
            Key(Grid(), 'B');
            return true;
        },
        [&] {
            const HWND menu = FindWindowA("#32768", nullptr);
            if (menu == nullptr || !IsWindowVisible(menu)) {
                return false;
            }
            Hold({VK_CONTROL}, false);
            // The earlier day is the last, the oldest: Down until it is lit.
            const auto hmenu = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
            const int last = GetMenuItemCount(hmenu) - 1;
            if ((GetMenuState(hmenu, static_cast<UINT>(last), MF_BYPOSITION) & MF_HILITE) == 0) {
                Key(menu, VK_DOWN);
                return false;
            }
            Key(menu, VK_RETURN);
            return true;
        },
        [&] { return IsWindowVisible(Handle(TableControl(TableRole::CompareStatus))) != 0; },
        [&] {
            status = tk::Text(TableControl(TableRole::CompareStatus));
            differs = Drawn(1, 1);
            EXPECT_EQ(Drawn(1, 2), Drawn(2, 1));
            Key(Grid(), VK_F8);
            return true;
        },
        [&] { return SelectedRow() == 1; },
        [&] {
            RightClickCell(1, 1);
            return true;
        },
        [&] {
            const HWND menu = FindWindowA("#32768", nullptr);
            if (menu == nullptr || !IsWindowVisible(menu)) {
                return false;
            }
            // Restore cells from backup, the fifteenth item.
            for (int down = 0; down < 15; ++down) {
                Key(menu, VK_DOWN);
            }
            Key(menu, VK_RETURN);
            return true;
        },
        [&] {
            if (Cell(1, 1) != "8") {
                return false;
            }
            ClickCell(3, 0);
            return true;
        },
        [&] { return SelectedRow() == 3; },
        [&] {
            // Back as the backup has it, an unsaved edit.
            EXPECT_EQ(Drawn(1, 1), tk::win32::kMarkedCell);
            PostMessageA(Handle(TableControl(TableRole::TableSaveButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return !tk::win32::RecordedMessageBoxes().empty(); },
        [&] {
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    Hold({VK_CONTROL}, false);
    EXPECT_EQ(status,
              FillMarks(ReadLanguageText("80"), {{"{day}", DayStamp(platform::Date{2026, 1, 2})},
                                                 {"{cells}", "1"},
                                                 {"{added}", "0"},
                                                 {"{missing}", "1"}}) +
                  " (Old)");
    EXPECT_EQ(differs, RGB(255, 221, 221));
    EXPECT_NE(folder.Read("data/genres1.txt").find("Genre1;8;5;1980;\r\n"), std::string::npos);
}

}  // namespace

// The find bar with typed characters and F3, the row keys with Ctrl held,
// Duplicate rows chosen in the real menu with its keys, and a double-click
// on a column title's divider fitting the column to its text.
TEST_F(GridOnWin32, FindBarRowKeysAndColumnsFittedToTheirText) {
    using namespace TableRole;
    const auto field = [] { return Handle(TableControl(FindEdit)); };
    const auto status = [] {
        return platform::ProgramText(WindowText(Handle(TableControl(FindStatus))));
    };
    const auto header = [] {
        return reinterpret_cast<HWND>(SendMessageA(Grid(), LVM_GETHEADER, 0, 0));
    };
    int fitted = 0;
    int textWidth = 0;
    Script script(InGenresTable({
        [&] {
            ClickCell(0, 0);
            return true;
        },
        [&] { return GetFocus() == Grid(); },
        [&] {
            EXPECT_FALSE(IsWindowVisible(field()));
            Hold({VK_CONTROL}, true);
            Key(Grid(), 'F');
            return true;
        },
        [&] { return IsWindowVisible(field()) && GetFocus() == field(); },
        [&] {
            Hold({VK_CONTROL}, false);
            RECT hint{}, found{};
            GetWindowRect(Handle(TableControl(HintButton)), &hint);
            GetWindowRect(Handle(TableControl(FindPreviousButton)), &found);
            EXPECT_GT(found.left, hint.right);
            EXPECT_TRUE(IsWindowVisible(Handle(TableControl(FindStatus))));
            PostMessageA(field(), WM_CHAR, '3', 0);
            PostMessageA(field(), WM_CHAR, '7', 0);
            return true;
        },
        // Found as it is typed: "Genre37", from the current cell on.
        [&] { return SelectedRow() == 37; },
        [&] {
            EXPECT_EQ(status(), "");
            // Drawn selected while the keys go to the field.
            EXPECT_EQ(Drawn(37, 1), GetSysColor(COLOR_HIGHLIGHT));
            EXPECT_NE(Drawn(38, 1), GetSysColor(COLOR_HIGHLIGHT));
            Key(field(), VK_F3);  // the only match: found again from the top
            return true;
        },
        [&] { return status() == ReadLanguageText("51"); },
        [&] {
            EXPECT_EQ(SelectedRow(), 37);
            PostMessageA(field(), WM_CHAR, 'x', 0);
            return true;
        },
        [&] { return status() == ReadLanguageText("50"); },
        [&] {
            // A click on a button of the bar leaves the keys in the field,
            // where Escape hides the bar.
            const HWND previous = Handle(TableControl(FindPreviousButton));
            PostMessageA(previous, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            PostMessageA(previous, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            return true;
        },
        [&] {
            EXPECT_EQ(GetFocus(), field());
            Key(GetFocus(), VK_ESCAPE);
            return true;
        },
        [&] { return !IsWindowVisible(field()) && GetFocus() == Grid(); },
        [&] {
            ClickCell(1, 0);
            Hold({VK_CONTROL}, true);
            Key(Grid(), VK_OEM_PLUS);
            return true;
        },
        [&] { return tk::RowCount(TableControl(TableGrid)) == 41; },
        [&] {
            EXPECT_EQ(Cell(1, 0), "");
            EXPECT_EQ(Cell(2, 0), "Genre1");
            EXPECT_EQ(SelectedRow(), 1);
            Key(Grid(), VK_SUBTRACT);  // the number pad's "-"
            return true;
        },
        [&] { return tk::RowCount(TableControl(TableGrid)) == 40; },
        [&] {
            Hold({VK_CONTROL}, false);
            EXPECT_EQ(Cell(1, 0), "Genre1");
            RightClickCell(2, 0);
            return true;
        },
        [&] {
            const HWND menu = FindWindowA("#32768", nullptr);
            if (menu == nullptr || !IsWindowVisible(menu)) {
                return false;
            }
            for (int down = 0; down < 8; ++down) {  // Duplicate rows
                Key(menu, VK_DOWN);
            }
            Key(menu, VK_RETURN);
            return true;
        },
        [&] { return tk::RowCount(TableControl(TableGrid)) == 41; },
        [&] {
            EXPECT_EQ(Cell(3, 0), "Genre2");
            EXPECT_EQ(Cell(4, 0), "Genre3");
            // A double-click on the divider right of the first title.
            RECT title{};
            SendMessageA(header(), HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&title));
            const LPARAM at = MAKELPARAM(title.right - 1, (title.top + title.bottom) / 2);
            PostMessageA(header(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageA(header(), WM_LBUTTONUP, 0, at);
            PostMessageA(header(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageA(header(), WM_LBUTTONUP, 0, at);
            return true;
        },
        [&] {
            fitted = static_cast<int>(SendMessageA(Grid(), LVM_GETCOLUMNWIDTH, 0, 0));
            return fitted != 70;
        },
        [&] {
            textWidth = static_cast<int>(
                SendMessageA(Grid(), LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>("Genre39")));
            EXPECT_EQ(SendMessageA(Grid(), LVM_GETCOLUMNWIDTH, 1, 0), 70);
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
        AnswerNoToTheClosingQuestion,
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    Hold({VK_CONTROL}, false);
    EXPECT_GE(fitted, textWidth);
    EXPECT_LE(fitted, textWidth + 30);
}

// The find field searches when its text changes, and only then: a click into
// it and Ctrl+A, which the edit box reports as changes, leave the current cell
// where it is. Shift+F3 in it goes back, Shift held as the system holds it
// while the keys go down and up.
TEST_F(GridOnWin32, TheFindFieldSearchesOnlyWhenItsTextChangesAndShiftF3GoesBack) {
    using namespace TableRole;
    // "q" only in row 10, "z" only in row 6, "nx" in rows 2, 5 and 9.
    folder.Write("data/genres1.txt",
                 "name;gameplay;gameengine;start;\r\n"
                 "Action;1;5;1980;\r\nJinx;2;5;1980;\r\nRole;3;5;1980;\r\nMusic;4;5;1980;\r\n"
                 "Lynx;5;5;1980;\r\nPuzzle;6;5;1980;\r\nSports;7;5;1980;\r\nRacing;8;5;1980;\r\n"
                 "Sphinx;9;5;1980;\r\nAqua;1;5;1980;\r\nCard;2;5;1980;\r\n");
    const auto field = [] { return Handle(TableControl(FindEdit)); };
    const auto status = [] {
        return platform::ProgramText(WindowText(Handle(TableControl(FindStatus))));
    };
    const auto selection = [&] {
        DWORD start = 0, end = 0;
        SendMessageA(field(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return std::pair{start, end};
    };
    const auto openFindBar = [&] {
        Hold({VK_CONTROL}, true);
        Key(Grid(), 'F');
        return true;
    };
    const auto findBarOpen = [&] {
        if (!IsWindowVisible(field()) || GetFocus() != field()) {
            return false;
        }
        Hold({VK_CONTROL}, false);
        return true;
    };
    const auto closeFindBar = [&] {
        Key(field(), VK_ESCAPE);
        return true;
    };
    const auto findBarClosed = [&] { return !IsWindowVisible(field()) && GetFocus() == Grid(); };
    const auto clickRow = [&](int row) {
        return [&, row] {
            ClickCell(row, 0);
            return true;
        };
    };
    const auto onRow = [&](int row) { return [&, row] { return SelectedRow() == row; }; };
    Script script(InGenresTable({
        clickRow(0),
        [&] { return SelectedRow() == 0 && GetFocus() == Grid(); },
        openFindBar,
        findBarOpen,
        [&] {
            PostMessageA(field(), WM_CHAR, 'q', 0);
            return true;
        },
        onRow(9),
        closeFindBar,
        findBarClosed,
        clickRow(0),
        onRow(0),
        openFindBar,
        findBarOpen,
        [&] {
            // The field's "q" comes back selected; a click puts the caret
            // before it, then Ctrl+A selects it again.
            EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 1}));
            PostMessageA(field(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
            PostMessageA(field(), WM_LBUTTONUP, 0, MAKELPARAM(2, 5));
            return true;
        },
        [&] {
            return selection() == std::pair<DWORD, DWORD>{0, 0};
        },
        [&] {
            EXPECT_EQ(SelectedRow(), 0);
            Hold({VK_CONTROL}, true);
            Key(field(), 'A');
            return true;
        },
        [&] {
            return selection() == std::pair<DWORD, DWORD>{0, 1};
        },
        [&] {
            Hold({VK_CONTROL}, false);
            EXPECT_EQ(SelectedRow(), 0);
            EXPECT_EQ(status(), "");
            // A text that does change still searches.
            PostMessageA(field(), WM_CHAR, 'z', 0);
            return true;
        },
        onRow(5),
        closeFindBar,
        findBarClosed,
        clickRow(8),
        onRow(8),
        openFindBar,
        findBarOpen,
        [&] {
            PostMessageA(field(), WM_CHAR, 'n', 0);
            PostMessageA(field(), WM_CHAR, 'x', 0);
            return true;
        },
        [&] { return tk::Text(TableControl(FindEdit)) == "nx"; },
        [&] {
            EXPECT_EQ(SelectedRow(), 8);  // found in the current cell itself
            Hold({VK_SHIFT}, true);
            PostMessageA(field(), WM_KEYDOWN, VK_SHIFT, 0x002A0001);
            PostMessageA(field(), WM_KEYDOWN, VK_F3, 0x003D0001);
            return true;
        },
        [&] { return SelectedRow() != 8; },
        [&] {
            EXPECT_EQ(SelectedRow(), 4);
            EXPECT_EQ(status(), "");
            // Shift let go before F3: the search went back as F3 went down.
            Hold({VK_SHIFT}, false);
            SendMessageA(field(), WM_KEYUP, VK_SHIFT, 0xC02A0001);
            SendMessageA(field(), WM_KEYUP, VK_F3, 0xC03D0001);
            EXPECT_EQ(SelectedRow(), 4);
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    Hold({VK_CONTROL, VK_SHIFT}, false);
}

// A key pressed on a push button runs the window's shortcut for it, and the
// button goes on taking its own keys: right after a click on the save button,
// Ctrl+Z on it undoes the edit and Ctrl+Y redoes it; Space still clicks it.
TEST_F(GridOnWin32, AButtonRunsTheWindowsShortcutsAndStillTakesItsOwnKeys) {
    using namespace TableRole;
    const auto save = [] { return Handle(TableControl(TableSaveButton)); };
    std::size_t shown = 0;
    Script script(InGenresTable({
        [&] {
            ClickCell(3, 2);
            return true;
        },
        [&] { return SelectedRow() == 3 && GetFocus() == Grid(); },
        [&] {
            PostMessageA(Grid(), WM_CHAR, '4', 0);
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            PostMessageA(Editor(), WM_CHAR, '2', 0);
            Key(Editor(), VK_RETURN);
            return true;
        },
        [&] { return Cell(3, 2) == "42"; },
        [&] {
            shown = tk::win32::RecordedMessageBoxes().size();
            PostMessageA(save(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            PostMessageA(save(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            return true;
        },
        [&] { return tk::win32::RecordedMessageBoxes().size() > shown; },
        [&] {
            EXPECT_EQ(GetFocus(), save());
            Hold({VK_CONTROL}, true);
            Key(save(), 'Z');
            return true;
        },
        [&] { return Cell(3, 2) == "5"; },
        [&] {
            EXPECT_EQ(GetFocus(), save());
            Key(save(), 'Y');
            return true;
        },
        [&] { return Cell(3, 2) == "42"; },
        [&] {
            Hold({VK_CONTROL}, false);
            EXPECT_EQ(GetFocus(), save());
            shown = tk::win32::RecordedMessageBoxes().size();
            Key(save(), VK_SPACE);
            return true;
        },
        [&] { return tk::win32::RecordedMessageBoxes().size() > shown; },
        [&] {
            EXPECT_EQ(tk::win32::RecordedMessageBoxes().back().text, ReadLanguageText("4"));
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    Hold({VK_CONTROL}, false);
    EXPECT_NE(folder.Read("data/genres1.txt").find("\r\nGenre3;3;42;1980;\r\n"), std::string::npos);
}

namespace {

// A genres table of rows of 36 columns: "r<row>" and numbers, the last
// number of each of the first wide rows followed by 40,000 more digits.
std::string TableOfRows(int rows, int wideRows = 0) {
    std::string table = "name";
    table.reserve(static_cast<std::size_t>(rows) * 110 +
                  static_cast<std::size_t>(wideRows) * 40'000 + 256);
    for (int column = 1; column < 36; ++column) {
        table += ";k" + std::to_string(column);
    }
    table += ";\r\n";
    char field[16];
    for (int row = 0; row < rows; ++row) {
        table += 'r';
        table.append(field, std::to_chars(field, field + sizeof field, row).ptr);
        for (int column = 1; column < 36; ++column) {
            table += ';';
            table.append(field,
                         std::to_chars(field, field + sizeof field, (row + column) % 100).ptr);
        }
        if (row < wideRows) {
            table.append(40'000, '7');
        }
        table += ";\r\n";
    }
    return table;
}

}  // namespace

// A million rows open with their first screen and the keys answering; the
// end is reached by the keys, a cell there is edited and saved.
TEST_F(GridOnWin32, AMillionRowsToTheEndAndBack) {
    using namespace TableRole;
    constexpr int kLast = 999'999;
    std::string table = TableOfRows(1'000'000);
    folder.Write("data/genres1.txt", table);
    const auto current = [] { return TableWindow().currentCell; };
    const auto lastCellInView = [] {
        // Below the column titles, which lie in the client area's top.
        RECT client{};
        RECT titles{};
        GetClientRect(Grid(), &client);
        GetClientRect(reinterpret_cast<HWND>(SendMessageA(Grid(), LVM_GETHEADER, 0, 0)), &titles);
        const RECT cell = CellRect(kLast, 35);
        return cell.left >= 0 && cell.right <= client.right && cell.top >= titles.bottom &&
               cell.bottom <= client.bottom;
    };
    std::size_t shown = 0;
    Script script(InGenresTable({
        [&] {
            EXPECT_GT(tk::RowCount(TableControl(TableGrid)), 30);
            ClickCell(1, 1);
            return true;
        },
        [&] { return SelectedRow() == 1 && GetFocus() == Grid(); },
        [&] {
            Key(Grid(), VK_DOWN);
            return true;
        },
        [&] { return SelectedRow() == 2; },
        [&] {
            EXPECT_EQ(current(), (tk::Cell{2, 1}));
            Hold({VK_CONTROL}, true);
            Key(Grid(), VK_END);
            return true;
        },
        [&] { return SelectedRow() == kLast; },
        [&] {
            EXPECT_EQ(tk::RowCount(TableControl(TableGrid)), 1'000'000);
            EXPECT_EQ(SendMessageA(Grid(), LVM_GETITEMCOUNT, 0, 0), 1'000'000);
            EXPECT_EQ(current(), (tk::Cell{kLast, 35}));
            EXPECT_TRUE(lastCellInView());
            EXPECT_EQ(Cell(kLast, 0), "r999999");
            Key(Grid(), VK_HOME);
            return true;
        },
        [&] { return SelectedRow() == 0; },
        [&] {
            EXPECT_EQ(current(), (tk::Cell{0, 0}));
            EXPECT_EQ(Cell(0, 0), "r0");
            Key(Grid(), VK_END);
            return true;
        },
        [&] { return SelectedRow() == kLast; },
        [&] {
            Hold({VK_CONTROL}, false);
            PostMessageA(Grid(), WM_CHAR, 'Z', 0);
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            Key(Editor(), VK_RETURN);
            return true;
        },
        [&] { return !IsWindowVisible(Editor()); },
        [&] {
            EXPECT_EQ(Cell(kLast, 35), "Z");
            shown = tk::win32::RecordedMessageBoxes().size();
            PostMessageA(Handle(TableControl(TableSaveButton)), BM_CLICK, 0, 0);
            return true;
        },
        // A letter in a column of numbers: the save asks first, and is told
        // to go on.
        AnswerYesToTheUnfitCellsQuestion,
        [&] { return tk::win32::RecordedMessageBoxes().size() > shown; },
        [&] {
            EXPECT_EQ(tk::win32::RecordedMessageBoxes().back().text, ReadLanguageText("4"));
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    Hold({VK_CONTROL}, false);
    // The last cell, between the row's last two ";".
    const std::size_t end = table.size() - 3;
    const std::size_t begin = table.rfind(';', end - 1) + 1;
    table.replace(begin, end - begin, 1, 'Z');
    EXPECT_TRUE(folder.Read("data/genres1.txt") == table) << "the file as saved";
}

// Blocks filled with Ctrl+Enter and Ctrl+D, a letter in a column of numbers
// drawn white on red, and the name column staying at the left while the grid
// scrolls right: drawn there as it was, clicked, edited and fitted there.
TEST_F(GridOnWin32, FilledBlocksUnfitCellsAndTheFrozenNameColumn) {
    using namespace TableRole;
    std::string table = "name";
    for (int c = 1; c < 24; ++c) {
        table.append(";k").append(std::to_string(c));
    }
    table += ";\r\n";
    for (const char* name : {"Action", "Sport", "A genre with a long name"}) {
        table += name;
        for (int c = 1; c < 24; ++c) {
            table.append(";").append(std::to_string(c * 10 + static_cast<int>(table.size() % 7)));
        }
        table += ";\r\n";
    }
    folder.Write("data/genres1.txt", table);
    const auto header = [] {
        return reinterpret_cast<HWND>(SendMessageA(Grid(), LVM_GETHEADER, 0, 0));
    };
    const auto nameWidth = [] {
        return static_cast<int>(SendMessageA(Grid(), LVM_GETCOLUMNWIDTH, 0, 0));
    };
    // The pixels of the names' cells, inside their lines, as drawn now.
    const auto names = [&] {
        RedrawWindow(Grid(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        std::vector<COLORREF> pixels;
        const HDC dc = GetDC(Grid());
        for (int row = 0; row < 3; ++row) {
            const RECT cell = CellRect(row, 1);
            for (int y = cell.top + 1; y < cell.bottom - 2; ++y) {
                for (int x = 1; x < nameWidth() - 3; ++x) {
                    pixels.push_back(GetPixel(dc, x, y));
                }
            }
        }
        ReleaseDC(Grid(), dc);
        return pixels;
    };
    const auto shiftClick = [](int row, int column) {
        Hold({VK_SHIFT}, true);
        const POINT point = CellCentre(row, column);
        PostMessageA(Grid(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(point.x, point.y));
        PostMessageA(Grid(), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(point.x, point.y));
    };
    std::vector<COLORREF> before;
    std::string top, below;
    int scrolled = 0;
    int fitted = 0;
    Script script(InGenresTable({
        // "5" typed over a block of two rows and two columns, Ctrl+Enter.
        [&] {
            ClickCell(0, 1);
            return true;
        },
        [&] { return SelectedRow() == 0 && GetFocus() == Grid(); },
        [&] {
            shiftClick(1, 2);
            return true;
        },
        [&] {
            return TableWindow().currentCell == tk::Cell{1, 2};
        },
        [&] {
            Hold({VK_SHIFT}, false);
            PostMessageA(Grid(), WM_CHAR, '5', 0);
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            Hold({VK_CONTROL}, true);
            Key(Editor(), VK_RETURN);
            return true;
        },
        [&] { return !IsWindowVisible(Editor()); },
        [&] {
            for (const auto& [row, column] : {std::pair{0, 1}, {0, 2}, {1, 1}, {1, 2}}) {
                EXPECT_EQ(Cell(row, column), "5") << row << "," << column;
            }
            EXPECT_NE(Cell(2, 1), "5");
            EXPECT_EQ(GetFocus(), Grid());
            // Ctrl+D fills the top row downwards.
            Hold({VK_CONTROL}, false);
            top = Cell(0, 3);
            below = Cell(1, 3);
            ClickCell(0, 3);
            shiftClick(2, 3);
            return true;
        },
        [&] {
            return TableWindow().currentCell == tk::Cell{2, 3};
        },
        [&] {
            Hold({VK_SHIFT}, false);
            Hold({VK_CONTROL}, true);
            Key(Grid(), 'D');
            return true;
        },
        [&] { return Cell(2, 3) == top; },
        [&] {
            EXPECT_EQ(Cell(1, 3), top);
            Key(Grid(), 'Z');  // the fill undone in one step
            return true;
        },
        [&] { return Cell(1, 3) == below; },
        // A letter typed into the column of numbers: white on red.
        [&] {
            Hold({VK_CONTROL}, false);
            ClickCell(2, 1);
            PostMessageA(Grid(), WM_CHAR, 'x', 0);
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            Key(Editor(), VK_RETURN);
            return true;
        },
        [&] { return !IsWindowVisible(Editor()) && GetFocus() == Grid(); },
        [&] {
            ClickCell(0, 4);
            return true;
        },
        [&] {
            return TableWindow().currentCell == tk::Cell{0, 4};
        },
        [&] {
            EXPECT_EQ(Drawn(2, 1), RGB(200, 30, 30));
            EXPECT_EQ(Drawn(1, 1), tk::win32::kMarkedCell);
            // End goes to the last column: the grid scrolls right, and the
            // names are drawn where they were, as they were.
            EXPECT_EQ(GetScrollPos(Grid(), SB_HORZ), 0);
            before = names();
            Key(Grid(), VK_END);
            return true;
        },
        [&] {
            return TableWindow().currentCell == tk::Cell{0, 23};
        },
        [&] {
            scrolled = GetScrollPos(Grid(), SB_HORZ);
            EXPECT_GT(scrolled, nameWidth());
            EXPECT_GE(CellRect(0, 23).left, nameWidth());
            EXPECT_EQ(names(), before);
            // A double-click on a name there edits it in place.
            const LPARAM name = MAKELPARAM(nameWidth() / 2, CellCentre(1, 1).y);
            PostMessageA(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, name);
            PostMessageA(Grid(), WM_LBUTTONUP, 0, name);
            PostMessageA(Grid(), WM_LBUTTONDBLCLK, MK_LBUTTON, name);
            PostMessageA(Grid(), WM_LBUTTONUP, 0, name);
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            EXPECT_EQ(TableWindow().currentCell, (tk::Cell{1, 0}));
            RECT editor{};
            GetWindowRect(Editor(), &editor);
            POINT edge{0, CellCentre(1, 1).y};
            ClientToScreen(Grid(), &edge);
            EXPECT_NEAR(editor.left, edge.x, 3);
            EXPECT_NEAR((editor.top + editor.bottom) / 2, edge.y, 3);
            SendMessageA(Editor(), EM_SETSEL, 0, -1);
            for (const char c : std::string("Team")) {
                PostMessageA(Editor(), WM_CHAR, static_cast<unsigned char>(c), 0);
            }
            Key(Editor(), VK_RETURN);
            return true;
        },
        [&] { return Cell(1, 0) == "Team"; },
        [&] {
            EXPECT_EQ(GetScrollPos(Grid(), SB_HORZ), scrolled);
            // A double-click on the names' divider, where it is drawn.
            POINT edge{0, 0};
            MapWindowPoints(Grid(), header(), &edge, 1);
            RECT titles{};
            GetClientRect(header(), &titles);
            const LPARAM at = MAKELPARAM(edge.x + nameWidth() - 1, titles.bottom / 2);
            PostMessageA(header(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageA(header(), WM_LBUTTONUP, 0, at);
            PostMessageA(header(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageA(header(), WM_LBUTTONUP, 0, at);
            return true;
        },
        [&] {
            fitted = nameWidth();
            return fitted != 70;
        },
        [&] {
            const int text = static_cast<int>(
                SendMessageA(Grid(), LVM_GETSTRINGWIDTHA, 0,
                             reinterpret_cast<LPARAM>("A genre with a long name")));
            EXPECT_GE(fitted, text);
            EXPECT_EQ(SendMessageA(Grid(), LVM_GETCOLUMNWIDTH, 1, 0), 70);
            PostMessageA(Handle(TableControl(TableSaveButton)), BM_CLICK, 0, 0);
            return true;
        },
        AnswerYesToTheUnfitCellsQuestion,
        [&] { return !Document().HasChanges(); },
        [&] {
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    Hold({VK_CONTROL, VK_SHIFT}, false);
    const std::string saved = folder.Read("data/genres1.txt");
    EXPECT_NE(saved.find("\r\nAction;5;5;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nTeam;5;5;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nA genre with a long name;x;"), std::string::npos) << saved;
}

// A number column's title clicked up, down and back to the file's order, the
// filter bar opened by its keys and typed into, and a cell edited by the keys
// in the sorted, filtered grid: saved into its own row of the file, every
// other byte as it was.
TEST_F(GridOnWin32, SortedAndFilteredRowsEditedAndSavedIntoTheirRow) {
    using namespace TableRole;
    const std::string header = "name;gameplay;start;\r\n";
    const std::string rows = "Action;9;1976;\r\nSport;10;1980;\r\nRacing;;1990;\r\n";
    folder.Write("data/genres1.txt", header + rows + "Puzzle;100;1985;\r\nQuiz;8;2000;\r\n");
    const std::string saved = header + rows + "Puzzle;100;1977;\r\nQuiz;8;2000;\r\n";
    const auto field = [] { return Handle(TableControl(FilterEdit)); };
    const auto status = [] { return WindowText(Handle(TableControl(FilterStatus))); };
    const auto titles = [] {
        return reinterpret_cast<HWND>(SendMessageW(Grid(), LVM_GETHEADER, 0, 0));
    };
    // A cell's text as the list view shows it.
    const auto shown = [](int row, int column) {
        wchar_t text[64] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(Grid(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        return platform::ProgramText(text);
    };
    const auto names = [&] {
        std::vector<std::string> listed;
        for (int row = 0; row < SendMessageW(Grid(), LVM_GETITEMCOUNT, 0, 0); ++row) {
            listed.push_back(shown(row, 0));
        }
        return listed;
    };
    const auto mark = [] { return tk::ColumnSortMark(TableControl(TableGrid), 1); };
    // A left click in the middle of the gameplay title.
    const auto clickTitle = [&] {
        RECT title{};
        SendMessageW(titles(), HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&title));
        const LPARAM at =
            MAKELPARAM((title.left + title.right) / 2, (title.top + title.bottom) / 2);
        PostMessageW(titles(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(titles(), WM_LBUTTONUP, 0, at);
    };
    const auto filterKeys = [] {
        Hold({VK_CONTROL, VK_SHIFT}, true);
        Key(Grid(), 'L');
    };
    using Names = std::vector<std::string>;
    Script script(InGenresTable({
        [&] {
            ClickCell(0, 1);
            return true;
        },
        [&] { return SelectedRow() == 0 && GetFocus() == Grid(); },
        // Numbers as numbers, the empty cell last either way round.
        [&] {
            clickTitle();
            return true;
        },
        [&] {
            return names() == Names{"Quiz", "Action", "Sport", "Puzzle", "Racing"};
        },
        [&] {
            EXPECT_EQ(mark(), tk::SortMark::Up);
            clickTitle();
            return true;
        },
        [&] {
            return names() == Names{"Puzzle", "Sport", "Action", "Quiz", "Racing"};
        },
        [&] {
            EXPECT_EQ(mark(), tk::SortMark::Down);
            EXPECT_EQ(GetFocus(), Grid());
            EXPECT_FALSE(IsWindowVisible(field()));
            filterKeys();
            return true;
        },
        // The bar over the grid, for the current cell's column, the keys in
        // its field; rows filtered as the field's text is typed.
        [&] { return IsWindowVisible(field()) && GetFocus() == field(); },
        [&] {
            Hold({VK_CONTROL, VK_SHIFT}, false);
            const HWND column = Handle(TableControl(FilterColumn));
            EXPECT_TRUE(IsWindowVisible(column));
            EXPECT_EQ(SendMessageW(column, CB_GETCURSEL, 0, 0), 1);
            wchar_t title[64] = {};
            HDITEMW item{};
            item.mask = HDI_TEXT;
            item.pszText = title;
            item.cchTextMax = 64;
            SendMessageW(titles(), HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(WindowText(column), std::wstring(title));
            RECT bar{}, grid{};
            GetWindowRect(field(), &bar);
            GetWindowRect(Grid(), &grid);
            EXPECT_LE(bar.bottom, grid.top);
            EXPECT_EQ(status(), L"显示 5 行，共 5 行");
            for (const char c : std::string(">=9")) {
                PostMessageW(field(), WM_CHAR, static_cast<unsigned char>(c), 1);
            }
            return true;
        },
        [&] {
            return names() == Names{"Puzzle", "Sport", "Action"};
        },
        [&] {
            EXPECT_EQ(status(), L"显示 3 行，共 5 行");
            Key(field(), VK_ESCAPE);
            return true;
        },
        [&] { return GetFocus() == Grid(); },
        // The first row shown, the fourth of the file: its start typed over.
        [&] {
            EXPECT_TRUE(IsWindowVisible(field()));
            EXPECT_EQ(names(), (Names{"Puzzle", "Sport", "Action"}));
            Hold({VK_CONTROL}, true);
            Key(Grid(), VK_HOME);
            return true;
        },
        [&] {
            return TableWindow().currentCell == tk::Cell{0, 0};
        },
        [&] {
            Hold({VK_CONTROL}, false);
            Key(Grid(), VK_RIGHT);
            Key(Grid(), VK_RIGHT);
            return true;
        },
        [&] {
            return TableWindow().currentCell == tk::Cell{0, 2};
        },
        [&] {
            EXPECT_EQ(SelectedRow(), 0);
            PostMessageW(Grid(), WM_CHAR, '1', 1);
            return true;
        },
        [&] { return IsWindowVisible(Editor()); },
        [&] {
            for (const char c : std::string("977")) {
                PostMessageW(Editor(), WM_CHAR, static_cast<unsigned char>(c), 1);
            }
            Key(Editor(), VK_RETURN);
            return true;
        },
        [&] { return !IsWindowVisible(Editor()); },
        [&] {
            EXPECT_EQ(shown(0, 0), "Puzzle");
            EXPECT_EQ(shown(0, 2), "1977");
            PostMessageW(Handle(TableControl(TableSaveButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return !tk::win32::RecordedMessageBoxes().empty(); },
        // A third click: the rows the filter keeps in the file's order.
        [&] {
            EXPECT_EQ(tk::win32::RecordedMessageBoxes().back().text, ReadLanguageText("4"));
            EXPECT_EQ(folder.Read("data/genres1.txt"), saved);
            clickTitle();
            return true;
        },
        [&] {
            return names() == Names{"Action", "Sport", "Puzzle"};
        },
        [&] {
            EXPECT_EQ(mark(), tk::SortMark::None);
            EXPECT_EQ(status(), L"显示 3 行，共 5 行");
            ClickCell(1, 0);
            return true;
        },
        [&] { return GetFocus() == Grid(); },
        // The keys again on the grid: the bar goes with its filter.
        [&] {
            filterKeys();
            return true;
        },
        [&] { return !IsWindowVisible(field()); },
        [&] {
            Hold({VK_CONTROL, VK_SHIFT}, false);
            EXPECT_FALSE(IsWindowVisible(Handle(TableControl(FilterStatus))));
            EXPECT_EQ(GetFocus(), Grid());
            EXPECT_EQ(names(), (Names{"Action", "Sport", "Racing", "Puzzle", "Quiz"}));
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    Hold({VK_CONTROL, VK_SHIFT}, false);
    EXPECT_EQ(folder.Read("data/genres1.txt"), saved);
}

// The rows read while the window waits for the player are all shown once the
// reading has ended, with no key or click asking for them: the grid counts
// them, its scroll bar reaches the last, and those that came into view (the
// first wide rows fill less than a screen) are drawn.
TEST_F(GridOnWin32, RowsReadWhileIdleAreAllShown) {
    constexpr int kRows = 300'000;
    folder.Write("data/genres1.txt", TableOfRows(kRows, 8));
    // Whether the row's first cell shows text, as the grid last drew it: a
    // pixel in it other than its background.
    const auto textDrawn = [](int row) {
        UpdateWindow(Grid());
        const RECT cell = CellRect(row, 0);
        const HDC dc = GetDC(Grid());
        const COLORREF background = GetPixel(dc, cell.right - 3, (cell.top + cell.bottom) / 2);
        bool drawn = false;
        for (int y = cell.top + 2; y < cell.bottom - 2; ++y) {
            for (int x = cell.left + 2; x < cell.right - 3; ++x) {
                drawn = drawn || GetPixel(dc, x, y) != background;
            }
        }
        ReleaseDC(Grid(), dc);
        return drawn;
    };
    // The window is drawn as it opens, with the rows of the table's start,
    // before the rest is read.
    Script script(InGenresTable({
        [&] { return SendMessageA(Grid(), LVM_GETITEMCOUNT, 0, 0) == kRows; },
        [&] {
            EXPECT_TRUE(Document().ReadThrough());
            EXPECT_EQ(tk::RowCount(TableControl(TableRole::TableGrid)), kRows);
            SCROLLINFO bar{};
            bar.cbSize = sizeof bar;
            bar.fMask = SIF_RANGE;
            EXPECT_TRUE(GetScrollInfo(Grid(), SB_VERT, &bar));
            EXPECT_EQ(bar.nMax, kRows - 1);
            EXPECT_EQ(Cell(kRows - 1, 0), "r299999");
            EXPECT_TRUE(textDrawn(0));
            EXPECT_TRUE(textDrawn(12));
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
    }));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
}

// The search over all tables with real messages: Ctrl+Shift+F held in the
// thread's key state on the main window's list and on the table window's
// grid, a text typed, a result double-clicked opening its cell.
TEST_F(GridOnWin32, SearchOverAllTablesOpensADoubleClickedResult) {
    folder.Write("data/research.txt", "name;time;costs;\r\nSport;5;100;\r\nGraphics;3;50;\r\n");
    const auto search = [] { return Handle(SearchControl(tk::kWindowRole)); };
    const auto results = [] { return Handle(SearchControl(SearchRole::ResultGrid)); };
    const auto type = [](const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            PostMessageW(Handle(SearchControl(SearchRole::SearchEdit)), WM_CHAR,
                         static_cast<unsigned char>(*c), 1);
        }
    };
    const auto doubleClickResult = [&](int row) {
        RECT cell{LVIR_BOUNDS, 1, 0, 0};
        SendMessageW(results(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&cell));
        PostMessageW(results(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                     MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    };
    const auto searchKeys = [](HWND to) {
        Hold({VK_CONTROL, VK_SHIFT}, true);
        Key(to, 'F');
    };
    Script script({
        [&] { return Main() != nullptr && IsWindowVisible(Main()); },
        [&] {
            const HWND list = Handle(SettingsControl(SettingsRole::SettingList));
            SetFocus(list);
            searchKeys(list);
            return true;
        },
        [&] { return search() != nullptr && IsWindowVisible(search()); },
        [&] {
            Hold({VK_CONTROL, VK_SHIFT}, false);
            EXPECT_EQ(GetFocus(), Handle(SearchControl(SearchRole::SearchEdit)));
            EXPECT_EQ(GetWindowLongPtrW(search(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
            type("graph");
            return true;
        },
        [&] { return SendMessageW(results(), LVM_GETITEMCOUNT, 0, 0) == 1; },
        [&] {
            EXPECT_EQ(tk::CellText(SearchControl(SearchRole::ResultGrid), 0, 0),
                      "data\\research.txt");
            EXPECT_EQ(tk::CellText(SearchControl(SearchRole::ResultGrid), 0, 3), "Graphics");
            doubleClickResult(0);
            return true;
        },
        // The research table opens with the result's cell current.
        [&] { return search() == nullptr && Table() != nullptr && IsWindowVisible(Table()); },
        [&] {
            EXPECT_EQ(tk::Text(TableControl(tk::kWindowRole)), ReadLanguageText("13"));
            EXPECT_EQ(TableWindow().currentCell, (tk::Cell{1, 0}));
            EXPECT_EQ(SelectedRow(), 1);
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
        [&] { return Table() == nullptr; },
        [&] {
            PostMessageA(Handle(SettingsControl(SettingsRole::RatingButton)), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return Table() != nullptr && IsWindowVisible(Table()); },
        [&] {
            ClickCell(0, 0);
            return true;
        },
        [&] { return GetFocus() == Grid(); },
        [&] {
            searchKeys(Grid());
            return true;
        },
        [&] { return search() != nullptr && IsWindowVisible(search()); },
        [&] {
            Hold({VK_CONTROL, VK_SHIFT}, false);
            // Over the table window, which stays on top, the search does too.
            EXPECT_NE(GetWindowLongPtrW(search(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
            type("genre17");
            return true;
        },
        [&] { return SendMessageW(results(), LVM_GETITEMCOUNT, 0, 0) == 1; },
        [&] {
            doubleClickResult(0);
            return true;
        },
        // The table window already shows that table: only the cell moves.
        [&] { return search() == nullptr; },
        [&] {
            EXPECT_EQ(TableWindow().currentCell, (tk::Cell{17, 0}));
            EXPECT_EQ(SelectedRow(), 17);
            EXPECT_EQ(GetFocus(), Grid());
            PostMessageA(Table(), WM_CLOSE, 0, 0);
            return true;
        },
        [&] { return Table() == nullptr; },
        [&] {
            PostMessageA(Main(), WM_CLOSE, 0, 0);
            return true;
        },
    });
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
}
