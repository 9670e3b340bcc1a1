// The table compared with a day's backup, as a player does it: the day chosen
// from the menu of days, the marks and tips, the status line, the difference
// keys, the views of differing and missing rows, each restore with its undo,
// and the bytes on disk after a save.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "table_editor/table_window_layout.h"
#include "tests/app_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace headless = tk::headless;
using namespace TableRole;
using SettingsRole::RatingButton;
namespace key = tk::key;

// "动作" in GBK.
const std::string kAction = "\xB6\xAF\xD7\xF7";
const std::string kHeader = "name;gameplay;start;\r\n";
// The table now: Sport changed, Old deleted, New inserted.
const std::string kTable =
    kHeader + kAction + ";9;1976;\r\nSport;7;1980;\r\nPuzzle;5;1990;\r\nNew;1;2000;\r\n";
// The table as an earlier day's backup holds it.
const std::string kEarlier =
    kHeader + kAction + ";9;1976;\r\nOld;3;1970;\r\nSport;6;1980;\r\nPuzzle;5;1990;\r\n";
constexpr platform::Date kEarlierDay{2026, 1, 2};

// The grid's context menu, in its order.
enum MenuItem {
    kRestoreCells = 14,
    kOnlyDiffering = 12,
    kMissingInPlace = 13,
    kRestoreRows = 15,
    kRestoreTable = 16,
    kLeave = 17,
};

tk::Control Grid() {
    return TableControl(TableGrid);
}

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

// The item chosen in the context menu, opened from the keyboard.
void ChooseInMenu(int item) {
    headless::ChooseInNextMenu(item);
    headless::RightClick(Grid(), -1, -1);
}

tk::Cell Current() {
    return headless::SelectedCells(Grid()).current;
}

std::string Cell(int row, int column) {
    return tk::CellText(Grid(), row, column);
}

// Every row the grid shows, its cells joined.
std::vector<std::string> GridTexts() {
    std::vector<std::string> rows;
    for (int row = 0; row < tk::RowCount(Grid()); ++row) {
        rows.push_back(Cell(row, 0) + ";" + Cell(row, 1) + ";" + Cell(row, 2));
    }
    return rows;
}

std::string Status() {
    return tk::Text(TableControl(CompareStatus));
}

std::string StatusFor(int cells, int added, int missing) {
    return FillMarks(ReadLanguageText("80"), {{"{day}", DayStamp(kEarlierDay)},
                                              {"{cells}", std::to_string(cells)},
                                              {"{added}", std::to_string(added)},
                                              {"{missing}", std::to_string(missing)}});
}

class BackupComparison : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startMoney;5000\r\n");
        folder.Write("data/genres1.txt", kTable);
        const fs::path day = folder.At("toolsbak") / SystemPathOf(DayStamp(kEarlierDay));
        GameFolder::WriteAt(day / "genres1.txt", kEarlier);
        Start();
    }

    // Opens the genres table, does what is given in it, and closes it
    // without saving.
    void InTable(std::function<void()> actions) {
        headless::WhenDialogOpens([&] {
            actions();
            headless::AnswerNextQuestion(tk::Answer::No);
        });
        headless::Click(Role(RatingButton));
    }

    // Ctrl+B, and the earlier day, below today's, chosen.
    static void CompareWithEarlierDay() {
        Click(0, 0);
        headless::ChooseInNextMenu(1);
        headless::PressKey('B', tk::kControl);
    }
};

TEST_F(BackupComparison, TheDaysMarksAndDifferenceKeys) {
    InTable([&] {
        EXPECT_FALSE(tk::IsShown(TableControl(CompareStatus)));
        CompareWithEarlierDay();
        // Today's backup, made at the start, and the earlier day, newest first.
        ASSERT_FALSE(headless::Menus().empty());
        const auto& days = headless::Menus().back().items;
        ASSERT_EQ(days.size(), 2u);
        EXPECT_EQ(days[0].text, DayStamp());
        EXPECT_EQ(days[1].text, DayStamp(kEarlierDay));

        EXPECT_TRUE(tk::IsShown(TableControl(CompareStatus)));
        EXPECT_EQ(Status(), StatusFor(1, 1, 1) + " (Old)");
        // Sport's gameplay differs, with the backup's text as its tip; New
        // is added; the rest is as in the backup. No cell is an unsaved edit.
        EXPECT_EQ(tk::CellCopyMark(Grid(), 1, 1), tk::CopyMark::Differs);
        EXPECT_EQ(
            tk::CellTip(Grid(), 1, 1),
            FillMarks(ReadLanguageText("81"), {{"{day}", DayStamp(kEarlierDay)}, {"{text}", "6"}}));
        EXPECT_FALSE(tk::IsCellMarked(Grid(), 1, 1));
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(tk::CellCopyMark(Grid(), 3, column), tk::CopyMark::Added);
            EXPECT_EQ(tk::CellCopyMark(Grid(), 0, column), tk::CopyMark::None);
            EXPECT_EQ(tk::CellTip(Grid(), 0, column), "");
        }
        EXPECT_EQ(tk::CellCopyMark(Grid(), 1, 0), tk::CopyMark::None);

        // F8 and Shift+F8 go from difference to difference, round the table.
        Click(0, 0);
        const struct {
            unsigned modifiers;
            tk::Cell expected;
        } steps[] = {
            {0, {1, 1}}, {0, {3, 0}}, {0, {1, 1}}, {tk::kShift, {3, 0}}, {tk::kShift, {1, 1}}};
        for (const auto& step : steps) {
            headless::PressKey(key::kF8, step.modifiers);
            EXPECT_EQ(Current(), step.expected);
        }

        // Only the rows that differ, then the missing row in its place too;
        // the file's order stays.
        ChooseInMenu(kOnlyDiffering);
        ASSERT_EQ(tk::RowCount(Grid()), 2);
        EXPECT_EQ(Cell(0, 0), "Sport");
        EXPECT_EQ(Cell(1, 0), "New");
        ChooseInMenu(kMissingInPlace);
        ASSERT_EQ(tk::RowCount(Grid()), 3);
        EXPECT_EQ(Cell(0, 0), "Old");
        EXPECT_EQ(tk::CellCopyMark(Grid(), 0, 2), tk::CopyMark::OnlyInCopy);
        EXPECT_EQ(Status(), StatusFor(1, 1, 1));
        // An edit in the view lands in the table's row.
        Click(2, 1);
        headless::Type("4");
        headless::PressKey(key::kEnter);
        EXPECT_EQ(Cell(2, 1), "4");
        ChooseInMenu(kOnlyDiffering);
        EXPECT_EQ(tk::RowCount(Grid()), 5);
        EXPECT_EQ(Cell(4, 1), "4");
        EXPECT_TRUE(tk::IsCellMarked(Grid(), 4, 1));

        // Leaving takes every mark and the status line away.
        ChooseInMenu(kLeave);
        EXPECT_FALSE(tk::IsShown(TableControl(CompareStatus)));
        EXPECT_EQ(tk::RowCount(Grid()), 4);
        EXPECT_EQ(tk::CellCopyMark(Grid(), 1, 1), tk::CopyMark::None);
        EXPECT_EQ(tk::CellTip(Grid(), 1, 1), "");
        EXPECT_TRUE(tk::IsCellMarked(Grid(), 3, 1));
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), kTable);
}

TEST_F(BackupComparison, EachRestoreIsOneUndoStepSavedOnlyBySave) {
    struct Case {
        const char* what;
        std::function<void()> restore;
        std::string saved;
        bool missingInPlace = false;
    };
    const Case cases[] = {
        {"a cell",
         [] {
             Click(1, 1);
             ChooseInMenu(kRestoreCells);
         },
         kHeader + kAction + ";9;1976;\r\nSport;6;1980;\r\nPuzzle;5;1990;\r\nNew;1;2000;\r\n"},
        {"a block of cells, of which only paired ones change",
         [] {
             Click(1, 0);
             Click(3, 2, tk::kShift);
             ChooseInMenu(kRestoreCells);
         },
         kHeader + kAction + ";9;1976;\r\nSport;6;1980;\r\nPuzzle;5;1990;\r\nNew;1;2000;\r\n"},
        {"the missing row, shown in place",
         [] {
             // Old stands between the first row and Sport.
             Click(1, 0);
             ChooseInMenu(kRestoreRows);
         },
         kHeader + kAction +
             ";9;1976;\r\nOld;3;1970;\r\nSport;7;1980;\r\nPuzzle;5;1990;\r\nNew;1;2000;\r\n",
         true},
        {"an added row",
         [] {
             Click(3, 0);
             ChooseInMenu(kRestoreRows);
         },
         kHeader + kAction + ";9;1976;\r\nSport;7;1980;\r\nPuzzle;5;1990;\r\n"},
        {"the whole table", [] { ChooseInMenu(kRestoreTable); }, kEarlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("data/genres1.txt", kTable);
        headless::WhenDialogOpens([&] {
            CompareWithEarlierDay();
            EXPECT_EQ(Status(), StatusFor(1, 1, 1) + " (Old)");
            if (c.missingInPlace) {
                ChooseInMenu(kMissingInPlace);
            }
            const std::vector<std::string> before = GridTexts();
            c.restore();
            // Nothing is written before the player saves.
            EXPECT_EQ(folder.Read("data/genres1.txt"), kTable);
            EXPECT_EQ(tk::Text(TableControl(TableEditorWindow)).substr(0, 1), "*");
            // One undo takes the restore back, one redo does it again.
            const std::vector<std::string> restored = GridTexts();
            headless::PressKey('Z', tk::kControl);
            EXPECT_EQ(GridTexts(), before);
            headless::PressKey('Y', tk::kControl);
            EXPECT_EQ(GridTexts(), restored);
            headless::Click(TableControl(TableSaveButton));
            headless::AnswerNextQuestion(tk::Answer::No);
        });
        headless::Click(Role(RatingButton));
        EXPECT_EQ(folder.Read("data/genres1.txt"), c.saved);
    }
}

TEST_F(BackupComparison, ATableNoDayHoldsIsNotCompared) {
    fs::remove_all(folder.At("toolsbak"));
    InTable([&] {
        Click(0, 0);
        headless::PressKey('B', tk::kControl);
        EXPECT_FALSE(tk::IsShown(TableControl(CompareStatus)));
    });
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().text, ReadLanguageText("84"));
}

TEST_F(BackupComparison, TheFilterBarsCountFollowsTheComparisonsViews) {
    InTable([&] {
        headless::Focus(Grid());
        headless::PressKey('L', tk::kControl | tk::kShift);
        headless::PressKey(key::kEscape);
        const auto shownOf = [](int shown, int total) {
            return FillMarks(ReadLanguageText("94"), {{"{shown}", std::to_string(shown)},
                                                      {"{total}", std::to_string(total)}});
        };
        EXPECT_EQ(tk::Text(TableControl(FilterStatus)), shownOf(4, 4));
        CompareWithEarlierDay();
        ChooseInMenu(kOnlyDiffering);
        ASSERT_EQ(tk::RowCount(Grid()), 2);  // Sport, New
        EXPECT_EQ(tk::Text(TableControl(FilterStatus)), shownOf(2, 4));
        // A row taken out while comparing.
        Click(1, 0);
        headless::PressKey(key::kMinus, tk::kControl);
        EXPECT_EQ(tk::RowCount(Grid()), 1);
        EXPECT_EQ(tk::Text(TableControl(FilterStatus)), shownOf(1, 3));
    });
}

TEST_F(BackupComparison, RowsRestoredAfterAClearedNameLeftTheFilter) {
    std::string saved;
    InTable([&] {
        CompareWithEarlierDay();
        headless::Focus(Grid());
        headless::PressKey('L', tk::kControl | tk::kShift);
        headless::Pick(TableControl(FilterColumn), 0);
        headless::Type("e");  // Puzzle, New
        headless::PressKey(key::kEscape);
        ASSERT_EQ(tk::RowCount(Grid()), 2);
        Click(1, 0);                       // New
        headless::PressKey(key::kDelete);  // its name cleared: the filter drops it
        EXPECT_EQ(tk::RowCount(Grid()), 1);
        fprintf(stderr, "grid current after clear: %d\n", Current().row);
        ChooseInMenu(kRestoreRows);  // meant for the row the grid shows as current
        for (int row = 0; row < tk::RowCount(Grid()); ++row) {
            fprintf(stderr, "grid row %d: %s\n", row, (Cell(row, 0) + ";" + Cell(row, 1)).c_str());
        }
        headless::Click(TableControl(TableSaveButton));
        saved = folder.Read("data/genres1.txt");
    });
    fprintf(stderr, "saved:\n%s\n", saved.c_str());
    // Puzzle's row was the only one shown; only it (unchanged since the day)
    // could be restored: the file holds what it held, with New's name cleared.
    EXPECT_EQ(saved,
              kHeader + kAction + ";9;1976;\r\nSport;7;1980;\r\nPuzzle;5;1990;\r\n;1;2000;\r\n");
}

TEST_F(BackupComparison, RestoringTwoAddedRowsOfASortedGridTakesOutThoseRows) {
    const std::string copy =
        kHeader + kAction +
        ";9;1976;\r\nSport;7;1980;\r\nPuzzle;5;1990;\r\nKeep;3;1;\r\nTail;4;2;\r\n";
    const std::string now =
        kHeader + kAction +
        ";9;1976;\r\nSport;7;1980;\r\nPuzzle;5;1990;\r\nZap;2;3;\r\nKeep;3;1;\r\n"
        "New;1;2000;\r\nTail;4;2;\r\n";
    GameFolder::WriteAt(folder.At("toolsbak") / SystemPathOf(DayStamp(kEarlierDay)) / "genres1.txt",
                        copy);
    folder.Write("data/genres1.txt", now);
    std::string saved;
    InTable([&] {
        CompareWithEarlierDay();
        headless::ClickTitle(Grid(), 1);  // New 1, Zap 2, Keep 3, Tail 4, ...
        ASSERT_EQ(Cell(0, 0), "New");
        ASSERT_EQ(Cell(1, 0), "Zap");
        Click(0, 0);
        Click(1, 0, tk::kShift);
        ChooseInMenu(kRestoreRows);  // the two added rows go
        headless::Click(TableControl(TableSaveButton));
        saved = folder.Read("data/genres1.txt");
    });
    EXPECT_EQ(saved, copy);
}

}  // namespace
