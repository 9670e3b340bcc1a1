// The table grid edited as in a spreadsheet, as a user does it: keys, clicks
// and drags on the grid, the clipboard's text, undo and redo, the context
// menu, and the bytes on disk after a save.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "localisation/language_file.h"
#include "table/cell_search.h"
#include "table/tab_text.h"
#include "table_editor/go_to_row.h"
#include "table_editor/table_window_layout.h"
#include "tests/app_fixture.h"

namespace {

namespace headless = tk::headless;
using namespace TableRole;
using SettingsRole::change;
using SettingsRole::RatingButton;
namespace key = tk::key;

// "动作" in GBK, and in UTF-8 as another program's clipboard holds it.
const std::string kAction = "\xB6\xAF\xD7\xF7";
const std::string kActionUtf8 = "\xE5\x8A\xA8\xE4\xBD\x9C";

const std::string kTable =
    "name;gameplay;start;\r\n" + kAction + ";9;1976;\r\nSport;7;1980;\r\nPuzzle;5;1990;\r\n";

tk::Control Grid() {
    return TableControl(TableGrid);
}

// The middle of a cell in the grid's client area.
tk::Point CellPoint(int row, int column) {
    int x = 0;
    for (int c = 0; c < column; ++c) {
        x += tk::ColumnWidth(Grid(), c);
    }
    return {x + 5, headless::kHeaderHeight + row * headless::kRowHeight + 5};
}

void Click(int row, int column, unsigned modifiers = 0) {
    const tk::Point point = CellPoint(row, column);
    headless::Press(Grid(), point.x, point.y, modifiers);
}

tk::Cell Current() {
    return headless::SelectedCells(Grid()).current;
}

tk::CellBlock Block() {
    return headless::SelectedCells(Grid()).block;
}

std::string Cell(int row, int column) {
    return tk::CellText(Grid(), row, column);
}

class GridEditing : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startMoney;5000\r\n");
        folder.Write("data/genres1.txt", kTable);
        folder.Write("data/genres1_en.txt", kTable);
        Start();
    }

    // Opens the genres table, does what is given in it, saves nothing unless
    // told, and closes it without saving.
    void InTable(std::function<void()> actions) {
        headless::WhenDialogOpens([&] {
            actions();
            headless::AnswerNextQuestion(tk::Answer::No);
        });
        headless::Click(Role(RatingButton));
    }

    // Clicks the save button; a table with a cell marked as holding what its
    // column does not take (a letter among numbers) is saved anyway.
    void Save() {
        const tk::Control grid = Grid();
        bool unfit = false;
        for (int row = 0; row < tk::RowCount(grid) && !unfit; ++row) {
            for (int column = 0; column < tk::ColumnCount(grid) && !unfit; ++column) {
                unfit = tk::IsCellUnfit(grid, row, column);
            }
        }
        if (unfit) {
            headless::AnswerNextQuestion(tk::Answer::Yes);
        }
        headless::Click(TableControl(TableSaveButton));
    }
};

TEST_F(GridEditing, KeysMoveTheCurrentCellAndScrollItIntoView) {
    std::string tall = "name;value;\r\n";
    for (int row = 0; row < 100; ++row) {
        const std::string number = std::to_string(row);
        tall.append("r").append(number).append(";").append(number).append(";\r\n");
    }
    folder.Write("data/genres1.txt", tall);
    InTable([&] {
        Click(1, 0);
        EXPECT_EQ(Current(), (tk::Cell{1, 0}));
        EXPECT_EQ(Block(), (tk::CellBlock{{1, 0}, {1, 0}}));
        const int page = tk::RowsPerPage(Grid());
        ASSERT_GT(page, 5);
        struct Step {
            int key;
            unsigned modifiers;
            tk::Cell expected;
        };
        const Step steps[] = {
            {key::kUp, 0, {0, 0}},
            {key::kUp, 0, {0, 0}},  // stays inside the table
            {key::kLeft, 0, {0, 0}},
            {key::kRight, 0, {0, 1}},
            {key::kRight, 0, {0, 1}},
            {key::kDown, 0, {1, 1}},
            {key::kHome, 0, {1, 0}},
            {key::kEnd, 0, {1, 1}},
            {key::kPageDown, 0, {1 + page, 1}},
            {key::kPageUp, 0, {1, 1}},
            {key::kEnd, tk::kControl, {99, 1}},
            {key::kHome, tk::kControl, {0, 0}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE("key " + std::to_string(step.key));
            headless::PressKey(step.key, step.modifiers);
            EXPECT_EQ(Current(), step.expected);
            EXPECT_EQ(Block(), (tk::CellBlock{step.expected, step.expected}));
            // Always on screen.
            const headless::ShownCells shown = headless::SelectedCells(Grid());
            EXPECT_GE(step.expected.row, shown.topRow);
            EXPECT_LT(step.expected.row, shown.topRow + page);
        }
    });
}

TEST_F(GridEditing, CtrlGGoesToTheRowNumberTyped) {
    std::string tall = "name;value;\r\n";
    for (int row = 0; row < 100; ++row) {
        tall.append(std::to_string(row)).append(";x;\r\n");
    }
    folder.Write("data/genres1.txt", tall);
    const tk::Control edit = GoToControl(GoToRole::RowEdit);
    InTable([&] {
        Click(0, 1);
        headless::WhenDialogOpens([&] {
            EXPECT_EQ(tk::Text(GoToControl(GoToRole::GoToWindow)), ReadLanguageText("44"));
            EXPECT_NE(tk::Text(GoToControl(GoToRole::RowLabel)).find("100"), std::string::npos);
            // What is no row of the table leaves the window open, the text
            // selected to be typed again.
            for (const char* typed : {"0", "101", "x1", ""}) {
                SCOPED_TRACE(typed);
                headless::Type(typed);
                headless::PressKey(key::kEnter);
                EXPECT_TRUE(headless::IsOpen(kGoToWindow));
                EXPECT_TRUE(headless::IsAllTextSelected(edit));
            }
            headless::Type("60");
            headless::PressKey(key::kEnter);
            EXPECT_FALSE(headless::IsOpen(kGoToWindow));
        });
        headless::PressKey('G', tk::kControl);
        EXPECT_EQ(Current(), (tk::Cell{59, 1}));
        const headless::ShownCells shown = headless::SelectedCells(Grid());
        EXPECT_LE(shown.topRow, 59);
        EXPECT_GT(shown.topRow + tk::RowsPerPage(Grid()), 59);
        ASSERT_TRUE(headless::FocusedControl().has_value());
        EXPECT_EQ(headless::FocusedControl()->window, kTableWindow);
        EXPECT_EQ(headless::FocusedControl()->role, TableGrid);

        // Escape goes nowhere; the OK button goes as Enter does.
        headless::WhenDialogOpens([] {
            headless::Type("5");
            headless::PressKey(key::kEscape);
        });
        headless::PressKey('G', tk::kControl);
        EXPECT_EQ(Current(), (tk::Cell{59, 1}));
        headless::WhenDialogOpens([] {
            headless::Type("5");
            headless::Click(GoToControl(GoToRole::GoButton));
        });
        headless::PressKey('G', tk::kControl);
        EXPECT_EQ(Current(), (tk::Cell{4, 1}));
    });
}

TEST_F(GridEditing, KeysAndTypingEditTheCurrentCell) {
    InTable([&] {
        const tk::Control editor = TableControl(CellEditor);
        Click(0, 1);
        // F2 keeps the text, the caret at its end.
        headless::PressKey(key::kF2);
        ASSERT_TRUE(tk::IsShown(editor));
        EXPECT_EQ(tk::Text(editor), "9");
        EXPECT_EQ(tk::Place(editor), tk::Place(editor));
        headless::Type("5");
        // Enter commits and moves down; the keyboard is back on the grid.
        headless::PressKey(key::kEnter);
        EXPECT_FALSE(tk::IsShown(editor));
        EXPECT_EQ(Cell(0, 1), "95");
        EXPECT_EQ(Current(), (tk::Cell{1, 1}));

        // Enter on the grid edits too; Tab commits and moves right.
        headless::PressKey(key::kEnter);
        ASSERT_TRUE(tk::IsShown(editor));
        EXPECT_EQ(tk::Text(editor), "7");
        headless::Type("0");
        headless::PressKey(key::kTab);
        EXPECT_FALSE(tk::IsShown(editor));
        EXPECT_EQ(Cell(1, 1), "70");
        EXPECT_EQ(Current(), (tk::Cell{1, 2}));

        // Typing replaces the text, Chinese too; Shift+Tab commits and moves left.
        headless::Type(kAction + "x");
        EXPECT_EQ(tk::Text(editor), kAction + "x");
        headless::PressKey(key::kTab, tk::kShift);
        EXPECT_EQ(Cell(1, 2), kAction + "x");
        EXPECT_EQ(Current(), (tk::Cell{1, 1}));

        // ";" cannot start an edit, as it cannot be typed into a cell.
        headless::Type(";");
        EXPECT_FALSE(tk::IsShown(editor));

        // Escape does not cancel: the edit is committed when the focus goes.
        headless::Type("3");
        headless::PressKey(key::kEscape);
        headless::Focus(TableControl(HintButton));
        EXPECT_EQ(Cell(1, 1), "3");
        Save();
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;gameplay;start;\r\n" + kAction +
                                                   ";95;1976;\r\nSport;3;" + kAction +
                                                   "x;\r\nPuzzle;5;1990;\r\n");
}

// After Enter ends a double-click edit, the hidden editor may keep the keys:
// what is typed then is seen nowhere, and never lands in the cell when the
// focus goes or Enter comes again.
TEST_F(GridEditing, KeysTypedAfterAnEditEndedChangeNoCell) {
    InTable([&] {
        const tk::Control editor = TableControl(CellEditor);
        const tk::Point cell = CellPoint(1, 1);
        headless::DoubleClick(Grid(), cell.x, cell.y);
        headless::Type("8");
        headless::ReleaseKey(key::kEnter);
        ASSERT_FALSE(tk::IsShown(editor));
        EXPECT_EQ(Cell(1, 1), "8");
        headless::Type("1");
        headless::PressKey(key::kEnter);
        EXPECT_EQ(Cell(1, 1), "8");
        headless::Type("2");
        headless::Focus(TableControl(HintButton));
        EXPECT_EQ(Cell(1, 1), "8");
        EXPECT_EQ(Cell(2, 1), "5");
        // One step to undo: the table as it was.
        headless::Focus(Grid());
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(Cell(1, 1), "7");
        EXPECT_EQ(tk::Text(TableControl(TableEditorWindow)), ReadLanguageText("8"));
        headless::PressKey('Y', tk::kControl);

        // The same after the closing question ended an edit begun by typing.
        Click(2, 1);
        headless::Type("4");
        headless::AnswerNextQuestion(tk::Answer::Cancel);
        headless::Close(kTableWindow);
        ASSERT_FALSE(tk::IsShown(editor));
        EXPECT_EQ(Cell(2, 1), "4");
        headless::Type("6");
        Click(0, 0);
        EXPECT_EQ(Cell(2, 1), "4");
        Save();
    });
    EXPECT_EQ(
        folder.Read("data/genres1.txt"),
        "name;gameplay;start;\r\n" + kAction + ";9;1976;\r\nSport;8;1980;\r\nPuzzle;4;1990;\r\n");
}

// The editor over a cell reached by the keyboard lies exactly where a
// double-click on that cell lays it.
TEST_F(GridEditing, TheKeyboardLaysTheEditorAsADoubleClickDoes) {
    InTable([&] {
        const tk::Control editor = TableControl(CellEditor);
        const tk::Point point = CellPoint(2, 2);
        headless::DoubleClick(Grid(), point.x, point.y);
        const tk::Rect byMouse = tk::Place(editor);
        headless::PressKey(key::kEnter);
        Click(0, 0);
        headless::PressKey(key::kDown);
        headless::PressKey(key::kDown);
        headless::PressKey(key::kRight);
        headless::PressKey(key::kRight);
        headless::PressKey(key::kF2);
        EXPECT_EQ(tk::Place(editor), byMouse);
    });
}

TEST_F(GridEditing, BlocksFromShiftKeysShiftClicksDragsAndCtrlA) {
    InTable([&] {
        Click(1, 1);
        headless::PressKey(key::kDown, tk::kShift);
        headless::PressKey(key::kRight, tk::kShift);
        EXPECT_EQ(Current(), (tk::Cell{2, 2}));
        EXPECT_EQ(Block(), (tk::CellBlock{{1, 1}, {2, 2}}));
        headless::PressKey(key::kUp, tk::kShift);
        headless::PressKey(key::kUp, tk::kShift);
        EXPECT_EQ(Block(), (tk::CellBlock{{0, 1}, {1, 2}}));
        // A move without Shift leaves one cell.
        headless::PressKey(key::kLeft);
        EXPECT_EQ(Block(), (tk::CellBlock{{0, 1}, {0, 1}}));

        Click(2, 0, tk::kShift);
        EXPECT_EQ(Block(), (tk::CellBlock{{0, 0}, {2, 1}}));

        Click(0, 2);
        const tk::Point over = CellPoint(1, 0);
        headless::Drag(Grid(), over.x, over.y);
        EXPECT_EQ(Block(), (tk::CellBlock{{0, 0}, {1, 2}}));
        // Below the last row, the drag reaches the last row.
        headless::Drag(Grid(), over.x, 300);
        EXPECT_EQ(Block(), (tk::CellBlock{{0, 0}, {2, 2}}));

        Click(1, 1);
        headless::PressKey('A', tk::kControl);
        EXPECT_EQ(Block(), (tk::CellBlock{{0, 0}, {2, 2}}));
    });
}

TEST_F(GridEditing, CopyPutsTheBlockAsTabSeparatedUnicode) {
    folder.Write("data/genres1.txt",
                 "name;gameplay;start;\r\n" + kAction + ";9;1976;\r\nSport;a\tb;say \"hi\";\r\n");
    InTable([&] {
        Click(0, 0);
        Click(1, 2, tk::kShift);
        headless::PressKey('C', tk::kControl);
        EXPECT_EQ(headless::ClipboardContents(),
                  kActionUtf8 + "\t9\t1976\r\nSport\t\"a\tb\"\t\"say \"\"hi\"\"\"\r\n");
    });
}

TEST_F(GridEditing, PasteLandsCellByCellClippedToTheTableAsOneStep) {
    InTable([&] {
        // As a spreadsheet copies it: a quoted cell with a doubled quote, and
        // more rows and columns than the table has room for.
        headless::PutOnClipboard(kActionUtf8 +
                                 "\t\"8 \"\"x\"\"\"\tlost\r\n1\t2\tlost\r\nlost\tlost\r\n");
        Click(1, 1);
        headless::PressKey('V', tk::kControl);
        EXPECT_EQ(Cell(1, 1), kAction);
        EXPECT_EQ(Cell(1, 2), "8 \"x\"");
        EXPECT_EQ(Cell(2, 1), "1");
        EXPECT_EQ(Cell(2, 2), "2");
        EXPECT_EQ(Block(), (tk::CellBlock{{1, 1}, {2, 2}}));
        EXPECT_TRUE(tk::IsCellMarked(Grid(), 2, 2));
        EXPECT_EQ(tk::Text(TableControl(TableEditorWindow))[0], '*');

        // One undo takes back the whole paste, marks and "*" included.
        Click(0, 0);
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(Cell(1, 1), "7");
        EXPECT_EQ(Cell(2, 2), "1990");
        EXPECT_FALSE(tk::IsCellMarked(Grid(), 2, 2));
        EXPECT_EQ(tk::Text(TableControl(TableEditorWindow)), ReadLanguageText("8"));
        EXPECT_EQ(Block(), (tk::CellBlock{{1, 1}, {2, 2}}));
        headless::PressKey('Y', tk::kControl);
        EXPECT_EQ(Cell(2, 2), "2");
        Save();
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;gameplay;start;\r\n" + kAction +
                                                   ";9;1976;\r\nSport;" + kAction +
                                                   ";8 \"x\";\r\nPuzzle;1;2;\r\n");
}

TEST_F(GridEditing, APasteThatACellCannotHoldChangesNothingAndNamesTheCell) {
    struct Case {
        const char* what;
        std::string clipboard;
        const char* messageKey;  // nullptr: pasted
        const char* row;
        const char* column;
    };
    // Astonished face, U+1F632, which the program's text holds and a GBK
    // table does not.
    const std::string face = "\xF0\x9F\x98\xB2";
    const Case cases[] = {
        {"a semicolon", "1\t2\r\n3\t4;5\r\n", "36", "3", "3"},
        {"a line break in quotes", "\"a\nb\"\t2\r\n", "36", "2", "2"},
        {"a character the table's encoding lacks", "1\t" + face + "\r\n", "37", "2", "3"},
        {"the first of two", "x\t" + face + "\r\n;\r\n", "37", "2", "3"},
        {"beyond the table, cut away", "1\t2\t;\r\n", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InTable([&] {
            headless::PutOnClipboard(c.clipboard);
            Click(1, 1);
            const std::size_t shown = Messages().size();
            headless::PressKey('V', tk::kControl);
            if (c.messageKey == nullptr) {
                EXPECT_EQ(Messages().size(), shown);
                EXPECT_NE(Cell(1, 1), "7");
                return;
            }
            ASSERT_EQ(Messages().size(), shown + 1);
            std::string text = ReadLanguageText(c.messageKey);
            text.replace(text.find("{row}"), 5, c.row);
            text.replace(text.find("{column}"), 8, c.column);
            EXPECT_EQ(Messages().back().text, text);
            EXPECT_EQ(Cell(1, 1), "7");
            EXPECT_EQ(Cell(1, 2), "1980");
            EXPECT_EQ(tk::Text(TableControl(TableEditorWindow)), ReadLanguageText("8"));
        });
    }
}

// A paste changes the cells it lands on and splits, checks and converts
// nothing else: the clipboard's rows and columns beyond the table may hold
// anything, a quoted line break past the last column included, which keeps
// its row together.
TEST_F(GridEditing, APasteOfAnySizeChangesOnlyTheCellsItLandsOn) {
    const std::string face = "\xF0\x9F\x98\xB2";  // which no Windows code page holds
    std::string clipboard = "x\t" + kActionUtf8 + "\t;\t\"l1\r\nl2\"\t" + face + "\r\n";
    clipboard += "y\tz\t\"\t\"\r\n";
    for (int row = 0; row < 20000; ++row) {
        clipboard += face + "\t;\t\"q\r\n\"\t" + std::to_string(row) + "\r\n";
    }
    InTable([&] {
        headless::PutOnClipboard(clipboard);
        Click(1, 1);
        const std::size_t shown = Messages().size();
        headless::PressKey('V', tk::kControl);
        EXPECT_EQ(Messages().size(), shown);
        EXPECT_EQ(Cell(1, 1), "x");
        EXPECT_EQ(Cell(1, 2), kAction);
        EXPECT_EQ(Cell(2, 1), "y");
        EXPECT_EQ(Cell(2, 2), "z");
        EXPECT_EQ(Block(), (tk::CellBlock{{1, 1}, {2, 2}}));
        EXPECT_EQ(tk::RowCount(Grid()), 3);
        // The same at the last cell: one cell changes.
        Click(2, 2);
        headless::PressKey('V', tk::kControl);
        EXPECT_EQ(Messages().size(), shown);
        EXPECT_EQ(Cell(2, 2), "x");
        EXPECT_EQ(Cell(2, 1), "y");
        Save();
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;gameplay;start;\r\n" + kAction +
                                                   ";9;1976;\r\nSport;x;" + kAction +
                                                   ";\r\nPuzzle;y;x;\r\n");
}

// The euro sign is the two bytes A2 E3 of the program's text on every system,
// never the one byte 0x80 of Windows' code page 936, which the table's reading
// would take as the first of two.
TEST_F(GridEditing, TheEuroSignIsPastedAlikeOnEverySystem) {
    InTable([&] {
        headless::PutOnClipboard("5\xE2\x82\xAC\t6\r\n");
        Click(1, 1);
        const std::size_t shown = Messages().size();
        headless::PressKey('V', tk::kControl);
        EXPECT_EQ(Messages().size(), shown);
        EXPECT_EQ(Cell(1, 1), "5\xA2\xE3");
        Save();
        EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;gameplay;start;\r\n" + kAction +
                                                   ";9;1976;\r\nSport;5\xA2\xE3;6;\r\n"
                                                   "Puzzle;5;1990;\r\n");
}

TEST_F(GridEditing, DeleteUndoAndRedoWalkTheHistory) {
    InTable([&] {
        const tk::Control window = TableControl(TableEditorWindow);
        Click(0, 1);
        headless::Type("1");
        headless::PressKey(key::kEnter);  // gameplay 9 -> 1, now at row 1
        Click(1, 1);
        Click(2, 2, tk::kShift);
        headless::PressKey(key::kDelete);
        EXPECT_EQ(Cell(1, 1), "");
        EXPECT_EQ(Cell(2, 2), "");
        EXPECT_EQ(Cell(2, 0), "Puzzle");

        Click(0, 0);
        headless::PressKey('Z', tk::kControl);  // the Delete, in one step
        EXPECT_EQ(Cell(1, 1), "7");
        EXPECT_EQ(Cell(2, 2), "1990");
        EXPECT_EQ(Current(), (tk::Cell{1, 1}));
        headless::PressKey('Z', tk::kControl);  // the commit
        EXPECT_EQ(Cell(0, 1), "9");
        EXPECT_EQ(Current(), (tk::Cell{0, 1}));
        EXPECT_EQ(tk::Text(window), ReadLanguageText("8"));
        headless::PressKey('Z', tk::kControl);  // nothing left: nothing happens
        EXPECT_EQ(Cell(0, 1), "9");

        headless::PressKey('Z', tk::kControl | tk::kShift);
        EXPECT_EQ(Cell(0, 1), "1");
        EXPECT_EQ(tk::Text(window), std::string("*").append(ReadLanguageText("8")));
        // A new edit leaves nothing to redo.
        Click(2, 0);
        headless::Type("Q");
        headless::PressKey(key::kEnter);
        headless::PressKey('Y', tk::kControl);
        EXPECT_EQ(Cell(1, 1), "7");

        // Undone back to the saved text after a save: unmarked again.
        Save();
        Click(0, 0);
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(Cell(2, 0), "Puzzle");
        EXPECT_TRUE(tk::IsCellMarked(Grid(), 2, 0));
        headless::PressKey('Y', tk::kControl);
        EXPECT_FALSE(tk::IsCellMarked(Grid(), 2, 0));
        EXPECT_EQ(tk::Text(window), ReadLanguageText("8"));
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"),
              "name;gameplay;start;\r\n" + kAction + ";1;1976;\r\nSport;7;1980;\r\nQ;5;1990;\r\n");
}

TEST_F(GridEditing, TheContextMenuOffersTheCommandsInTheCurrentLanguage) {
    for (int language = 0; language < 3; ++language) {
        SCOPED_TRACE(language);
        headless::Pick(Role(change), language);
        InTable([&] {
            const tk::Point point = CellPoint(1, 1);
            headless::RightClick(Grid(), point.x, point.y);
            ASSERT_FALSE(headless::Menus().empty());
            const std::vector<tk::MenuItem> items = headless::Menus().back().items;
            ASSERT_EQ(items.size(), 19u);
            const char* keys[] = {"Ctrl+C", "Ctrl+V", "Delete", "Ctrl+Z", "Ctrl+Y"};
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_EQ(items[i].text, ReadLanguageText(std::to_string(39 + i)) + "\t" + keys[i]);
            }
            // The row commands, two of them with keys.
            EXPECT_EQ(items[5].text, ReadLanguageText("54") + "\tCtrl++");
            EXPECT_EQ(items[6].text, ReadLanguageText("55"));
            EXPECT_EQ(items[7].text, ReadLanguageText("56"));
            EXPECT_EQ(items[8].text, ReadLanguageText("57") + "\tCtrl+-");
            // Comparing with a backup: offered for an opened table, the rest
            // only while comparing.
            EXPECT_EQ(items[9].text, ReadLanguageText("61") + "\tCtrl+B");
            EXPECT_EQ(items[10].text, ReadLanguageText("62") + "\tF8");
            EXPECT_EQ(items[11].text, ReadLanguageText("63") + "\tShift+F8");
            EXPECT_EQ(items[17].text, ReadLanguageText("69"));
            EXPECT_TRUE(items[9].enabled);
            for (std::size_t i = 10; i < 18; ++i) {
                EXPECT_FALSE(items[i].enabled) << i;
            }
            // The filter bar, last.
            EXPECT_EQ(items[18].text, ReadLanguageText("95") + "\tCtrl+Shift+L");
            EXPECT_TRUE(items[18].enabled);
            EXPECT_FALSE(ReadLanguageText("39").empty());
            EXPECT_FALSE(ReadLanguageText("57").empty());
            EXPECT_TRUE(items[0].enabled && items[1].enabled && items[2].enabled);
            EXPECT_FALSE(items[3].enabled || items[4].enabled);  // nothing to undo or redo
            EXPECT_TRUE(items[5].enabled && items[6].enabled && items[7].enabled &&
                        items[8].enabled);
            // The right-click made its cell current.
            EXPECT_EQ(Current(), (tk::Cell{1, 1}));

            // Copy, then Paste into another cell, then Undo, all from the menu.
            headless::ChooseInNextMenu(0);
            headless::RightClick(Grid(), point.x, point.y);
            EXPECT_EQ(headless::ClipboardContents(), "7\r\n");
            const tk::Point target = CellPoint(2, 2);
            headless::ChooseInNextMenu(1);
            headless::RightClick(Grid(), target.x, target.y);
            EXPECT_EQ(Cell(2, 2), "7");
            headless::ChooseInNextMenu(3);
            headless::RightClick(Grid(), target.x, target.y);
            EXPECT_EQ(Cell(2, 2), "1990");
            // A disabled item does nothing.
            headless::ChooseInNextMenu(3);
            headless::RightClick(Grid(), target.x, target.y);
            EXPECT_EQ(Cell(2, 2), "1990");
            // A right-click inside the block keeps the block.
            Click(0, 0);
            Click(2, 2, tk::kShift);
            headless::RightClick(Grid(), point.x, point.y);
            EXPECT_EQ(Block(), (tk::CellBlock{{0, 0}, {2, 2}}));
        });
    }
}

TEST_F(GridEditing, AClipboardThatCannotBeUsedSaysSoAndChangesNothing) {
    InTable([&] {
        headless::PutOnClipboard("x\r\n");
        headless::RefuseClipboard(true);
        Click(0, 1);
        for (const int letter : {'C', 'V'}) {
            const std::size_t shown = Messages().size();
            headless::PressKey(letter, tk::kControl);
            ASSERT_EQ(Messages().size(), shown + 1);
            EXPECT_EQ(Messages().back().text, ReadLanguageText("38"));
        }
        headless::RefuseClipboard(false);
        EXPECT_EQ(headless::ClipboardContents(), "x\r\n");
        EXPECT_EQ(Cell(0, 1), "9");
    });
}

#ifndef _WIN32
// LibreOffice Calc, without a display, converting a file of text between
// separators: the way another spreadsheet reads and writes what the grid
// copies and pastes. Options: separator, quote and character set (76: UTF-8).
bool CalcConverts(const std::filesystem::path& input, const char* inOptions,
                  const std::string& outFormat) {
    const std::filesystem::path folder = input.parent_path();
    const std::string filter = "Text - txt - csv (StarCalc)";
    const std::string command =
        "cd '" + folder.string() + "' && timeout 300 soffice --headless --norestore " +
        "-env:UserInstallation=file://" + (folder / "calc-profile").string() + " --infilter='" +
        filter + ":" + inOptions + "' --convert-to '" + outFormat + "' '" +
        input.filename().string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A block copied from the grid is read by Calc cell by cell, and a block Calc
// writes as tab-separated text is pasted into the grid cell by cell.
TEST_F(GridEditing, BlocksCrossToLibreOfficeCalcCellByCell) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice is not installed (scripts/install-deps.sh installs it)";
    }
    namespace fs = std::filesystem;
    const fs::path work = folder.At("calc");
    fs::create_directories(work);
    folder.Write("data/genres1.txt",
                 "name;gameplay;start;\r\n" + kAction + ";a\tb;say \"hi\";\r\nSport;7;1980;\r\n");
    std::string copied;
    InTable([&] {
        Click(0, 0);
        headless::PressKey('A', tk::kControl);
        headless::PressKey('C', tk::kControl);
        copied = headless::ClipboardContents();
    });
    std::ofstream(work / "copied.txt", std::ios::binary) << copied;
    // Calc writes the cells back with "|" between them (quoting only a cell
    // that holds a quote), which shows how it split the text.
    ASSERT_TRUE(
        CalcConverts(work / "copied.txt", "9,34,76", "csv:Text - txt - csv (StarCalc):124,34,76"));
    EXPECT_EQ(ReadFile(work / "copied.csv"),
              kActionUtf8 + "|a\tb|\"say \"\"hi\"\"\"\nSport|7|1980\n");

    // The other way: comma-separated text that Calc turns into tab-separated.
    std::ofstream(work / "made.csv", std::ios::binary)
        << "x,\"q \"\"1\"\"\",\xE7\xAB\x9E\xE9\x80\x9F\r\n3,4,5\r\n";
    ASSERT_TRUE(
        CalcConverts(work / "made.csv", "44,34,76", "txt:Text - txt - csv (StarCalc):9,34,76"));
    InTable([&] {
        headless::PutOnClipboard(ReadFile(work / "made.txt"));
        Click(0, 0);
        headless::PressKey('V', tk::kControl);
        Save();
    });
    // "竞速" in GBK.
    EXPECT_EQ(folder.Read("data/genres1.txt"),
              "name;gameplay;start;\r\nx;q \"1\";\xBE\xBA\xCB\xD9;\r\n3;4;5;\r\n");
}
#endif

// Tab-separated text as spreadsheets write it, and back.
TEST_F(GridEditing, FindGoesFromCellToCellWrapsAndSaysSo) {
    InTable([&] {
        const tk::Control field = TableControl(FindEdit);
        const tk::Control status = TableControl(FindStatus);
        EXPECT_FALSE(tk::IsShown(field));
        Click(0, 0);
        headless::PressKey('F', tk::kControl);
        ASSERT_TRUE(tk::IsShown(field));
        EXPECT_TRUE(tk::IsShown(TableControl(FindNextButton)));
        EXPECT_FALSE(tk::IsShown(TableControl(ReplaceEdit)));
        EXPECT_EQ(tk::Text(TableControl(FindPreviousButton)), ReadLanguageText("47"));
        EXPECT_EQ(headless::FocusedControl()->role, FindEdit);
        EXPECT_TRUE(headless::IsSelectionKeptShown(Grid()));

        // Found as it is typed, from the current cell on.
        headless::Type("19");
        EXPECT_EQ(Current(), (tk::Cell{0, 2}));
        EXPECT_EQ(tk::Text(status), "");
        struct Step {
            int key;
            unsigned modifiers;
            tk::Cell expected;
            const char* status;  // the MessageKey shown, or none
        };
        const Step steps[] = {
            {key::kEnter, 0, {1, 2}, nullptr},
            {key::kF3, 0, {2, 2}, nullptr},
            {key::kF3, 0, {0, 2}, "51"},
            {key::kF3, tk::kShift, {2, 2}, "52"},
            {key::kF3, tk::kShift, {1, 2}, nullptr},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(std::to_string(step.key) + " " + std::to_string(step.modifiers));
            headless::PressKey(step.key, step.modifiers);
            EXPECT_EQ(Current(), step.expected);
            EXPECT_EQ(tk::Text(status), step.status ? ReadLanguageText(step.status) : "");
        }
        // Not found: said on the status line, no box, the current cell stays.
        const std::size_t messages = headless::Messages().size();
        headless::Type("x");
        EXPECT_EQ(Current(), (tk::Cell{1, 2}));
        EXPECT_EQ(tk::Text(status), ReadLanguageText("50"));
        EXPECT_EQ(headless::Messages().size(), messages);

        // Letters without regard to case, Chinese exactly; the buttons. Ctrl+F
        // again selects the field's text, to be typed over.
        headless::Focus(Grid());
        headless::PressKey('F', tk::kControl);
        headless::Type("pUZ");
        EXPECT_EQ(Current(), (tk::Cell{2, 0}));
        headless::Focus(Grid());
        headless::PressKey('F', tk::kControl);
        headless::Type(kAction.substr(2));  // "作"
        EXPECT_EQ(Current(), (tk::Cell{0, 0}));
        headless::Click(TableControl(FindNextButton));
        EXPECT_EQ(Current(), (tk::Cell{0, 0}));
        EXPECT_EQ(tk::Text(status), ReadLanguageText("51"));

        // The click leaves the keys in the field, where Escape hides the bar;
        // F3 on the grid goes on finding.
        EXPECT_EQ(headless::FocusedControl()->role, FindEdit);
        headless::PressKey(key::kEscape);
        EXPECT_FALSE(tk::IsShown(field));
        EXPECT_FALSE(tk::IsShown(status));
        EXPECT_FALSE(headless::IsSelectionKeptShown(Grid()));
        EXPECT_EQ(headless::FocusedControl()->role, TableGrid);
        headless::PressKey(key::kDown);
        headless::PressKey(key::kF3);
        EXPECT_EQ(Current(), (tk::Cell{0, 0}));
    });
}

TEST_F(GridEditing, ReplaceAndReplaceAllAreStepsOfTheHistory) {
    InTable([&] {
        Click(0, 0);
        headless::PressKey('H', tk::kControl);
        ASSERT_TRUE(tk::IsShown(TableControl(ReplaceEdit)));
        EXPECT_EQ(headless::FocusedControl()->role, FindEdit);
        headless::Type("19");
        headless::Focus(TableControl(ReplaceEdit));
        headless::Type("2;0");  // a cell cannot hold ";": refused as it is typed
        EXPECT_EQ(tk::Text(TableControl(ReplaceEdit)), "20");

        // Replace: the current cell's text, then on to the next match.
        headless::PressKey(key::kEnter);
        EXPECT_EQ(Cell(0, 2), "2076");
        EXPECT_EQ(Current(), (tk::Cell{1, 2}));
        // Replace all in a block: only its cells.
        Click(1, 1);
        Click(1, 2, tk::kShift);
        headless::Click(TableControl(ReplaceAllButton));
        EXPECT_EQ(headless::FocusedControl()->role, ReplaceEdit);
        EXPECT_EQ(Cell(1, 2), "2080");
        EXPECT_EQ(Cell(2, 2), "1990");
        EXPECT_EQ(tk::Text(TableControl(FindStatus)),
                  FillMarks(ReadLanguageText("53"), {{"{count}", "1"}}));
        // Replace all in the table, one step for Ctrl+Z.
        Click(0, 0);
        headless::PressKey('F', tk::kControl);
        headless::Type("0");
        headless::Click(TableControl(ReplaceAllButton));
        EXPECT_EQ(Cell(0, 2), "22076");
        EXPECT_EQ(Cell(1, 2), "220820");
        EXPECT_EQ(Cell(2, 2), "19920");
        EXPECT_EQ(tk::Text(TableControl(FindStatus)),
                  FillMarks(ReadLanguageText("53"), {{"{count}", "3"}}));
        headless::Focus(Grid());
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(Cell(0, 2), "2076");
        EXPECT_EQ(Cell(1, 2), "2080");
        EXPECT_EQ(Cell(2, 2), "1990");
        EXPECT_EQ(Block(), (tk::CellBlock{{0, 2}, {2, 2}}));
        Save();
    });
    EXPECT_EQ(
        folder.Read("data/genres1.txt"),
        "name;gameplay;start;\r\n" + kAction + ";9;2076;\r\nSport;7;2080;\r\nPuzzle;5;1990;\r\n");
}

// UTF-8 bytes in a table that is GBK (its other row's name, 啊, is no UTF-8):
// the bytes of "名" are E5 90 8D, and 8D takes the ";" after it as its second
// byte, so the reading makes one field of "名;x". Find and replace split the
// row just as the reading does.
TEST_F(GridEditing, FindAndReplaceSplitARowAsTheReadingDoes) {
    const std::string name = "\xE5\x90\x8D;x";
    folder.Write("data/genres1.txt",
                 "name;gameplay;start;\r\n" + name + ";1976;;\r\n\xB0\xA1;5;1976;\r\n");
    InTable([&] {
        ASSERT_EQ(Cell(0, 0), name);
        ASSERT_EQ(Cell(0, 1), "1976");
        Click(1, 0);
        headless::PressKey('F', tk::kControl);
        headless::Type("1976");
        EXPECT_EQ(Current(), (tk::Cell{1, 2}));
        headless::PressKey(key::kF3);
        EXPECT_EQ(Current(), (tk::Cell{0, 1}));
        headless::PressKey(key::kF3, tk::kShift);
        EXPECT_EQ(Current(), (tk::Cell{1, 2}));
        headless::Focus(Grid());
        // Replace all in the whole table: the right cells, counted right, and
        // one undo gives every cell its own text back.
        Click(0, 0);
        headless::PressKey('H', tk::kControl);
        headless::Focus(TableControl(ReplaceEdit));
        headless::Type("2000");
        headless::Click(TableControl(ReplaceAllButton));
        EXPECT_EQ(Cell(0, 0), name);
        EXPECT_EQ(Cell(0, 1), "2000");
        EXPECT_EQ(Cell(0, 2), "");
        EXPECT_EQ(Cell(1, 2), "2000");
        EXPECT_EQ(tk::Text(TableControl(FindStatus)),
                  FillMarks(ReadLanguageText("53"), {{"{count}", "2"}}));
        headless::Focus(Grid());
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(Cell(0, 1), "1976");
        EXPECT_EQ(Cell(0, 2), "");
        // Replace in the field that holds the ";" byte: it stays whole.
        headless::PressKey('Y', tk::kControl);
        Click(0, 0);
        headless::PressKey('F', tk::kControl);
        headless::Type("x");
        EXPECT_EQ(Current(), (tk::Cell{0, 0}));
        headless::Focus(Grid());
        headless::PressKey('H', tk::kControl);
        headless::Type("y");
        headless::PressKey(key::kEnter);
        EXPECT_EQ(Cell(0, 0), "\xE5\x90\x8D;y");
        Save();
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"),
              "name;gameplay;start;\r\n\xE5\x90\x8D;y;2000;;\r\n\xB0\xA1;5;2000;\r\n");
}

// Rows put in or taken out are changes too: closing asks, and Yes saves them.
TEST_F(GridEditing, ClosingAfterDeletingARowAsksAndSaves) {
    headless::WhenDialogOpens([&] {
        Click(1, 0);
        headless::PressKey(key::kMinus, tk::kControl);
        headless::AnswerNextQuestion(tk::Answer::Yes);
        headless::Close(kTableWindow);
    });
    const std::size_t asked = headless::Questions().size();
    headless::Click(Role(RatingButton));
    EXPECT_EQ(headless::Questions().size(), asked + 1);
    EXPECT_EQ(folder.Read("data/genres1.txt"),
              "name;gameplay;start;\r\n" + kAction + ";9;1976;\r\nPuzzle;5;1990;\r\n");
}

// A row step after undoing past the save: the grid differs from the file
// again, so the title says so and closing asks; Yes saves what is shown.
TEST_F(GridEditing, ARowStepAfterUndoingPastTheSaveIsUnsaved) {
    struct Case {
        const char* name;
        std::function<void()> step;
        const char* saved;
    };
    const Case cases[] = {
        {"delete", [] { headless::PressKey(key::kMinus, tk::kControl); },
         "name;gameplay;\r\nB;2;\r\nC;3;\r\n"},
        {"insert", [] { headless::PressKey(key::kPlus, tk::kControl); },
         "name;gameplay;\r\n;;\r\nA;1;\r\nB;2;\r\nC;3;\r\n"},
        {"duplicate",
         [] {
             headless::ChooseInNextMenu(7);
             const tk::Point point = CellPoint(0, 0);
             headless::RightClick(Grid(), point.x, point.y);
         },
         "name;gameplay;\r\nA;1;\r\nA;1;\r\nB;2;\r\nC;3;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("data/genres1.txt", "name;gameplay;\r\nA;1;\r\nB;2;\r\nC;3;\r\n");
        const std::size_t asked = headless::Questions().size();
        headless::WhenDialogOpens([&] {
            const tk::Control window = TableControl(TableEditorWindow);
            const std::string title = tk::Text(window);
            Click(0, 0);
            headless::PressKey(key::kPlus, tk::kControl);
            Save();
            EXPECT_EQ(tk::Text(window), title);
            headless::Focus(Grid());
            headless::PressKey('Z', tk::kControl);
            EXPECT_EQ(tk::Text(window), "*" + title);
            Click(0, 0);
            c.step();
            EXPECT_EQ(tk::Text(window), "*" + title);
            // Undo and redo never find the file's rows again.
            headless::PressKey('Z', tk::kControl);
            EXPECT_EQ(tk::Text(window), "*" + title);
            headless::PressKey('Y', tk::kControl);
            headless::AnswerNextQuestion(tk::Answer::Yes);
            headless::Close(kTableWindow);
        });
        headless::Click(Role(RatingButton));
        EXPECT_EQ(headless::Questions().size(), asked + 1);
        EXPECT_EQ(folder.Read("data/genres1.txt"), c.saved);
    }
}

// Cell steps undone past the save leave the rows as in the file: only the
// cells count then, and undoing to the saved texts is clean again.
TEST_F(GridEditing, CellStepsUndonePastTheSaveKeepTheRowsClean) {
    InTable([&] {
        const tk::Control window = TableControl(TableEditorWindow);
        const std::string title = tk::Text(window);
        Click(0, 1);
        headless::Type("8");
        headless::PressKey(key::kEnter);
        Save();
        headless::Focus(Grid());
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(tk::Text(window), "*" + title);
        headless::PressKey(key::kDelete);  // a new step cuts the way back
        EXPECT_EQ(tk::Text(window), "*" + title);
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(Cell(0, 1), "9");
        EXPECT_EQ(tk::Text(window), "*" + title);  // the file holds 8
        Click(0, 1);
        headless::Type("8");
        headless::PressKey(key::kEnter);
        EXPECT_EQ(tk::Text(window), title);
    });
}

// The grid's commands are the window's shortcuts: after a click on a button
// the keys still undo, redo and copy, and a key no command has does nothing.
TEST_F(GridEditing, CommandKeysWorkWhileAButtonHasTheKeys) {
    InTable([&] {
        Click(1, 1);
        headless::Type("8");
        headless::PressKey(key::kEnter);
        ASSERT_EQ(Cell(1, 1), "8");
        headless::Click(TableControl(HintButton));
        ASSERT_EQ(headless::FocusedControl()->role, HintButton);
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(Cell(1, 1), "7");
        headless::PressKey('Y', tk::kControl);
        EXPECT_EQ(Cell(1, 1), "8");
        headless::PressKey(key::kDown);  // a move is the grid's alone
        EXPECT_EQ(Current(), (tk::Cell{1, 1}));
        headless::PressKey('C', tk::kControl);
        EXPECT_EQ(headless::ClipboardContents(), "8\r\n");
    });
}

// A table read in pieces: the first rows are there at once and the keys work
// on them while the rest is read; a command on the whole table reads it all
// first; and the rest arrives whole.
TEST_F(GridEditing, TheFirstRowsComeFirstAndTheRestWhileThePlayerWaits) {
    std::string tall = "name;value;\r\n";
    for (int r = 0; r < 60000; ++r) {
        const std::string number = std::to_string(r);
        tall.append("r").append(number).append(";").append(number).append(";\r\n");
    }
    folder.Write("data/genres1.txt", tall);
    headless::HoldIdleWork(true);
    InTable([&] {
        const int first = tk::RowCount(Grid());
        EXPECT_GT(first, 100);
        EXPECT_LT(first, 60000);
        Click(2, 1);
        headless::PressKey(key::kDown);
        EXPECT_EQ(Current(), (tk::Cell{3, 1}));
        headless::Type("x");
        headless::PressKey(key::kEnter);
        EXPECT_EQ(Cell(3, 1), "x");
        ASSERT_TRUE(headless::DoIdleWork());
        EXPECT_GT(tk::RowCount(Grid()), first);
        headless::PressKey(key::kEnd, tk::kControl);  // the table's end: all of it
        EXPECT_EQ(tk::RowCount(Grid()), 60000);
        EXPECT_EQ(Current(), (tk::Cell{59999, 1}));
        EXPECT_EQ(Cell(59999, 0), "r59999");
        while (headless::DoIdleWork()) {
        }
        EXPECT_EQ(tk::RowCount(Grid()), 60000);
        Save();
    });
    headless::HoldIdleWork(false);
    std::string expected = tall;
    expected.replace(expected.find("r3;3;"), 5, "r3;x;");
    EXPECT_EQ(folder.Read("data/genres1.txt"), expected);
}

// A one-row table of the cells in text, each followed by a ";" that ends it.
table::RowStore RowOfCells(std::string_view text) {
    std::vector<std::string_view> cells;
    for (std::size_t end; (end = text.find(';')) != std::string_view::npos;
         text.remove_prefix(end + 1)) {
        cells.push_back(text.substr(0, end));
    }
    table::RowStore rows;
    rows.SetColumns(static_cast<int>(cells.size()));
    rows.AppendRow(cells);
    return rows;
}

TEST(CellSearch, MatchesWholeCharactersLettersInAnyCase) {
    const std::string action = kAction;     // "动作": B6 AF D7 F7
    const std::string trailA = "\x81\x41";  // a character whose second byte is "A"
    struct Case {
        std::string rowText;
        std::string needle;
        int first;
        int expected;
    };
    const Case cases[] = {
        {"x;Sport;", "SPORT", 0, 1},
        {"x;Sport;", "port", 0, 1},
        {"x;Sport;", "port", 2, -1},
        {action + ";", action.substr(0, 2), 0, 0},   // "动"
        {action + ";", action.substr(1, 2), 0, -1},  // the end of one and start of the other
        {trailA + ";", "A", 0, -1},                  // never the second byte alone
        {trailA + ";", "a", 0, -1},
        {trailA + "a;", "A", 0, 0},
        {trailA + ";", "\x81", 0, -1},  // never the first byte alone
        {"x\xB6;A;", "A", 0, 1},        // a cut character ends at its cell
        {"a;b;", ";", 0, -1},
        {"a;b;", "", 0, -1},
        {";;abc;", "C", 0, 2},
        {std::string("\xFF\0A;", 4), std::string(1, '\0'), 0, 0},  // a zero byte ends a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowText + " / " + c.needle);
        EXPECT_EQ(table::FindInRow(RowOfCells(c.rowText).Cells(0), c.needle, c.first), c.expected);
    }
    EXPECT_EQ(table::ReplaceInCell("aXA" + trailA, "a", "b"), "bXb" + trailA);
    EXPECT_EQ(table::ReplaceInCell(action + action, action.substr(2), "Q"),
              action.substr(0, 2) + "Q" + action.substr(0, 2) + "Q");
}

TEST_F(GridEditing, RowsAreInsertedDuplicatedAndDeletedWithTheirExtraFields) {
    const std::string table = "name;gameplay;\r\nA;1;xa;\r\nB;2;\r\nC;3;xc1;xc2;\r\n";
    folder.Write("data/genres1.txt", table);
    InTable([&] {
        const tk::Control window = TableControl(TableEditorWindow);
        const std::string title = tk::Text(window);
        // Ctrl+"+" puts an empty row above the current one.
        Click(1, 1);
        headless::PressKey(key::kPlus, tk::kControl);
        ASSERT_EQ(tk::RowCount(Grid()), 4);
        EXPECT_EQ(Cell(1, 0), "");
        EXPECT_EQ(Cell(2, 0), "B");
        EXPECT_EQ(Current(), (tk::Cell{1, 1}));
        EXPECT_EQ(tk::Text(window), "*" + title);
        // A changed cell keeps its mark as its row moves.
        Click(3, 1);
        headless::Type("9");
        headless::PressKey(key::kEnter);
        // The menu: rows B and C duplicated below C, then one below all.
        Click(2, 0);
        Click(3, 0, tk::kShift);
        headless::ChooseInNextMenu(7);
        const tk::Point point = CellPoint(2, 0);
        headless::RightClick(Grid(), point.x, point.y);
        ASSERT_EQ(tk::RowCount(Grid()), 6);
        EXPECT_EQ(Cell(4, 0), "B");
        EXPECT_EQ(Cell(5, 1), "9");
        EXPECT_EQ(Block(), (tk::CellBlock{{4, 0}, {5, 0}}));
        Click(5, 0);
        headless::ChooseInNextMenu(6);
        const tk::Point last = CellPoint(5, 0);
        headless::RightClick(Grid(), last.x, last.y);
        ASSERT_EQ(tk::RowCount(Grid()), 7);
        // Ctrl+"-" deletes the selected rows: A and the empty one.
        Click(0, 0);
        Click(1, 1, tk::kShift);
        headless::PressKey(key::kMinus, tk::kControl);
        ASSERT_EQ(tk::RowCount(Grid()), 5);
        EXPECT_EQ(Cell(0, 0), "B");
        EXPECT_TRUE(tk::IsCellMarked(Grid(), 1, 1));
        EXPECT_FALSE(tk::IsCellMarked(Grid(), 3, 1));
        Save();
        EXPECT_EQ(folder.Read("data/genres1.txt"),
                  "name;gameplay;\r\nB;2;\r\nC;9;xc1;xc2;\r\nB;2;\r\nC;9;xc1;xc2;\r\n;;\r\n");
        EXPECT_EQ(tk::Text(window), title);

        // Undone step by step back to the file as it was loaded.
        Click(0, 0);
        for (int step = 0; step < 5; ++step) {
            headless::PressKey('Z', tk::kControl);
        }
        EXPECT_EQ(tk::RowCount(Grid()), 3);
        EXPECT_TRUE(tk::IsCellMarked(Grid(), 2, 1));  // "3" again, "9" in the saved file
        EXPECT_EQ(tk::Text(window), "*" + title);
        Save();
        EXPECT_EQ(folder.Read("data/genres1.txt"), table);
        // Redone up to the first save: the rows deleted again keep nothing
        // of the marks they had before that save.
        Click(0, 0);
        for (int step = 0; step < 5; ++step) {
            headless::PressKey('Y', tk::kControl);
        }
        EXPECT_EQ(tk::RowCount(Grid()), 5);
        EXPECT_EQ(Cell(1, 1), "9");
    });
}

TEST(TabText, SplitsAsSpreadsheetsWriteIt) {
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        std::string text;
        Rows rows;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {{"a"}}},
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"a\rb\r", {{"a"}, {"b"}}},
        {"a\t\tc\t\r\n", {{"a", "", "c", ""}}},
        {"a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"\"x\ty\"\t\"l1\r\nl2\"\r\n", {{"x\ty", "l1\r\nl2"}}},
        {"\"say \"\"hi\"\"\"\t5\"\r\n", {{"say \"hi\"", "5\""}}},
        {"\"open", {{"open"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(table::SplitTabText(c.text), c.rows);
    }
    // Rows and cells beyond the limits are passed over, quotes still read.
    const struct {
        std::string text;
        std::size_t rows;
        std::size_t columns;
        Rows split;
    } limited[] = {
        {"a\tb\tc\r\nd\te\tf\r\ng\r\n", 2, 2, {{"a", "b"}, {"d", "e"}}},
        {"a\t\"x\r\ny\"\tc\r\nd\r\n", 5, 1, {{"a"}, {"d"}}},
        {"a\t\r\nb\t", 5, 2, {{"a", ""}, {"b", ""}}},
        {"a\t\r\nb\t", 5, 1, {{"a"}, {"b"}}},
        {"a\r\nb\r\n", 0, 5, {}},
    };
    for (const auto& c : limited) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(table::SplitTabText(c.text, c.rows, c.columns), c.split);
    }
    for (const std::string cell : {"plain", "x\ty", "say \"hi\"", "\"", "l1\r\nl2", ""}) {
        std::string text;
        table::AppendTabCell(text, cell);
        EXPECT_EQ(table::SplitTabText(text + "\tend\r\n"), (Rows{{cell, "end"}})) << cell;
    }
}

}  // namespace
