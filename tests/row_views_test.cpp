// Sorting and filtering the table's rows as views, as a player does it: the
// title clicks, the filter bar, edits and row commands made through a view,
// and the bytes on disk, which keep the file's order.
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "localisation/language_file.h"
#include "table/row_view.h"
#include "table_editor/go_to_row.h"
#include "table_editor/table_search_window.h"
#include "table_editor/table_window_layout.h"
#include "tests/app_fixture.h"

namespace {

namespace headless = tk::headless;
using namespace TableRole;
using SettingsRole::RatingButton;
namespace key = tk::key;

TEST(CellFilter, KeepsCellsAsTheColumnsKindReadsTheFilter) {
    using table::ColumnKind;
    struct Case {
        const char* filter;
        ColumnKind kind;
        const char* cell;
        bool kept;
    };
    const Case cases[] = {
        // Text, found as find finds it: letters without case, anywhere.
        {"ab", ColumnKind::Text, "xAbx", true},
        {"ab", ColumnKind::Text, "a b", false},
        {"\xB6\xAF", ColumnKind::Text, "\xB6\xAF\xD7\xF7", true},
        // No match straddling two characters: D7 F7 holds no "\xF7\xB6".
        {"\xF7\xB6", ColumnKind::Text, "\xD7\xF7\xB6\xAF", false},
        // A comparison is text in a text column.
        {">5", ColumnKind::Text, "9", false},
        {">5", ColumnKind::Text, "a>5", true},
        // Comparisons in number columns.
        {">100", ColumnKind::Number, "101", true},
        {">100", ColumnKind::Number, "100", false},
        {">=100", ColumnKind::Number, "100", true},
        {"<5", ColumnKind::Number, "-3", true},
        {"<=5", ColumnKind::Number, "5", true},
        {"<=5", ColumnKind::Number, "6", false},
        {"=7", ColumnKind::Number, "+7", true},
        {" 10 .. 20 ", ColumnKind::Number, "10", true},
        {"10..20", ColumnKind::Number, "20", true},
        {"10..20", ColumnKind::Number, "21", false},
        {">1.5", ColumnKind::Decimal, "1.75", true},
        {">1.5", ColumnKind::Decimal, "1.5", false},
        // Cells that are no numbers pass no comparison; an empty cell neither.
        {">0", ColumnKind::Number, "", false},
        {">0", ColumnKind::Number, "x", false},
        // What is no comparison is found as text: "20..10" is no range.
        {"20..10", ColumnKind::Number, "20..10", true},
        {"1", ColumnKind::Number, "210", true},
        {">x", ColumnKind::Number, "5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter).append(" / ").append(c.cell));
        EXPECT_EQ(table::CellFilter(c.filter, c.kind).Keeps(c.cell), c.kept);
    }
}

table::RowStore StoreOf(const std::vector<std::vector<std::string>>& rows) {
    table::RowStore store;
    store.SetColumns(static_cast<int>(rows.front().size()));
    for (const auto& row : rows) {
        store.AppendRow({row.begin(), row.end()});
    }
    return store;
}

TEST(SortRows, NumbersAsNumbersTextByItsBytesEmptyCellsLast) {
    // name; a whole-number column; a decimal one; text.
    const table::RowStore store = StoreOf({
        {"a", "10", "1.5", "b"},
        {"b", "9", "", "B"},
        {"c", "", "-2", "a"},
        {"d", "10", "0.25", ""},
        {"e", "-1", "10", "\xB0\xA1"},
    });
    table::ColumnKinds kinds;
    kinds.Take(store, 0, store.Count());
    kinds.Decide();
    ASSERT_EQ(kinds.Kind(1), table::ColumnKind::Number);
    ASSERT_EQ(kinds.Kind(2), table::ColumnKind::Decimal);
    using enum table::SortOrder;
    struct Case {
        int column;
        table::SortOrder order;
        std::vector<int> rows;
    };
    const Case cases[] = {
        // Equal numbers keep the file's order, either way round.
        {1, Up, {4, 1, 0, 3, 2}},
        {1, Down, {0, 3, 1, 4, 2}},
        {2, Up, {2, 3, 0, 4, 1}},
        {2, Down, {4, 0, 3, 2, 1}},
        // Bytes: "B" before "a" before "b", a GBK character after them.
        {3, Up, {1, 2, 0, 4, 3}},
        {3, Down, {4, 0, 2, 1, 3}},
        {3, None, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        std::vector<int> rows{0, 1, 2, 3, 4};
        table::SortRows(store, kinds, {c.column, c.order}, rows);
        EXPECT_EQ(rows, c.rows);
    }
    // Filters combine; a sort orders only the rows kept.
    const std::vector<table::ColumnFilter> filters{{1, ">=9"}, {3, "b"}};
    std::vector<int> kept = table::FilteredRows(store, kinds, filters);
    EXPECT_EQ(kept, (std::vector<int>{0, 1}));
    table::SortRows(store, kinds, {1, Up}, kept);
    EXPECT_EQ(kept, (std::vector<int>{1, 0}));
}

const std::string kHeader = "name;cost;kind;\r\n";
const std::string kTable = kHeader +
                           "Sport;30;ab;\r\nPuzzle;5;b;\r\nAction;120;a;\r\nRacing;5;B;\r\n"
                           "Quiz;;a;\r\n";

tk::Control Grid() {
    return TableControl(TableGrid);
}

std::string Cell(int row, int column) {
    return tk::CellText(Grid(), row, column);
}

// The grid's first column, top to bottom.
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int row = 0; row < tk::RowCount(Grid()); ++row) {
        names.push_back(Cell(row, 0));
    }
    return names;
}

// Makes the grid's cell current by the keyboard alone.
void GoTo(int row, int column) {
    headless::Focus(Grid());
    headless::PressKey(key::kHome, tk::kControl);
    for (int i = 0; i < row; ++i) {
        headless::PressKey(key::kDown);
    }
    for (int i = 0; i < column; ++i) {
        headless::PressKey(key::kRight);
    }
}

void TypeInto(int row, int column, const std::string& text) {
    GoTo(row, column);
    headless::Type(text);
    headless::PressKey(key::kEnter);
}

// Ctrl+Shift+L's bar: the column picked, the filter typed over the field's text.
void Filter(int column, const std::string& text) {
    if (!tk::IsShown(TableControl(FilterEdit))) {
        headless::Focus(Grid());
        headless::PressKey('L', tk::kControl | tk::kShift);
    }
    // Picking the column puts the keys in the field, its text selected.
    headless::Pick(TableControl(FilterColumn), column);
    headless::Type(text);
    headless::PressKey(key::kEscape);
}

std::string ShownOf(int shown, int total) {
    return FillMarks(ReadLanguageText("94"),
                     {{"{shown}", std::to_string(shown)}, {"{total}", std::to_string(total)}});
}

class RowViews : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startMoney;5000\r\n");
        folder.Write("data/genres1.txt", kTable);
        Start();
    }

    // Opens the genres table, does what is given in it, and closes it
    // without saving what was not saved.
    void InTable(std::function<void()> actions) {
        headless::WhenDialogOpens([&] {
            actions();
            headless::AnswerNextQuestion(tk::Answer::No);
        });
        headless::Click(Role(RatingButton));
    }

    static void Save() { headless::Click(TableControl(TableSaveButton)); }
};

TEST_F(RowViews, TitleClicksSortTheGridAndTheFileKeepsItsOrder) {
    InTable([&] {
        using Names_ = std::vector<std::string>;
        headless::ClickTitle(Grid(), 1);
        EXPECT_EQ(Names(), (Names_{"Puzzle", "Racing", "Sport", "Action", "Quiz"}));
        EXPECT_EQ(tk::ColumnSortMark(Grid(), 1), tk::SortMark::Up);
        headless::ClickTitle(Grid(), 1);
        EXPECT_EQ(Names(), (Names_{"Action", "Sport", "Puzzle", "Racing", "Quiz"}));
        EXPECT_EQ(tk::ColumnSortMark(Grid(), 1), tk::SortMark::Down);
        // Another column: up by it, the first column's arrow gone.
        headless::ClickTitle(Grid(), 0);
        EXPECT_EQ(Names(), (Names_{"Action", "Puzzle", "Quiz", "Racing", "Sport"}));
        EXPECT_EQ(tk::ColumnSortMark(Grid(), 1), tk::SortMark::None);
        EXPECT_EQ(tk::ColumnSortMark(Grid(), 0), tk::SortMark::Up);
        // Saved while sorted, with no edit: the same bytes.
        Save();
        EXPECT_EQ(folder.Read("data/genres1.txt"), kTable);
        // An edit lands in its row of the file; the row stays where it shows.
        TypeInto(2, 1, "7");
        EXPECT_EQ(Cell(2, 0), "Quiz");
        EXPECT_EQ(Cell(2, 1), "7");
        Save();
        EXPECT_EQ(
            folder.Read("data/genres1.txt"),
            kHeader +
                "Sport;30;ab;\r\nPuzzle;5;b;\r\nAction;120;a;\r\nRacing;5;B;\r\nQuiz;7;a;\r\n");
        // A cell being edited when a title is clicked keeps its text, in its
        // row. Down, then back to the file's order.
        GoTo(0, 1);
        headless::Type("8");
        headless::ClickTitle(Grid(), 0);
        headless::ClickTitle(Grid(), 0);
        EXPECT_EQ(Names(), (Names_{"Sport", "Puzzle", "Action", "Racing", "Quiz"}));
        EXPECT_EQ(Cell(2, 1), "8");
        EXPECT_EQ(tk::ColumnSortMark(Grid(), 0), tk::SortMark::None);
    });
}

TEST_F(RowViews, FiltersCombineAndCommandsWorkOnTheRowsShown) {
    InTable([&] {
        using Names_ = std::vector<std::string>;
        const tk::Control status = TableControl(FilterStatus);
        Filter(2, "b");
        EXPECT_EQ(Names(), (Names_{"Sport", "Puzzle", "Racing"}));
        EXPECT_EQ(tk::Text(status), ShownOf(3, 5));
        // The keys went back to the grid with the filter kept.
        EXPECT_EQ(headless::FocusedControl()->role, TableGrid);
        Filter(1, "<=5");
        EXPECT_EQ(Names(), (Names_{"Puzzle", "Racing"}));
        EXPECT_EQ(tk::Text(status), ShownOf(2, 5));
        // Each column's filter shows again when its column is picked.
        headless::Pick(TableControl(FilterColumn), 2);
        EXPECT_EQ(tk::Text(TableControl(FilterEdit)), "b");

        // Replace all: within the rows shown only, and saying so.
        headless::Focus(Grid());
        headless::PressKey('H', tk::kControl);
        headless::Type("b");
        headless::Focus(TableControl(ReplaceEdit));
        headless::Type("c");
        headless::Click(TableControl(ReplaceAllButton));
        EXPECT_EQ(tk::Text(TableControl(FindStatus)),
                  FillMarks(ReadLanguageText("96"), {{"{count}", "2"}}));
        headless::PressKey(key::kEscape);
        // The rows stay shown though they no longer hold the filter's text.
        EXPECT_EQ(Names(), (Names_{"Puzzle", "Racing"}));
        // A block over both rows deleted: two rows apart in the file, one step.
        GoTo(0, 0);
        headless::PressKey(key::kDown, tk::kShift);
        headless::PressKey(key::kMinus, tk::kControl);
        EXPECT_EQ(tk::RowCount(Grid()), 0);
        EXPECT_EQ(tk::Text(status), ShownOf(0, 3));
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(Names(), (Names_{"Puzzle", "Racing"}));
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(Cell(0, 2), "b");
        // A row inserted below one shown is put in beside it in the file.
        GoTo(0, 0);
        headless::ChooseInNextMenu(6);  // Insert row below
        headless::RightClick(Grid(), -1, -1);
        EXPECT_EQ(Names(), (Names_{"Puzzle", "", "Racing"}));
        EXPECT_EQ(tk::Text(status), ShownOf(3, 6));
        // Ctrl+Shift+L again: the bar and its filters go, every row shows.
        headless::Focus(Grid());
        headless::PressKey('L', tk::kControl | tk::kShift);
        EXPECT_FALSE(tk::IsShown(TableControl(FilterEdit)));
        EXPECT_EQ(Names(), (Names_{"Sport", "Puzzle", "", "Action", "Racing", "Quiz"}));
        Save();
        EXPECT_EQ(folder.Read("data/genres1.txt"),
                  kHeader +
                      "Sport;30;ab;\r\nPuzzle;5;b;\r\n;;;\r\nAction;120;a;\r\nRacing;5;B;\r\n"
                      "Quiz;;a;\r\n");
    });
}

TEST_F(RowViews, RowsInsertedWhileSortedShowBesideTheirRow) {
    InTable([&] {
        using Names_ = std::vector<std::string>;
        headless::ClickTitle(Grid(), 1);  // Puzzle Racing Sport Action Quiz
        GoTo(2, 0);
        headless::PressKey(key::kPlus, tk::kControl);  // above Sport
        EXPECT_EQ(Names(), (Names_{"Puzzle", "Racing", "", "Sport", "Action", "Quiz"}));
        EXPECT_EQ(headless::SelectedCells(Grid()).current.row, 2);
        headless::Type("New");
        headless::PressKey(key::kEnter);
        // Duplicated below the original in the file and in the grid.
        GoTo(0, 0);
        headless::ChooseInNextMenu(7);  // Duplicate rows
        headless::RightClick(Grid(), -1, -1);
        EXPECT_EQ(Names(),
                  (Names_{"Puzzle", "Puzzle", "Racing", "New", "Sport", "Action", "Quiz"}));
        Save();
        EXPECT_EQ(folder.Read("data/genres1.txt"),
                  kHeader +
                      "New;;;\r\nSport;30;ab;\r\nPuzzle;5;b;\r\nPuzzle;5;b;\r\n"
                      "Action;120;a;\r\nRacing;5;B;\r\nQuiz;;a;\r\n");
    });
}

TEST_F(RowViews, GoToARowTheFilterHidesTakesTheFilterAway) {
    InTable([&] {
        Filter(2, "b");  // Sport, Puzzle, Racing
        headless::Focus(Grid());
        headless::WhenDialogOpens([] {
            headless::Type("3");  // Action, the file's third row
            headless::PressKey(key::kEnter);
        });
        headless::PressKey('G', tk::kControl);
        EXPECT_FALSE(headless::IsOpen(kGoToWindow));
        EXPECT_EQ(tk::RowCount(Grid()), 5);
        EXPECT_EQ(Cell(headless::SelectedCells(Grid()).current.row, 0), "Action");
    });
}

TEST_F(RowViews, ASearchResultInARowTheFilterHidesTakesTheFilterAway) {
    InTable([&] {
        headless::ClickTitle(Grid(), 1);
        Filter(0, "Puz");
        ASSERT_EQ(Names(), std::vector<std::string>{"Puzzle"});
        headless::WhenDialogOpens([] {
            headless::Type("Racing");
            headless::PressKey(key::kEnter);  // to the results
            headless::PressKey(key::kEnter);  // the first opened
        });
        headless::Focus(Grid());
        headless::PressKey('F', tk::kControl | tk::kShift);
        // Every row again, still sorted, Racing's name current.
        EXPECT_EQ(Names(),
                  (std::vector<std::string>{"Puzzle", "Racing", "Sport", "Action", "Quiz"}));
        EXPECT_EQ(headless::SelectedCells(Grid()).current, (tk::Cell{1, 0}));
        EXPECT_EQ(tk::Text(TableControl(FilterEdit)), "");
        EXPECT_EQ(tk::Text(TableControl(FilterStatus)), ShownOf(5, 5));
    });
}

// Random edits, pastes, row commands and undos made through random sorts and
// filters, against a model that keeps the rows in the file's order. Each row
// carries its own name, which no edit changes, so that the model finds the
// row the grid shows.
TEST_F(RowViews, EditsThroughRandomViewsLandInTheirRowsOfTheFile) {
    std::mt19937 random(20261213);
    const auto pick = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    std::string text = kHeader;
    struct Model {
        std::vector<std::string> order;                         // names in file order
        std::map<std::string, std::vector<std::string>> cells;  // the other two cells
    } model;
    for (int row = 0; row < 12; ++row) {
        const std::string name = std::string("r").append(std::to_string(row));
        const std::vector<std::string> cells{std::to_string(pick(50)), pick(2) ? "ab" : "b"};
        model.order.push_back(name);
        model.cells[name] = cells;
        text.append(name).append(";").append(cells[0]).append(";").append(cells[1]).append(";\r\n");
    }
    folder.Write("data/genres1.txt", text);
    std::vector<Model> undo;
    std::vector<Model> redo;
    int made = 0;
    const auto step = [&](const Model& before) {
        undo.push_back(before);
        redo.clear();
    };
    const auto nameAt = [](int row) { return Cell(row, 0); };
    const auto at = [&model](const std::string& name) {
        return std::find(model.order.begin(), model.order.end(), name) - model.order.begin();
    };
    InTable([&] {
        for (int turn = 0; turn < 150; ++turn) {
            SCOPED_TRACE(turn);
            const int rows = tk::RowCount(Grid());
            const int action = pick(9);
            const Model before = model;
            if (action == 0) {
                headless::ClickTitle(Grid(), pick(3));
            } else if (action == 1 && tk::IsShown(TableControl(FilterEdit)) && pick(3) == 0) {
                // The bar hidden, with every filter.
                headless::Focus(Grid());
                headless::PressKey('L', tk::kControl | tk::kShift);
            } else if (action == 1) {
                const char* filters[] = {"a", "b", ">20", "<=30", "10..40", "1"};
                Filter(1 + pick(2), filters[pick(6)]);
            } else if (rows > 0 && action == 2) {
                const int row = pick(rows);
                const int column = 1 + pick(2);
                const std::string typed = std::to_string(100 + made++);
                model.cells[nameAt(row)][static_cast<std::size_t>(column - 1)] = typed;
                TypeInto(row, column, typed);
                step(before);
            } else if (rows > 0 && action == 3) {
                const int row = pick(rows);
                const std::string first = std::to_string(100 + made++);
                const std::string second = std::to_string(100 + made++);
                headless::PutOnClipboard(std::string(first)
                                             .append("\t")
                                             .append(second)
                                             .append("\r\n")
                                             .append(second)
                                             .append("\t")
                                             .append(first));
                const int last = std::min(row + 1, rows - 1);
                for (int r = row; r <= last; ++r) {
                    model.cells[nameAt(r)] = r == row ? std::vector<std::string>{first, second}
                                                      : std::vector<std::string>{second, first};
                }
                GoTo(row, 1);
                headless::PressKey('V', tk::kControl);
                step(before);
            } else if (rows > 0 && (action == 4 || action == 5) &&
                       std::find(model.order.begin(), model.order.end(), "") == model.order.end()) {
                // A row put in above or below, then named.
                const int row = pick(rows);
                const std::string name = std::string("n").append(std::to_string(made++));
                const auto place = at(nameAt(row)) + (action == 5 ? 1 : 0);
                GoTo(row, 0);
                if (action == 4) {
                    headless::PressKey(key::kPlus, tk::kControl);
                } else {
                    headless::ChooseInNextMenu(6);
                    headless::RightClick(Grid(), -1, -1);
                }
                const int shownAt = headless::SelectedCells(Grid()).current.row;
                EXPECT_EQ(shownAt, row + (action == 5 ? 1 : 0));
                model.order.insert(model.order.begin() + place, "");
                model.cells[""] = {"", ""};
                step(before);
                const Model unnamed = model;
                model.order[static_cast<std::size_t>(place)] = name;
                model.cells[name] = {"", ""};
                TypeInto(shownAt, 0, name);
                step(unnamed);
            } else if (rows > 0 && action == 6) {
                const int row = pick(rows);
                const int last = std::min(row + pick(3), rows - 1);
                for (int r = row; r <= last; ++r) {
                    model.order.erase(model.order.begin() + at(nameAt(r)));
                }
                GoTo(row, 1);
                for (int r = row; r < last; ++r) {
                    headless::PressKey(key::kDown, tk::kShift);
                }
                headless::PressKey(key::kMinus, tk::kControl);
                step(before);
            } else if (action == 7 && !undo.empty()) {
                redo.push_back(model);
                model = undo.back();
                undo.pop_back();
                headless::PressKey('Z', tk::kControl);
            } else if (action == 8 && !redo.empty()) {
                undo.push_back(model);
                model = redo.back();
                redo.pop_back();
                headless::PressKey('Y', tk::kControl);
            }
            // Every row the grid shows holds its model row's cells.
            for (int row = 0; row < tk::RowCount(Grid()); ++row) {
                const auto found = model.cells.find(nameAt(row));
                ASSERT_NE(found, model.cells.end()) << nameAt(row);
                ASSERT_EQ(Cell(row, 1), found->second[0]) << nameAt(row);
                ASSERT_EQ(Cell(row, 2), found->second[1]) << nameAt(row);
            }
        }
        Save();
        std::string expected = kHeader;
        for (const std::string& name : model.order) {
            const auto& cells = model.cells[name];
            expected.append(name).append(";").append(cells[0]).append(";").append(cells[1]).append(
                ";\r\n");
        }
        EXPECT_EQ(folder.Read("data/genres1.txt"), expected);
    });
}

TEST_F(RowViews, F2AndEnterInASortedGridKeepTheRowsText) {
    InTable([&] {
        headless::ClickTitle(Grid(), 1);  // Puzzle, Racing, Sport, Action, Quiz
        ASSERT_EQ(Cell(0, 0), "Puzzle");
        GoTo(0, 0);
        headless::PressKey(key::kF2);
        EXPECT_EQ(tk::Text(TableControl(CellEditor)), "Puzzle");
        headless::PressKey(key::kEnter);
        EXPECT_EQ(Cell(0, 0), "Puzzle");
        Save();
        EXPECT_EQ(folder.Read("data/genres1.txt"), kTable);
    });
}

TEST_F(RowViews, CopyInASortedGridCopiesTheRowsShown) {
    InTable([&] {
        headless::ClickTitle(Grid(), 0);  // Action, Puzzle, Quiz, Racing, Sport
        ASSERT_EQ(Cell(2, 0), "Quiz");
        GoTo(1, 0);
        headless::PressKey(key::kDown, tk::kShift);
        headless::PressKey(key::kDown, tk::kShift);
        headless::PressKey('C', tk::kControl);
        EXPECT_EQ(headless::ClipboardContents(), "Puzzle\r\nQuiz\r\nRacing\r\n");
    });
}

}  // namespace
