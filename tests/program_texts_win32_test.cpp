// The real program's windows in each of its languages, read back from the
// system through the wide functions and compared with texts worked out here
// on their own: from the UTF-8 source of the language file and from the sample
// game's GBK tables read as code page 936. The same whatever the system's code
// page (LC_ALL gives Wine's), since no text may pass through it.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/start_up.h"
#include "settings/setting_catalogue.h"
#include "settings_window/settings_window_layout.h"
#include "state/app_state.h"
#include "table_editor/table_window_layout.h"
#include "tests/game_folder.h"
#include "tests/win32_script.h"
#include "toolkit/win32/win32.h"

namespace {

namespace fs = std::filesystem;

// Converts bytes of a code page to UTF-16. On bytes invalid in that page the call returns 0, which
// fails the expectation and leaves an empty string.
std::wstring Wide(std::string_view bytes, UINT codePage) {
    // Empty input returns at once, since a conversion of zero bytes reports 0 as a failure.
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    // One UTF-16 unit per byte is always enough here: in UTF-8 and in code page 936 no character
    // takes more units than bytes.
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    const int length =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), size);
    EXPECT_GT(length, 0) << "not in code page " << codePage << ": " << bytes;
    // Cuts the buffer to the units actually written; for example, two GBK bytes of one character
    // give length 1.
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

std::wstring FromUtf8(std::string_view text) {
    return Wide(text, CP_UTF8);
}

std::string FileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Strips spaces and tabs at both ends: "  a b \t" gives "a b", and a text of blanks only gives an
// empty view.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The language file's source: each section's keys and values, the first line
// of a key counting, as the program's INI service reads the GBK file.
using Section = std::map<std::string, std::wstring, std::less<>>;
std::map<std::string, Section, std::less<>> LanguageSource() {
    std::map<std::string, Section, std::less<>> sections;
    Section* section = nullptr;
    std::istringstream lines(FileBytes(BRASK_LANGUAGE_SOURCE));
    for (std::string line; std::getline(lines, line);) {
        // Cuts the line at its first '\r'; a line without one is kept whole, because the min with
        // npos is the line's size.
        line.resize(std::min(line.size(), line.find('\r')));
        const std::string_view text = Trimmed(line);
        if (text.starts_with('[')) {
            // The section's name is the trimmed text between '[' and the first ']'. A name seen
            // again reuses its map entry, and every key that follows goes into it.
            section = &sections[std::string(Trimmed(text.substr(1, text.find(']') - 1)))];
        } else if (const std::size_t equals = text.find('=');
                   section != nullptr && !text.starts_with(';') && equals != text.npos) {
            // emplace never replaces an existing key, so the first line of a repeated key is the
            // one that counts; the value is decoded from the source's UTF-8.
            section->emplace(Trimmed(text.substr(0, equals)),
                             FromUtf8(Trimmed(text.substr(equals + 1))));
        }
    }
    return sections;
}

// A table of the sample game: its lines, each cut into its fields.
using Rows = std::vector<std::vector<std::wstring>>;
Rows SampleTable(const fs::path& file) {
    // The whole file is decoded from code page 936 first, and lines and fields are then cut in the
    // decoded text.
    const std::wstring text = Wide(FileBytes(file), 936);
    Rows table;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(L"\r\n", start);
        // A last line without "\r\n" runs to the end of the text. A file ending in "\r\n" gets no
        // empty row after it, because start then equals the size.
        end = end == std::wstring::npos ? text.size() : end;
        std::vector<std::wstring>& fields = table.emplace_back();
        // A ";" ends a field; the last one may end at the line's end instead.
        for (std::size_t field = start; field < end;) {
            // For example, "a;b;" gives "a" and "b" with no empty field after the last ";", while
            // "a;;b" gives "a", "", "b".
            const std::size_t separator = std::min(text.find(L';', field), end);
            fields.push_back(text.substr(field, separator - field));
            field = separator + 1;
        }
        start = end + 2;
    }
    return table;
}

struct Language {
    const char* section;
    // This is the item index the language box is moved to, and the index read back with
    // CB_GETCURSEL.
    int item;  // in the language box
    // The rating table file whose titles and cells the table window must show in this language.
    const char* genres;
};
const Language kLanguages[] = {
    {"Chinese Simplified", 0, "genres1.txt"},
    {"Chinese Traditional", 1, "genres1_en.txt"},
    {"English", 2, "genres1_en.txt"},
};

// What the system holds as a window's text.
std::wstring WindowText(HWND hwnd) {
    // Adds one unit for the terminator that GetWindowTextW writes, then cuts the string to the
    // count it copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
        const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
        // Each item's length is asked first, and the buffer is sized for it plus its terminator.
        std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
        item.resize(static_cast<std::size_t>(
            SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(item);
    }
    return items;
}

HWND Handle(tk::Control control) {
    return tk::win32::Handle(control);
}
HWND Main() {
    return Handle(SettingsControl(tk::kWindowRole));
}
HWND Table() {
    return Handle(TableControl(tk::kWindowRole));
}
HWND Grid() {
    return Handle(TableControl(TableRole::TableGrid));
}

// A message box on screen under its caption: its text is read, then it is
// answered with OK.
Script::Step ReadMessageBox(const wchar_t* caption, std::wstring& text) {
    return [caption, &text] {
        // "#32770" is the system's dialog class, which message boxes use.
        const HWND box = FindWindowW(L"#32770", caption);
        // False while no visible box has this caption, so the step is taken again until the box is
        // up.
        if (box == nullptr || !IsWindowVisible(box)) {
            return false;
        }
        wchar_t read[2048] = L"";
        // 0xFFFF is the control of the box's message.
        GetDlgItemTextW(box, 0xFFFF, read, static_cast<int>(std::size(read)));
        text = read;
        // OK is posted, not sent, so the step returns before the box goes.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    };
}

class ProgramTexts : public testing::Test {
protected:
    // Before any start of the program, which makes its own folder current.
    static void SetUpTestSuite() {
        sampleGame_ = fs::absolute(BRASK_SAMPLE_GAME);
        // Parsed once for the whole suite; every expected caption is derived from this map.
        source_ = LanguageSource();
    }

    void SetUp() override {
        UseNewInstanceMarker(folder.Root());
        folder.AddLanguageFile();
        // The sample game's tables are copied over whatever the folder held, so the grid is
        // compared with the sample files themselves.
        fs::copy(sampleGame_ / "data", folder.At("data"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override { ResetState(); }

    // A text of the language file's source; the key itself when missing, as
    // the program falls back to it for setting names and column titles.
    static std::wstring Text(const Language& language, const std::string& key) {
        // at() throws if the source has no such section, which ends the test instead of comparing
        // against nothing.
        const Section& section = source_.at(language.section);
        const auto found = section.find(key);
        // For example, a key "startMoney" missing from the section gives L"startMoney".
        return found != section.end() ? found->second : FromUtf8(key);
    }

    // The language chosen as a user does: the language box takes the
    // keyboard and its Down key goes to the next language, then the program
    // has filled the setting list again.
    static std::vector<Script::Step> Choose(const Language& language) {
        // The lambdas hold a reference to an element of kLanguages, which lives for the whole
        // program.
        return {
            [&language] {
                const HWND box = Handle(SettingsControl(SettingsRole::change));
                // Once the box is at or past the item, including item 0 at start, no key is needed
                // and the next step runs.
                if (SendMessageW(box, CB_GETCURSEL, 0, 0) >= language.item) {
                    return true;
                }
                SetFocus(box);
                PostMessageW(box, WM_KEYDOWN, VK_DOWN, 0);
                // The lParam of a key release: repeat count 1, with the previous-state and
                // transition bits set.
                PostMessageW(box, WM_KEYUP, VK_DOWN, 0xC0000001);
                // False after one Down key, so the step runs again and presses Down until the box
                // reaches the item.
                return false;
            },
            [] { return IsWindowEnabled(Handle(SettingsControl(SettingsRole::SettingList))); },
        };
    }

    // The steps are copied onto the end in their order, so the script runs them after everything
    // already appended.
    static void Append(std::vector<Script::Step>& steps, std::vector<Script::Step> more) {
        steps.insert(steps.end(), more.begin(), more.end());
    }

    // Static, so the suite's set-up fills them once before any test's program changes the current
    // folder.
    static inline fs::path sampleGame_;
    static inline std::map<std::string, Section, std::less<>> source_;
    GameFolder folder;
};

TEST_F(ProgramTexts, MainWindowInEachLanguage) {
    using namespace SettingsRole;
    std::wstring backupMessage;
    // The first step reads the box the start shows under "HELP:" before any language is chosen,
    // which is why its text is compared with key "3" of the first language.
    std::vector<Script::Step> steps = {ReadMessageBox(L"HELP:", backupMessage)};
    for (const Language& language : kLanguages) {
        Append(steps, Choose(language));
        steps.push_back([&language] {
            SCOPED_TRACE(language.section);
            // One entry for each control plus the window's own title, so the table holds one more
            // entry than the layout has controls. AboutButton reads "About" in every language, and
            // the lists and the edit box hold no text.
            const struct {
                int role;
                std::wstring text;
            } captions[] = {
                {SettingsEditorWindow,
                 Text(language, "title") + L"          Version:" + FromUtf8(BRASK_VERSION)},
                {SettingsGroup, Text(language, "1")},
                {SettingList, L""},
                {ValueEdit, L""},
                {SaveButton, Text(language, "5")},
                {AboutButton, L"About"},
                {TablesGroup, Text(language, "6")},
                {RatingButton, Text(language, "7")},
                {LanguageLabel, Text(language, "language")},
                {ResearchButton, Text(language, "12")},
                {TrainingButton, Text(language, "16")},
                {CustomButton, Text(language, "18")},
                {PublishButton, Text(language, "19")},
                {change, L"[" + FromUtf8(language.section) + L"]"},
                {INI, L""},
                {CompareButton, Text(language, "70")},
            };
            // Every control of the window is in the table.
            EXPECT_EQ(std::size(captions), SettingsWindowLayout(nullptr).controls.size() + 1);
            for (const auto& caption : captions) {
                EXPECT_EQ(WindowText(Handle(SettingsControl(caption.role))), caption.text)
                    << "role " << caption.role;
            }
            // The setting names in catalogue order, each one its key when the language lacks it.
            std::vector<std::wstring> names;
            for (const char* key : kSettingCatalogue) {
                names.push_back(Text(language, key));
            }
            EXPECT_EQ(ComboItems(Handle(SettingsControl(SettingList))), names);
            std::vector<std::wstring> languages;
            for (const Language& each : kLanguages) {
                languages.push_back(L"[" + FromUtf8(each.section) + L"]");
            }
            EXPECT_EQ(ComboItems(Handle(SettingsControl(change))), languages);
            // True, so the script moves on to the next language.
            return true;
        });
    }
    steps.push_back([] {
        // Closing the main window ends the program, so RunProgram returns.
        PostMessageW(Main(), WM_CLOSE, 0, 0);
        return true;
    });
    Script script(std::move(steps));
    // An exit code of 0, and Done showing that every step was taken.
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());
    EXPECT_EQ(backupMessage, Text(kLanguages[0], "3"));
}

// The column titles, cells, a column's tip, the grid's menu and the hint.
struct TableTexts {
    std::wstring title;
    std::vector<std::wstring> buttons;
    std::vector<std::wstring> columns;
    std::vector<std::vector<std::wstring>> rows;
    std::wstring tip;
    std::vector<std::wstring> menu;
    std::wstring hint;
};

TableTexts ReadTableWindow() {
    using namespace TableRole;
    TableTexts read;
    read.title = WindowText(Table());
    for (const int role : {TableSaveButton, HintButton, OpenButton, EncodingButton}) {
        read.buttons.push_back(WindowText(Handle(TableControl(role))));
    }
    // The column count comes from the grid's header.
    const HWND header = reinterpret_cast<HWND>(SendMessageW(Grid(), LVM_GETHEADER, 0, 0));
    const auto columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < columns; ++column) {
        wchar_t title[256] = L"";
        LVCOLUMNW asked{};
        asked.mask = LVCF_TEXT;
        asked.pszText = title;
        asked.cchTextMax = static_cast<int>(std::size(title));
        // The title is copied into a buffer of 256 wide characters.
        EXPECT_TRUE(SendMessageW(Grid(), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                                 reinterpret_cast<LPARAM>(&asked)));
        read.columns.push_back(title);
    }
    const auto rows = static_cast<int>(SendMessageW(Grid(), LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        std::vector<std::wstring>& cells = read.rows.emplace_back();
        for (int column = 0; column < columns; ++column) {
            wchar_t cell[256] = L"";
            LVITEMW asked{};
            asked.iSubItem = column;
            asked.pszText = cell;
            asked.cchTextMax = static_cast<int>(std::size(cell));
            // The result is not checked, so a cell that yields no text stays L"".
            SendMessageW(Grid(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&asked));
            cells.push_back(cell);
        }
    }
    return read;
}

TEST_F(ProgramTexts, TableWindowInEachLanguage) {
    using namespace TableRole;
    std::wstring backupMessage;
    std::vector<Script::Step> steps = {ReadMessageBox(L"HELP:", backupMessage)};
    // The steps hold references into this vector, which is sized before any step is made and never
    // grows, so the references stay valid.
    std::vector<TableTexts> read(std::size(kLanguages));
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        TableTexts& texts = read[i];
        Append(steps, Choose(kLanguages[i]));
        Append(
            steps,
            {
                [] {
                    // The posted click on the rating button opens the table window. The next step
                    // waits until the window exists and is visible.
                    PostMessageW(Handle(SettingsControl(SettingsRole::RatingButton)), BM_CLICK, 0,
                                 0);
                    return true;
                },
                [] { return Table() != nullptr && IsWindowVisible(Table()); },
                [&texts] {
                    texts = ReadTableWindow();
                    // The pointer comes to rest over the second column's title.
                    const HWND header =
                        reinterpret_cast<HWND>(SendMessageW(Grid(), LVM_GETHEADER, 0, 0));
                    RECT title{};
                    // The rectangle of header item 1, the second column. A mouse move is posted at
                    // its middle in the header's coordinates, then the real cursor is put on the
                    // same point in screen coordinates, so the header's tooltip shows.
                    SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&title));
                    POINT point{(title.left + title.right) / 2, (title.top + title.bottom) / 2};
                    PostMessageW(header, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
                    ClientToScreen(header, &point);
                    SetCursorPos(point.x, point.y);
                    return true;
                },
                [&texts] {
                    // The tooltip the table window owns.
                    for (HWND tool = nullptr; (tool = FindWindowExW(nullptr, tool, TOOLTIPS_CLASSW,
                                                                    nullptr)) != nullptr;) {
                        // Only the tooltip owned by the table window is read. The loop goes on
                        // through every top-level tooltip, so the last one it finds sets the tip.
                        if (GetWindow(tool, GW_OWNER) != Table()) {
                            continue;
                        }
                        wchar_t text[256] = L"";
                        TOOLINFOW info{};
                        // The tool is asked for by the grid window, with the header's handle as
                        // its id.
                        info.cbSize = TTTOOLINFOW_V2_SIZE;
                        info.hwnd = Grid();
                        info.uId = static_cast<UINT_PTR>(SendMessageW(Grid(), LVM_GETHEADER, 0, 0));
                        info.lpszText = text;
                        SendMessageW(tool, TTM_GETTEXTW, std::size(text),
                                     reinterpret_cast<LPARAM>(&info));
                        texts.tip = text;
                    }
                    // False until some text was read, so the step is taken again while the tip is
                    // not up yet.
                    return !texts.tip.empty();
                },
                [] {
                    // LVM_GETSUBITEMRECT reads the kind of rectangle from left and the sub-item
                    // from top: here the label of item 0, column 0. A right click at its middle
                    // opens the grid's menu.
                    RECT cell{LVIR_LABEL, 0, 0, 0};
                    SendMessageW(Grid(), LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&cell));
                    const LPARAM point =
                        MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
                    PostMessageW(Grid(), WM_RBUTTONDOWN, MK_RBUTTON, point);
                    PostMessageW(Grid(), WM_RBUTTONUP, 0, point);
                    return true;
                },
                [&texts] {
                    // "#32768" is the system's popup menu class.
                    const HWND menu = FindWindowW(L"#32768", nullptr);
                    if (menu == nullptr || !IsWindowVisible(menu)) {
                        return false;
                    }
                    // MN_GETHMENU gives the menu handle behind the window, whose items are read by
                    // position.
                    const auto items =
                        reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
                    for (int item = 0; item < GetMenuItemCount(items); ++item) {
                        wchar_t text[256] = L"";
                        GetMenuStringW(items, static_cast<UINT>(item), text,
                                       static_cast<int>(std::size(text)), MF_BYPOSITION);
                        texts.menu.push_back(text);
                    }
                    // Escape closes the menu, and the next step waits until it has gone.
                    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
                    return true;
                },
                [] {
                    const HWND menu = FindWindowW(L"#32768", nullptr);
                    return menu == nullptr || !IsWindowVisible(menu);
                },
                [] {
                    PostMessageW(Handle(TableControl(HintButton)), BM_CLICK, 0, 0);
                    return true;
                },
                ReadMessageBox(L"Info:", texts.hint),
                [] {
                    PostMessageW(Table(), WM_CLOSE, 0, 0);
                    return true;
                },
                [] { return Table() == nullptr; },
            });
    }
    steps.push_back([] {
        PostMessageW(Main(), WM_CLOSE, 0, 0);
        return true;
    });
    Script script(std::move(steps));
    EXPECT_EQ(RunProgram(folder.ProgramFile()), 0);
    EXPECT_TRUE(Script::Done());

    // The menu's items with the keys each shows.
    const struct {
        const char* key;
        std::wstring keys;
    } menu[] = {{"39", L"\tCtrl+C"},
                {"40", L"\tCtrl+V"},
                {"41", L"\tDelete"},
                {"42", L"\tCtrl+Z"},
                {"43", L"\tCtrl+Y"},
                {"54", L"\tCtrl++"},
                {"55", L""},
                {"56", L""},
                {"57", L"\tCtrl+-"},
                {"61", L"\tCtrl+B"},
                {"62", L"\tF8"},
                {"63", L"\tShift+F8"},
                {"64", L""},
                {"65", L""},
                {"66", L""},
                {"67", L""},
                {"68", L""},
                {"69", L""},
                {"95", L"\tCtrl+Shift+L"}};
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        const Language& language = kLanguages[i];
        SCOPED_TRACE(language.section);
        const TableTexts& texts = read[i];
        // The window's title is key "8". The buttons are Save, Hint and Open by keys "5", "10" and
        // "22", and the encoding button always reads "GBK".
        EXPECT_EQ(texts.title, Text(language, "8"));
        EXPECT_EQ(texts.buttons,
                  (std::vector<std::wstring>{Text(language, "5"), Text(language, "10"),
                                             Text(language, "22"), L"GBK"}));
        Rows table = SampleTable(sampleGame_ / "data" / language.genres);
        // At least the title line and two rows of data, or the checks below prove little.
        ASSERT_GT(table.size(), 2u);
        std::vector<std::wstring> titles;
        for (const std::wstring& key : table[0]) {
            // Each wide unit is narrowed as it stands, which keeps ASCII keys intact.
            std::string narrow(key.begin(), key.end());  // the keys are ASCII
            titles.push_back(Text(language, narrow));
        }
        EXPECT_EQ(texts.columns, titles);
        // The column's key, and what it holds: the sample's ratings are numbers.
        EXPECT_EQ(texts.tip, table[0][1] + L" (" + Text(language, "89") + L")");
        // With the title line gone, the rest must match the grid's cells exactly, line for line
        // and field for field.
        table.erase(table.begin());
        EXPECT_EQ(texts.rows, table);
        std::vector<std::wstring> items;
        for (const auto& item : menu) {
            // Each item is its language's text for the key, followed by the shortcut shown after a
            // tab, or by nothing when the item has none.
            items.push_back(Text(language, item.key) + item.keys);
        }
        EXPECT_EQ(texts.menu, items);
        EXPECT_EQ(texts.hint, Text(language, "11"));
    }
}

}  // namespace
