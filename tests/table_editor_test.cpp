// The table window as a user drives it: open a table from a button, read it,
// double-click a cell, type, Enter, save, choose another file, close.
#include <filesystem>
#include <fstream>
#include <functional>

#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "table/table_file.h"
#include "table_editor/column_keys.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"
#include "tests/app_fixture.h"
#include "text/byte_text.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
namespace headless = tk::headless;

using namespace TableRole;
using SettingsRole::change;
using SettingsRole::CustomButton;
using SettingsRole::RatingButton;
using SettingsRole::ResearchButton;
using SettingsRole::TrainingButton;

tk::Control T(int role) {
    return TableControl(role);
}

std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (int c = 0; c < tk::ColumnCount(T(TableGrid)); ++c) {
        titles.push_back(tk::ColumnTitle(T(TableGrid), c));
    }
    return titles;
}

std::vector<std::vector<std::string>> Cells() {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < tk::RowCount(T(TableGrid)); ++r) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < tk::ColumnCount(T(TableGrid)); ++c) {
            row.push_back(tk::CellText(T(TableGrid), r, c));
        }
    }
    return rows;
}

// The middle of a cell in the grid's client area.
tk::Point CellPoint(int row, int column) {
    int x = 0;
    for (int c = 0; c < column; ++c) {
        x += tk::ColumnWidth(T(TableGrid), c);
    }
    return {x + 5, headless::kHeaderHeight + row * headless::kRowHeight + 5};
}

class TableEditor : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startMoney;5000\r\n");
        folder.Write("data/genres1.txt", "name;gameplay;start;\r\nAction;9;1976;\r\n");
        Start();
    }

    // Presses a table button of the main window and does what is given while
    // the table window is open; the window is closed after it.
    void InTable(int button, std::function<void()> actions) {
        headless::WhenDialogOpens(std::move(actions));
        headless::Click(Role(button));
        EXPECT_FALSE(headless::IsOpen(kTableWindow));
    }

    // Double-clicks a cell, types over its text and presses Enter.
    static void EditCell(int row, int column, const std::string& text) {
        const tk::Point point = CellPoint(row, column);
        headless::DoubleClick(T(TableGrid), point.x, point.y);
        headless::Type(text);
        headless::ReleaseKey(13);
    }

    std::size_t MessageCount() const { return Messages().size(); }
};

TEST_F(TableEditor, EachButtonOpensItsTableForTheLanguage) {
    struct Case {
        int languageItem;
        int button;
        const char* file;
        const char* titleKey;
    };
    const Case cases[] = {
        {0, RatingButton, "data/genres1.txt", "8"},
        {1, RatingButton, "data/genres1_en.txt", "8"},
        {2, RatingButton, "data/genres1_en.txt", "8"},
        {0, ResearchButton, "data/research.txt", "13"},
        {1, ResearchButton, "data/research.txt", "13"},
        {2, ResearchButton, "data/research.txt", "13"},
        {0, TrainingButton, "data/4/trainings.txt", "15"},
        {1, TrainingButton, "data/3/trainings.txt", "15"},
        {2, TrainingButton, "data/1/trainings.txt", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in language " + std::to_string(c.languageItem));
        folder.Write(c.file, std::string("name;\r\n") + c.file + ";\r\n");
        headless::Pick(Role(change), c.languageItem);
        InTable(c.button, [&] {
            EXPECT_EQ(tk::Text(T(TableEditorWindow)), ReadLanguageText(c.titleKey));
            EXPECT_EQ(Titles(), std::vector<std::string>{ReadLanguageText("name", "name")});
            EXPECT_EQ(tk::CellText(T(TableGrid), 0, 0), c.file);
            EXPECT_FALSE(tk::IsShown(T(OpenButton)));
            EXPECT_TRUE(tk::IsEnabled(T(TableSaveButton)));
            EXPECT_EQ(tk::Text(T(TableSaveButton)), ReadLanguageText("5"));
            EXPECT_EQ(tk::Text(T(HintButton)), ReadLanguageText("10"));
            // The main window takes no input meanwhile.
            headless::Pick(Role(change), (c.languageItem + 1) % 3);
            EXPECT_EQ(tk::Selection(Role(change)), c.languageItem);
            headless::Close(kSettingsWindow);
            EXPECT_TRUE(headless::IsOpen(kSettingsWindow));
        });
        EXPECT_EQ(TableWindow().tableFile, 0);
        EXPECT_EQ(TableWindow().tableMode, TableMode::Custom);
    }
    // The main window takes input again.
    headless::Pick(Role(change), 2);
    EXPECT_EQ(tk::Selection(Role(change)), 2);
}

TEST_F(TableEditor, WithoutATableFileTheOpenButtonStays) {
    for (int button : {CustomButton, ResearchButton}) {  // research.txt is missing
        InTable(button, [] {
            EXPECT_EQ(tk::Text(T(TableEditorWindow)), ReadLanguageText("20"));
            EXPECT_TRUE(tk::IsShown(T(OpenButton)));
            EXPECT_EQ(tk::Text(T(OpenButton)), ReadLanguageText("22"));
            EXPECT_FALSE(tk::IsEnabled(T(TableSaveButton)));
            EXPECT_EQ(tk::ColumnCount(T(TableGrid)), 0);
        });
        EXPECT_EQ(TableWindow().tableFile, 0);
        EXPECT_EQ(TableWindow().tableMode, TableMode::Custom);
    }
}

TEST_F(TableEditor, HintsFollowTheMode) {
    const std::pair<int, const char*> cases[] = {
        {RatingButton, "11"}, {ResearchButton, "14"}, {TrainingButton, "17"}, {CustomButton, "21"}};
    for (const auto& [button, key] : cases) {
        InTable(button, [] { headless::Click(T(HintButton)); });
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().caption, "Info:");
        EXPECT_EQ(Messages().back().kind, tk::MessageKind::SystemModalInformation);
        EXPECT_EQ(Messages().back().text, ReadLanguageText(key));
    }
}

TEST_F(TableEditor, LoadingTranslatesTitlesAndFitsRows) {
    folder.Write("data/genres1.txt", "name;foo;start\r\nA;1\r\n\r\nB;2;3;x;y\r\n;\r\n\r\n");
    InTable(RatingButton, [] {
        EXPECT_EQ(Titles(),
                  (std::vector<std::string>{KeyToTitle("name"), "foo", KeyToTitle("start")}));
        EXPECT_NE(KeyToTitle("name"), "name");
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(tk::ColumnWidth(T(TableGrid), c), 70);
        }
        EXPECT_EQ(Cells(), (std::vector<std::vector<std::string>>{
                               {"A", "1", ""}, {"B", "2", "3"}, {"", "", ""}}));
    });
    folder.Write("data/genres1.txt", "name;start;\r\n");
    InTable(RatingButton, [] {
        EXPECT_EQ(tk::ColumnCount(T(TableGrid)), 2);
        EXPECT_EQ(tk::RowCount(T(TableGrid)), 0);
    });
}

TEST_F(TableEditor, TheWindowArrangesItsGridAndButtons) {
    InTable(RatingButton, [] {
        EXPECT_EQ(tk::Place(T(TableEditorWindow)),
                  (tk::Rect{(headless::kScreenWidth - 756) / 2, (headless::kScreenHeight - 486) / 2,
                            756, 486}));
        const auto places = [] {
            return std::vector<tk::Rect>{tk::Place(T(TableGrid)), tk::Place(T(OpenButton)),
                                         tk::Place(T(TableSaveButton)), tk::Place(T(HintButton))};
        };
        const std::vector<tk::Rect> restored = {
            {8, 8, 741, 386}, {28, 406, 136, 32}, {228, 406, 80, 32}, {328, 406, 80, 32}};
        EXPECT_EQ(places(), restored);
        EXPECT_EQ(tk::Place(T(CellEditor)), (tk::Rect{8, 8, 97, 20}));

        headless::Maximise(kTableWindow);
        const int w = headless::kScreenWidth, h = headless::kScreenHeight;
        EXPECT_EQ(places(), (std::vector<tk::Rect>{{8, 8, w - 15, h - 100},
                                                   {28, h - 80, 136, 32},
                                                   {228, h - 80, 80, 32},
                                                   {328, h - 80, 80, 32}}));
        EXPECT_EQ(tk::ColumnWidth(T(TableGrid), 0), 70);
        headless::Restore(kTableWindow);
        EXPECT_EQ(places(), restored);
    });
}

TEST_F(TableEditor, TheCellEditorLiesOverTheDoubleClickedCell) {
    folder.Write("data/genres1.txt",
                 "name;gameplay;start;\r\nAction;9;1976;\r\nRacing;8;1980;\r\n");
    InTable(RatingButton, [] {
        const tk::Rect grid = tk::Place(T(TableGrid));
        const tk::Control editor = T(CellEditor);
        for (const auto& [row, column] : {std::pair{0, 0}, std::pair{1, 2}}) {
            SCOPED_TRACE(column);
            const tk::Point point = CellPoint(row, column);
            headless::DoubleClick(T(TableGrid), point.x, point.y);
            const tk::Point rowAt = tk::RowPosition(T(TableGrid), row);
            EXPECT_EQ(tk::Place(editor), (tk::Rect{grid.left + rowAt.x + 70 * column,
                                                   grid.top + rowAt.y + 1, 70, 20}));
            EXPECT_TRUE(tk::IsShown(editor));
            EXPECT_EQ(tk::Text(editor), tk::CellText(T(TableGrid), row, column));
            EXPECT_TRUE(headless::IsAllTextSelected(editor));
            EXPECT_TRUE(headless::IsDrawingSuspended(T(TableGrid)));
            EXPECT_EQ(TableWindow().editedCell.row, row);
            EXPECT_EQ(TableWindow().editedCell.column, column);
        }
        // Enter writes the text as it stands, blanks included; focus loss does too.
        headless::Type(" 1981 ");
        headless::ReleaseKey(13);
        EXPECT_EQ(tk::CellText(T(TableGrid), 1, 2), " 1981 ");
        EXPECT_FALSE(tk::IsShown(editor));
        EXPECT_FALSE(headless::IsDrawingSuspended(T(TableGrid)));

        const tk::Point first = CellPoint(0, 1);
        headless::DoubleClick(T(TableGrid), first.x, first.y);
        headless::Type("7;\r\n");  // ";" and line breaks cannot enter a cell
        EXPECT_EQ(tk::Text(editor), "7");
        const tk::Point second = CellPoint(1, 0);
        headless::DoubleClick(T(TableGrid), second.x, second.y);  // takes the focus first
        EXPECT_EQ(tk::CellText(T(TableGrid), 0, 1), "7");
        headless::Type("");
        headless::Focus(T(HintButton));
        EXPECT_EQ(tk::CellText(T(TableGrid), 1, 0), "");

        // Below the last row: nothing to edit.
        headless::DoubleClick(T(TableGrid), 5, headless::kHeaderHeight + 5 * headless::kRowHeight);
        EXPECT_EQ(TableWindow().editedCell.row, -1);
        EXPECT_FALSE(tk::IsShown(editor));
    });
}

TEST_F(TableEditor, SavingWritesKeysAndRowsOverTheFileAndEndsItThere) {
    folder.Write("data/genres1.txt",
                 "name;start;end;\r\nA;1976;;\r\nB;;2000;\r\nC;1;2;\r\n"
                 "a long last row that the saved table no longer reaches;\r\n");
    InTable(RatingButton, [&] {
        EditCell(3, 0, "D");
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(folder.Read("data/genres1.txt"),
                  "name;start;end;\r\nA;1976;;\r\nB;;2000;\r\nC;1;2;\r\nD;;;\r\n");
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().caption, "Info:");
        EXPECT_EQ(Messages().back().kind, tk::MessageKind::SystemModalInformation);
        EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));

        // A second save in the same window writes again, with the cell still
        // being edited: the click takes the focus from the editor first.
        const tk::Point cell = CellPoint(0, 1);
        headless::DoubleClick(T(TableGrid), cell.x, cell.y);
        headless::Type("1977");
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(folder.Read("data/genres1.txt"),
                  "name;start;end;\r\nA;1977;;\r\nB;;2000;\r\nC;1;2;\r\nD;;;\r\n");
    });
    EXPECT_FALSE(folder.Exists("Brask Plus/genres1.txt")) << "a button's table is not published";
}

TEST_F(TableEditor, OpeningAndSavingLosesNothing) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"fields beyond the header", "a;b;\r\n1;2;3;4;\r\n5;\r\n", "a;b;\r\n1;2;3;4;\r\n5;\r\n"},
        {"zero and 0x1A bytes", std::string("a;\r\nx\0y;\x1A;\r\nz;\r\n", 16),
         std::string("a;\r\nx\0y;\x1A;\r\nz;\r\n", 16)},
        {"a header without fields", "\r\nA;B\r\nC\r\n", "\r\nA;B\r\nC\r\n"},
        {"LF line ends and no final ;", "a;b\nc;d\n", "a;b\nc;d\n"},
        {"a header key ending in a lone first byte", "name\xB0\r\nA;\r\n", "name\xB0\r\nA;\r\n"},
        {"UTF-8 text", "name;\r\n\xE4\xB8\xAD\r\n", "name;\r\n\xE4\xB8\xAD\r\n"},
        {"GBK text", "name;\r\n\xB6\xAF\xD7\xF7;\r\n", "name;\r\n\xB6\xAF\xD7\xF7;\r\n"},
        {"an empty file", "", ""},
        {"a line end alone", "\r\n", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("data/genres1.txt", c.before);
        InTable(RatingButton, [] { headless::Click(T(TableSaveButton)); });
        EXPECT_EQ(folder.Read("data/genres1.txt"), c.after);
    }
}

// Titles are for display: every header key is written back as it was read,
// even where titles would translate back to another key.
TEST_F(TableEditor, HeaderKeysAreSavedAsTheyWereRead) {
    folder.Write("language.ini",
                 "[Chinese Simplified]\r\nname=topic\r\ntopic=Thema\r\ngenre1=Genre\r\n"
                 "genre2=Genre\r\n");
    const std::string table = "name;topic;genre1;genre2;Genre;Name;\r\nA;B;1;2;3;4;\r\n";
    folder.Write("data/genres1.txt", table);
    InTable(RatingButton, [] {
        EXPECT_EQ(Titles(),
                  (std::vector<std::string>{"Thema", "Thema", "Genre", "Genre", "Genre", "Name"}));
        headless::Click(T(TableSaveButton));
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), table);
}

TEST_F(TableEditor, ATableThatCannotBeWrittenOrReadWholeIsNotSaved) {
    const std::string table = "name;start;\r\nA;1976;\r\n";
    folder.Write("data/genres1.txt", table);
    InTable(RatingButton, [&] {
        platform::FailNextCall(platform::FileCall::Write);
        headless::Click(T(TableSaveButton));
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().kind, tk::MessageKind::Warning);
        EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("26"),
                                 folder.ProgramFolder() + "\\data\\genres1.txt"));
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), table);

    platform::FailNextCall(platform::FileCall::Read);  // reading stops at once
    InTable(RatingButton, [&] {
        EXPECT_EQ(tk::ColumnCount(T(TableGrid)), 0);
        headless::Click(T(TableSaveButton));
        EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("26"),
                                 folder.ProgramFolder() + "\\data\\genres1.txt"));
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), table);
}

TEST_F(TableEditor, ASaveGoesToThePathTheWindowShows) {
    // What another program does meanwhile; false where the system does not
    // let it (Windows keeps a file open in the window from being deleted).
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> meanwhile;
    };
    const Case cases[] = {
        {"deleted",
         [](const fs::path& table) {
             std::error_code error;
             return fs::remove(table, error);
         }},
        {"moved away, another file in its place",
         [](const fs::path& table) {
             std::error_code error;
             fs::rename(table, table.parent_path() / "moved.txt", error);
             std::ofstream(table, std::ios::binary) << "other;\r\n";
             return !error;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("data/genres1.txt", "name;start;\r\nA;1976;\r\n");
        InTable(RatingButton, [&] {
            if (!c.meanwhile(folder.At("data/genres1.txt"))) {
                return;
            }
            EditCell(0, 1, "1980");
            headless::Click(T(TableSaveButton));
            EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
            EXPECT_EQ(folder.Read("data/genres1.txt"), "name;start;\r\nA;1980;\r\n");
            // And again: the window holds the file that is now there.
            EditCell(0, 1, "1990");
            headless::Click(T(TableSaveButton));
            EXPECT_EQ(folder.Read("data/genres1.txt"), "name;start;\r\nA;1990;\r\n");
        });
    }
    if (folder.Exists("data/moved.txt")) {
        EXPECT_EQ(folder.Read("data/moved.txt"), "name;start;\r\nA;1976;\r\n");
    }
}

TEST_F(TableEditor, AFullDiskLeavesTheOldTableWhole) {
    SmallDataDisk disk(folder);
    if (!disk.Available()) {
        GTEST_SKIP() << "no file system of the test's own here (Linux, as root)";
    }
    const std::string table = "name;start;\r\nA;1976;\r\n";
    folder.Write("data/genres1.txt", table);
    InTable(RatingButton, [&] {
        // A save that makes the file longer than the disk has room for.
        EditCell(0, 0, std::string(80000, 'x'));
        disk.Fill();
        headless::Click(T(TableSaveButton));
        EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("26"),
                                 folder.ProgramFolder() + "\\data\\genres1.txt"));
        EXPECT_EQ(folder.Read("data/genres1.txt"), table);
        disk.Empty();
        EditCell(0, 0, "B");
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;start;\r\nB;1976;\r\n");
}

// A field whose last byte starts a two-byte character would take the ";"
// written after it: the save of its changed row refuses and names the cell,
// and the player can mend it and save again. (A row never changed is written
// as read, and reads back the same.)
TEST_F(TableEditor, ACellEndingInACutCharacterIsNamedAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::string table;
        int row, column;   // as the warning names them
        int mendRow = -1;  // the grid's row and column to mend, if any
        int mendColumn = -1;
        std::string saved;
    };
    const Case cases[] = {
        {"a lone first byte at the end of the file", "name;start;\r\nA;\xB0", 1, 2, 0, 1,
         "name;start;\r\nX;m;"},
        {"a first byte that took the line's CR", "name;start;\r\nA;\xB0\r\nB;2;\r\n", 1, 2, 0, 1,
         "name;start;\r\nX;m;\r\nB;2;\r\n"},
        {"in a field beyond the header", "name;\r\nA;x\xB0", 1, 2, -1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("data/genres1.txt", c.table);
        InTable(RatingButton, [&] {
            EditCell(0, 0, "X");  // the row is changed
            headless::Click(T(TableSaveButton));
            ASSERT_FALSE(Messages().empty());
            EXPECT_EQ(Messages().back().kind, tk::MessageKind::Warning);
            std::string named = ReadLanguageText("31");
            named = ReplaceInText(named, "{row}", std::to_string(c.row), 0, kAllReplacements, true);
            named = ReplaceInText(named, "{column}", std::to_string(c.column), 0, kAllReplacements,
                                  true);
            EXPECT_EQ(Messages().back().text,
                      named + "\r\n\r\n" +
                          platform::DisplayPath(folder.ProgramFolder() + "\\data\\genres1.txt"));
            EXPECT_EQ(folder.Read("data/genres1.txt"), c.table);
            if (c.mendRow >= 0) {
                EditCell(c.mendRow, c.mendColumn, "m");
                headless::Click(T(TableSaveButton));
                EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
                EXPECT_EQ(folder.Read("data/genres1.txt"), c.saved);
            } else {
                headless::AnswerNextQuestion(tk::Answer::No);  // on closing
            }
        });
    }
}

// The window shows the table's encoding; a table is edited and saved in it,
// re-opened in another on request, and keeps out what its encoding lacks.
TEST_F(TableEditor, TheEncodingIsShownChosenAndKept) {
    const auto utf16 = [](std::u16string_view text) {
        std::string bytes;
        for (const char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    };
    const std::string korean = platform::Utf8ToAnsi("\xED\x95\x9C");  // 한
    folder.Write("data/genres1.txt", utf16(u"name;start;\r\n冒险;1976;\r\n"));
    InTable(RatingButton, [&] {
        EXPECT_EQ(tk::Text(T(EncodingButton)), "UTF-16 LE");
        EXPECT_EQ(tk::CellText(T(TableGrid), 0, 0), platform::Utf8ToAnsi("冒险"));
        EditCell(0, 1, korean + "1977");
        // Not a number in the column of years: saved anyway when asked.
        headless::AnswerNextQuestion(tk::Answer::Yes);
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(folder.Read("data/genres1.txt"), utf16(u"name;start;\r\n冒险;한1977;\r\n"));

        // Re-opened as GBK the bytes show as they are; as UTF-16 again, as text.
        headless::ChooseInNextMenu(0);
        headless::Click(T(EncodingButton));
        const std::vector<tk::MenuItem>& offered = headless::Menus().back().items;
        ASSERT_EQ(offered.size(), 5u);
        EXPECT_EQ(offered[3].text, "UTF-16 LE");
        EXPECT_FALSE(offered[3].enabled) << "the encoding it is in";
        EXPECT_EQ(tk::Text(T(EncodingButton)), "GBK");
        EXPECT_NE(tk::CellText(T(TableGrid), 0, 0), platform::Utf8ToAnsi("冒险"));
        headless::ChooseInNextMenu(3);
        headless::Click(T(EncodingButton));
        EXPECT_EQ(tk::Text(T(EncodingButton)), "UTF-16 LE");
        EXPECT_EQ(tk::CellText(T(TableGrid), 0, 1), korean + "1977");
    });

    // In a GBK table a character GBK lacks is refused as it is typed; bytes
    // that are no UTF-8 cannot be re-opened as UTF-8, and say so.
    folder.Write("data/genres1.txt", "name;start;\r\n\xB0\xA1;1976;\r\n");
    InTable(RatingButton, [&] {
        EXPECT_EQ(tk::Text(T(EncodingButton)), "GBK");
        EditCell(0, 1, korean + "7");
        EXPECT_EQ(tk::CellText(T(TableGrid), 0, 1), "7");
        headless::ChooseInNextMenu(2);
        headless::Click(T(EncodingButton));
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().text.substr(0, 12),
                  FillMarks(ReadLanguageText("60"), {{"{encoding}", "UTF-8"}}).substr(0, 12));
        EXPECT_NE(Messages().back().text.find("UTF-8"), std::string::npos);
        EXPECT_EQ(tk::Text(T(EncodingButton)), "GBK");
        EXPECT_EQ(tk::CellText(T(TableGrid), 0, 1), "7") << "the edit stays";
        headless::AnswerNextQuestion(tk::Answer::No);  // on closing
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;start;\r\n\xB0\xA1;1976;\r\n");
}

TEST_F(TableEditor, BadTablesHaveADefinedOutcome) {
    struct Case {
        const char* what;
        std::string table;
        std::string saved;         // after open and save, unedited
        const char* refusal = "";  // the MessageKey of a save refused
    };
    std::string manyColumns;
    for (int i = 0; i < 2000000; ++i) {
        manyColumns += "k;";
    }
    std::string emptyLines;
    for (int i = 0; i < 1000000; ++i) {
        emptyLines += "\r\n";
    }
    const std::string longLine = "name;" + std::string(200u << 20, 'x') + ";\r\n";
    const Case cases[] = {
        {"a 200 MB table on one line", longLine, longLine},
        {"a header of two million columns", manyColumns + "\r\nA;\r\n", manyColumns + "\r\nA;\r\n"},
        {"a million empty lines, which are no rows", "name;\r\n" + emptyLines + "A;\r\n",
         "name;\r\n" + emptyLines + "A;\r\n"},
        {"bytes that are no GBK character", "name;\r\n\x80\xFF;\xFF ;\x81\x7F;\r\n",
         "name;\r\n\x80\xFF;\xFF ;\x81\x7F;\r\n"},
        {"CR-only line ends: one line", "a;b\rc;d\r", "a;b\rc;d\r"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFname;\r\nA;\r\n",
         "\xEF\xBB\xBFname;\r\nA;\r\n"},
        {"UTF-16 with a byte-order mark", "\xFF\xFEn\0;\0\r\0\n\0A\0;\0"s,
         "\xFF\xFEn\0;\0\r\0\n\0A\0;\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("data/genres1.txt", c.table);
        InTable(RatingButton, [&] { headless::Click(T(TableSaveButton)); });
        EXPECT_EQ(folder.Read("data/genres1.txt") == c.saved, true);
        const std::string said = *c.refusal ? ReadLanguageText(c.refusal) : ReadLanguageText("4");
        EXPECT_EQ(Messages().back().text.substr(0, said.size()), said);
    }
}

TEST_F(TableEditor, TablesThatCannotBeUsedSaySo) {
    const std::string root = folder.ProgramFolder();
    // A folder where the table should be cannot be opened as one.
    fs::create_directories(folder.At("data/research.txt"));
    InTable(ResearchButton, [&] {
        ASSERT_FALSE(Messages().empty());
        EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("33"),
                                 root + "\\data\\research.txt"));
        EXPECT_TRUE(tk::IsShown(T(OpenButton)));
    });

    // A table another program holds without sharing it (Windows).
    folder.Write("data/genres1.txt", "name;\r\nA;\r\n");
    {
        LockedFile locked(folder.At("data/genres1.txt"));
        if (locked.Held()) {
            InTable(RatingButton, [&] {
                EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("33"),
                                         root + "\\data\\genres1.txt"));
                EXPECT_EQ(tk::RowCount(T(TableGrid)), 0);
            });
        }
    }

    // A read-only file is never replaced: where it can be opened, its save fails.
    folder.Write("data/genres1.txt", "name;\r\nA;\r\n");
    fs::permissions(folder.At("data/genres1.txt"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    InTable(RatingButton, [&] {
        if (TableWindow().tableFile != 0) {
            EditCell(0, 0, "B");
            headless::Click(T(TableSaveButton));
            EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("26"),
                                     root + "\\data\\genres1.txt"));
        } else {
            EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("33"),
                                     root + "\\data\\genres1.txt"));
        }
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;\r\nA;\r\n");
    fs::permissions(folder.At("data/genres1.txt"), fs::perms::owner_write, fs::perm_options::add);

    // The backup of a chosen file: a file where the day's folder should be.
    fs::remove_all(folder.At("toolsbak"));
    fs::create_directories(folder.At("toolsbak"));
    std::ofstream(folder.At("toolsbak") / SystemPathOf(DayStamp())) << "in the way";
    folder.Write("data/3/trainings.txt", "name;\r\nA;\r\n");
    InTable(CustomButton, [&] {
        headless::AnswerOpenDialog(root + "\\data\\3\\trainings.txt");
        headless::Click(T(OpenButton));
        ASSERT_FALSE(Messages().empty());
        EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("27"),
                                 root + "\\toolsbak\\" + DayStamp() + "\\3\\trainings.txt"));
        EXPECT_EQ(Cells(), (std::vector<std::vector<std::string>>{{"A"}}))
            << "it opens all the same";
    });
}

TEST_F(TableEditor, ABackupOnOpeningMakesTheDaysFolderWhenItIsMissing) {
    // A program running since before midnight: today's folder is not there yet.
    fs::remove_all(folder.At("toolsbak"));
    folder.Write("data/3/trainings.txt", "name;\r\nA;\r\n");
    InTable(CustomButton, [&] {
        headless::AnswerOpenDialog(folder.ProgramFolder() + "\\data\\3\\trainings.txt");
        headless::Click(T(OpenButton));
    });
    EXPECT_EQ(ReadBytes(folder.At("toolsbak") / SystemPathOf(DayStamp()) / "3" / "trainings.txt"),
              "name;\r\nA;\r\n");
}

TEST_F(TableEditor, ATableChosenInThePublishFolderIsNoCopyOfItself) {
    folder.Write("Brask Plus/3/trainings.txt", "name;\r\nA;\r\n");
    InTable(CustomButton, [&] {
        headless::AnswerOpenDialog(folder.ProgramFolder() + "\\Brask Plus\\3\\trainings.txt");
        headless::Click(T(OpenButton));
        for (const char* text : {"B", "C"}) {
            EditCell(0, 0, text);
            headless::Click(T(TableSaveButton));
            EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
            EXPECT_EQ(folder.Read("Brask Plus/3/trainings.txt"),
                      "name;\r\n" + std::string(text) + ";\r\n");
        }
    });
}

// Cells changed since the load or the last save are marked, and the title
// starts with "*" while there is any; a save that worked clears both.
TEST_F(TableEditor, ChangedCellsShowUntilTheyAreSaved) {
    InTable(RatingButton, [&] {
        const std::string title = ReadLanguageText("8");
        const tk::Control grid = T(TableGrid);
        EditCell(0, 1, "8");
        EXPECT_TRUE(tk::IsCellMarked(grid, 0, 1));
        EXPECT_FALSE(tk::IsCellMarked(grid, 0, 0));
        EXPECT_EQ(tk::Text(T(TableEditorWindow)), "*" + title);

        // Back to the text it had: no longer changed.
        EditCell(0, 1, "9");
        EXPECT_FALSE(tk::IsCellMarked(grid, 0, 1));
        EXPECT_EQ(tk::Text(T(TableEditorWindow)), title);
        EditCell(0, 0, "Action");  // its own text again: no change at all
        EXPECT_FALSE(tk::IsCellMarked(grid, 0, 0));

        EditCell(0, 0, "Sport");
        EditCell(0, 2, "1980");
        EXPECT_EQ(tk::Text(T(TableEditorWindow)), "*" + title);
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
        EXPECT_FALSE(tk::IsCellMarked(grid, 0, 0));
        EXPECT_FALSE(tk::IsCellMarked(grid, 0, 2));
        EXPECT_EQ(tk::Text(T(TableEditorWindow)), title);

        // What was saved is the new starting point.
        EditCell(0, 0, "Action");
        EXPECT_TRUE(tk::IsCellMarked(grid, 0, 0));

        // A save that failed keeps the marks.
        platform::FailNextCall(platform::FileCall::Write);
        headless::Click(T(TableSaveButton));
        EXPECT_TRUE(tk::IsCellMarked(grid, 0, 0));
        EXPECT_EQ(tk::Text(T(TableEditorWindow)), "*" + title);
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;gameplay;start;\r\nSport;9;1980;\r\n");
}

// Closing the window, or choosing another file, with unsaved changes asks
// first: Yes saves and goes on only if the save worked, No goes on without
// them, Cancel keeps the window as it was.
TEST_F(TableEditor, UnsavedChangesAreAskedForBeforeTheyGo) {
    const std::string table = "name;gameplay;start;\r\nAction;9;1976;\r\n";
    struct Case {
        const char* what;
        std::vector<tk::Answer> answers;
        bool saveFails;
        bool closes;
        std::string saved;
    };
    const Case cases[] = {
        {"Cancel", {tk::Answer::Cancel}, false, false, table},
        {"No", {tk::Answer::No}, false, true, table},
        {"Yes", {tk::Answer::Yes}, false, true, "name;gameplay;start;\r\nAction;8;1976;\r\n"},
        {"Yes, but the save fails", {tk::Answer::Yes}, true, false, table},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("data/genres1.txt", table);
        InTable(RatingButton, [&] {
            const std::size_t asked = headless::Questions().size();
            headless::Close(kTableWindow);  // nothing changed: no question
            EXPECT_EQ(headless::Questions().size(), asked);
            EXPECT_FALSE(headless::IsOpen(kTableWindow));
        });
        InTable(RatingButton, [&] {
            // Still in the cell editor when the close command comes.
            const tk::Point point = CellPoint(0, 1);
            headless::DoubleClick(T(TableGrid), point.x, point.y);
            headless::Type("8");
            const std::size_t asked = headless::Questions().size();
            for (const tk::Answer answer : c.answers) {
                headless::AnswerNextQuestion(answer);
            }
            if (c.saveFails) {
                platform::FailNextCall(platform::FileCall::Write);
            }
            headless::Close(kTableWindow);
            ASSERT_EQ(headless::Questions().size(), asked + 1);
            EXPECT_EQ(headless::Questions().back().text, ReadLanguageText("34"));
            EXPECT_EQ(headless::IsOpen(kTableWindow), !c.closes);
            if (!c.closes) {
                EXPECT_TRUE(tk::IsCellMarked(T(TableGrid), 0, 1));
                EXPECT_EQ(tk::CellText(T(TableGrid), 0, 1), "8");
            }
        });
        EXPECT_EQ(folder.Read("data/genres1.txt"), c.saved);
    }

    // Another file chosen with unsaved changes: Cancel keeps the table and
    // shows no open dialog.
    folder.Write("data/3/trainings.txt", "name;\r\nA;\r\n");
    InTable(CustomButton, [&] {
        headless::AnswerOpenDialog(folder.ProgramFolder() + "\\data\\3\\trainings.txt");
        headless::Click(T(OpenButton));
        EditCell(0, 0, "B");
        const std::size_t dialogs = headless::OpenDialogs().size();
        headless::AnswerNextQuestion(tk::Answer::Cancel);
        headless::Click(T(OpenButton));
        EXPECT_EQ(headless::OpenDialogs().size(), dialogs);
        EXPECT_EQ(tk::CellText(T(TableGrid), 0, 0), "B");
    });
}

// The save writes beside the table and puts the new file in its place, so a
// saved file that could not be opened again afterwards (a virus scanner
// holding it on Windows) stops no later save, and the player is told the truth.
TEST_F(TableEditor, ASavedFileThatCouldNotBeOpenedAgainStopsNoLaterSave) {
    const std::string path = folder.ProgramFolder() + "\\data\\genres1.txt";
    folder.Write("data/genres1.txt", "name;start;\r\nA;1;\r\n");
    InTable(RatingButton, [&] {
        platform::InjectFault(0, false);
        headless::Click(T(TableSaveButton));
        // Opening the saved file again is a save's last call.
        const int calls = platform::FileCallsCounted();
        const auto saveWithoutReopening = [&](const std::string& start) {
            EditCell(0, 1, start);
            const std::size_t shown = MessageCount();
            // Without an open file there is none to close first.
            platform::InjectFault(TableWindow().tableFile != 0 ? calls : calls - 1, false);
            headless::Click(T(TableSaveButton));
            platform::InjectFault(0, false);
            EXPECT_EQ(TableWindow().tableFile, 0);
            EXPECT_EQ(folder.Read("data/genres1.txt"),
                      "name;start;\r\nA;"s.append(start) + ";\r\n");
            ASSERT_EQ(MessageCount(), shown + 2);
            EXPECT_EQ(Messages()[shown].text, ReadLanguageText("4"));
            EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("58"), path));
            EXPECT_EQ(Cells(), (std::vector<std::vector<std::string>>{{"A", start}}));
            EXPECT_EQ(tk::Text(T(TableEditorWindow)), ReadLanguageText("8"));
        };
        saveWithoutReopening("2");
        saveWithoutReopening("3");  // the Save button still saves

        // And so does closing with Yes, and the window goes.
        saveWithoutReopening("4");
        EditCell(0, 1, "5");
        const std::size_t asked = headless::Questions().size();
        headless::AnswerNextQuestion(tk::Answer::Yes);
        headless::Close(kTableWindow);
        EXPECT_EQ(headless::Questions().size(), asked + 1);
        EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;start;\r\nA;5;\r\n");

    // A chosen table opened again with the dialog cancelled is read from the
    // saved file, which is then open again.
    folder.Write("data/3/trainings.txt", "name;\r\nA;\r\n");
    InTable(CustomButton, [&] {
        headless::AnswerOpenDialog(folder.ProgramFolder() + "\\data\\3\\trainings.txt");
        headless::Click(T(OpenButton));
        // The call that opens the saved file again: the first whose failure
        // leaves the table saved and no file open.
        for (int failing = 1; TableWindow().tableFile != 0; ++failing) {
            ASSERT_LT(failing, 100);
            EditCell(0, 0, std::to_string(failing));
            platform::InjectFault(failing, false);
            headless::Click(T(TableSaveButton));
            platform::InjectFault(0, false);
        }
        EXPECT_EQ(Messages().back().text.substr(0, ReadLanguageText("58").size()),
                  ReadLanguageText("58"));
        const std::vector<std::vector<std::string>> saved = Cells();
        headless::AnswerOpenDialog(std::nullopt);
        headless::Click(T(OpenButton));
        EXPECT_NE(TableWindow().tableFile, 0);
        EXPECT_EQ(Cells(), saved);
        EditCell(0, 0, "C");
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
    });
    EXPECT_EQ(folder.Read("data/3/trainings.txt"), "name;\r\nC;\r\n");
}

TEST_F(TableEditor, NoConfirmationWhenNoFileWasOpen) {
    InTable(CustomButton, [&] {
        const std::size_t shown = MessageCount();
        headless::AnswerOpenDialog(std::nullopt);
        headless::Click(T(OpenButton));
        EXPECT_TRUE(tk::IsEnabled(T(TableSaveButton)));
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(MessageCount(), shown);
    });
}

TEST_F(TableEditor, AChosenFileIsBackedUpLoadedAndPublishedOnSave) {
    const fs::path day = folder.At("toolsbak") / SystemPathOf(DayStamp());
    folder.Write("data/3/trainings.txt", "name;costs;\r\nCourse;100;\r\n");
    folder.Write("mods/Data/extra.txt", "k;\r\nv;\r\n");
    const std::string root = folder.ProgramFolder();
    InTable(CustomButton, [&] {
        headless::AnswerOpenDialog(root + "\\data\\3\\trainings.txt");
        headless::Click(T(OpenButton));
        ASSERT_EQ(headless::OpenDialogs().size(), 1u);
        EXPECT_EQ(headless::OpenDialogs()[0].filter, ReadLanguageText("24"));
        EXPECT_EQ(headless::OpenDialogs()[0].initialFolder, root);
        EXPECT_EQ(State().openedFileName, "trainings.txt");
        EXPECT_EQ(State().openedFolderName, "3");
        EXPECT_EQ(ReadBytes(day / "3" / "trainings.txt"), "name;costs;\r\nCourse;100;\r\n");
        EXPECT_EQ(Cells(), (std::vector<std::vector<std::string>>{{"Course", "100"}}));

        EditCell(0, 1, "90");
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(folder.Read("data/3/trainings.txt"), "name;costs;\r\nCourse;90;\r\n");
        EXPECT_EQ(folder.Read("Brask Plus/3/trainings.txt"), "name;costs;\r\nCourse;90;\r\n");
        EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));

        // The same file again on the same day: the first backup stays. The
        // dialog starts with the path chosen before.
        const FileNumber previous = TableWindow().tableFile;
        headless::AnswerOpenDialog(root + "\\data\\genres1.txt");
        headless::Click(T(OpenButton));
        EXPECT_EQ(headless::OpenDialogs()[1].path, root + "\\data\\3\\trainings.txt");
        char byte = 0;
        platform::SeekTo(previous, 0);
        EXPECT_LE(platform::ReadBytes(previous, &byte, 1), 0) << "the file chosen before is closed";
        EXPECT_EQ(State().openedFolderName, "data");
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(folder.Read("Brask Plus/genres1.txt"), folder.Read("data/genres1.txt"));

        headless::AnswerOpenDialog(root + "\\data\\3\\trainings.txt");
        headless::Click(T(OpenButton));
        EXPECT_EQ(ReadBytes(day / "3" / "trainings.txt"), "name;costs;\r\nCourse;100;\r\n");

        // "Data" is not "data": a folder of its own in both trees.
        headless::AnswerOpenDialog(root + "\\mods\\Data\\extra.txt");
        headless::Click(T(OpenButton));
        EXPECT_EQ(ReadBytes(day / "Data" / "extra.txt"), "k;\r\nv;\r\n");
        headless::Click(T(TableSaveButton));
        EXPECT_EQ(folder.Read("Brask Plus/Data/extra.txt"), "k;\r\nv;\r\n");

        // Cancel reloads the open file, dropping what was not saved.
        EditCell(0, 0, "changed");
        headless::AnswerOpenDialog(std::nullopt);
        headless::Click(T(OpenButton));
        EXPECT_EQ(tk::CellText(T(TableGrid), 0, 0), "v");
    });
    EXPECT_EQ(State().openedFileName, "extra.txt") << "kept after the window closes";
}

}  // namespace
