// Columns that know their values: the kind each column is given from the
// cells its file holds, the marks on cells that break it after an edit, a
// paste or a replacement, and the question a save asks about them.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "localisation/language_file.h"
#include "table/table_document.h"
#include "table_editor/table_window_layout.h"
#include "tests/app_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace headless = tk::headless;
using table::ColumnKind;
using TableRole::TableGrid;
using TableRole::TableSaveButton;

// A table document read from a file of the test's own, its kinds wanted.
class Kinds : public testing::Test {
protected:
    void TearDown() override { platform::CloseFile(file_); }

    // Reads bytes as a table file, in pieces of piece bytes (0: in one read).
    void Load(const std::string& bytes, std::size_t piece = 0) {
        platform::CloseFile(file_);
        folder_.Write("t.txt", bytes);
        file_ = platform::OpenForUpdate(folder_.ProgramFolder() + "\\t.txt");
        ASSERT_NE(file_, 0);
        document.SetKindsWanted(true);
        document.StartReading(file_, piece == 0 ? std::size_t{1} << 24 : piece);
        while (document.ReadMore(piece == 0 ? std::size_t{1} << 24 : piece)) {
        }
        ASSERT_TRUE(document.Kinds().Decided());
    }

    table::TableDocument document;

private:
    GameFolder folder_;
    platform::FileNumber file_ = 0;
};

// A column's cells, the kind they give it, and texts that do or do not fit.
struct KindCase {
    std::vector<std::string> cells;
    ColumnKind kind;
    std::vector<std::string> fitting;
    std::vector<std::string> unfit;
};

TEST_F(Kinds, AColumnsKindComesFromEveryCellItsFileHolds) {
    const KindCase cases[] = {
        {{"1", "22", "333"},
         ColumnKind::Number,
         {"0", "-7", "+7", "0042", ""},
         {"1O", "1.5", " 1"}},
        {{"-5", "+3", "0"}, ColumnKind::Number, {"12"}, {"-", "+", "5-"}},
        {{"007", "010"}, ColumnKind::Number, {"8"}, {"x"}},
        // Empty cells tell nothing; an empty cell is a value not given yet.
        {{"1", "", "3"}, ColumnKind::Number, {"", "4"}, {"a"}},
        {{"1.5", "2"}, ColumnKind::Decimal, {"3", "3.25", "-.5", "7.", ""}, {"x", "1.2.3", "."}},
        {{"-0.5", "10.25"}, ColumnKind::Decimal, {"1"}, {"1,5"}},
        // Anything else, or nothing at all, is text.
        {{"", "", ""}, ColumnKind::Text, {"", "x"}, {}},
        {{"1", "a"}, ColumnKind::Text, {"anything"}, {}},
        {{"1.2.3", "4"}, ColumnKind::Text, {}, {}},
        {{" 1", "2"}, ColumnKind::Text, {}, {}},
        {{"\xA3\xB1", "2"}, ColumnKind::Text, {}, {}},  // a full-width 1
        {{"\xB6\xAF\xD7\xF7"}, ColumnKind::Text, {}, {}},
    };
    for (const KindCase& c : cases) {
        std::string bytes = "name;value;\r\n";
        for (std::size_t row = 0; row < c.cells.size(); ++row) {
            bytes.append(std::to_string(row)).append(";").append(c.cells[row]).append(";\r\n");
        }
        // Read whole and read a few bytes at a time, the kinds are the same.
        for (const std::size_t piece : {std::size_t{0}, std::size_t{7}}) {
            SCOPED_TRACE(bytes + " in pieces of " + std::to_string(piece));
            Load(bytes, piece);
            // The first column, numbers though it holds, names the rows.
            EXPECT_EQ(document.Kinds().Kind(0), ColumnKind::Text);
            EXPECT_EQ(document.Kinds().Kind(1), c.kind);
            for (const std::string& text : c.fitting) {
                EXPECT_TRUE(document.Kinds().Fits(1, text)) << text;
            }
            for (const std::string& text : c.unfit) {
                EXPECT_FALSE(document.Kinds().Fits(1, text)) << text;
            }
            EXPECT_TRUE(document.UnfitCells(10).empty());
        }
    }
}

// Every table of the sample game, and the tables the program ships in its
// tests, read without one cell marked; their number columns known as such.
TEST_F(Kinds, NoCellOfTheSampleTablesIsMarked) {
    const struct {
        const char* file;
        std::vector<ColumnKind> kinds;
    } tables[] = {
        {"genres1.txt", {ColumnKind::Text, ColumnKind::Number, ColumnKind::Number}},
        {"genres1_en.txt", {ColumnKind::Text, ColumnKind::Number}},
        {"research.txt",
         {ColumnKind::Text, ColumnKind::Text, ColumnKind::Text, ColumnKind::Number,
          ColumnKind::Number, ColumnKind::Number}},
        {"1/trainings.txt", {ColumnKind::Text, ColumnKind::Number}},
        {"3/trainings.txt", {ColumnKind::Text, ColumnKind::Number}},
        {"4/trainings.txt", {ColumnKind::Text, ColumnKind::Number}},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.file);
        Load(ReadBytes(fs::path(BRASK_SAMPLE_GAME) / "data" / t.file));
        for (std::size_t column = 0; column < t.kinds.size(); ++column) {
            EXPECT_EQ(document.Kinds().Kind(static_cast<int>(column)), t.kinds[column]) << column;
        }
        for (int row = 0; row < document.RowCount(); ++row) {
            for (int column = 0; column < document.ColumnCount(); ++column) {
                EXPECT_TRUE(document.Fits(row, column)) << row << "," << column;
            }
        }
    }
}

// 200 bad values planted at random in the number columns of a generated
// table are every cell marked, and no other cell is.
TEST_F(Kinds, EveryPlantedBadValueIsMarkedAndNothingElse) {
    constexpr int kRows = 400;
    constexpr int kColumns = 8;  // a name, then numbers, then a decimal column
    std::mt19937 random(20261213);
    std::string bytes = "name;a;b;c;d;e;f;g;\r\n";
    for (int row = 0; row < kRows; ++row) {
        bytes.append("row").append(std::to_string(row));
        for (int column = 1; column < kColumns - 1; ++column) {
            bytes.append(";").append(std::to_string(static_cast<int>(random() % 2000) - 1000));
        }
        bytes.append(";").append(std::to_string(random() % 100)).append(".");
        bytes.append(std::to_string(random() % 10)).append(";\r\n");
    }
    Load(bytes);
    const std::vector<std::string> bad = {"1O", "abc", "5 ", "--1", "1.5.", "\xA3\xB1", "x9", "."};
    std::set<std::pair<int, int>> planted;
    std::vector<table::NewText> texts;
    while (planted.size() < 200) {
        const table::Cell cell{static_cast<int>(random() % kRows),
                               1 + static_cast<int>(random() % (kColumns - 1))};
        if (planted.insert({cell.row, cell.column}).second) {
            texts.push_back({cell, bad[random() % bad.size()]});
        }
    }
    // A decimal number is a whole number's column's fault too.
    texts.push_back({{0, 1}, "2.5"});
    planted.insert({0, 1});
    document.EditCells(texts);
    std::set<std::pair<int, int>> marked;
    for (const table::Cell cell : document.UnfitCells(1000)) {
        marked.insert({cell.row, cell.column});
    }
    EXPECT_EQ(marked, planted);
    // Good values in their place unmark them.
    std::vector<table::NewText> mended;
    for (const auto& [row, column] : planted) {
        mended.push_back({{row, column}, column == kColumns - 1 ? "0.5" : "-3"});
    }
    document.EditCells(mended);
    EXPECT_TRUE(document.UnfitCells(1000).empty());
}

// The table window: a cell made into what its column does not take by an
// edit, a paste or a replacement is marked apart from the unsaved mark, with
// a tip; the titles' tips name the kinds; a save asks about the cells first.
const std::string kGenres = "name;gameplay;start;\r\nAction;9;1976;\r\nSport;7;1980;\r\n";

tk::Control Grid() {
    return TableControl(TableGrid);
}

void ClickCell(int row, int column, unsigned modifiers = 0) {
    int x = 5;
    for (int c = 0; c < column; ++c) {
        x += tk::ColumnWidth(Grid(), c);
    }
    headless::Press(Grid(), x, headless::kHeaderHeight + row * headless::kRowHeight + 5, modifiers);
}

// Types text over a cell and keeps it with Enter.
void TypeInto(int row, int column, const std::string& text) {
    ClickCell(row, column);
    headless::PressKey(tk::key::kF2);
    tk::SelectAllText(TableControl(TableRole::CellEditor));
    headless::Type(text);
    headless::ReleaseKey(tk::key::kEnter);
}

class GuardedColumns : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startMoney;5000\r\n");
        folder.Write("data/genres1.txt", kGenres);
        Start();
    }
    // Opens the genres table, does what is given, and closes it without saving.
    void InTable(std::function<void()> actions) {
        headless::WhenDialogOpens([&] {
            actions();
            headless::AnswerNextQuestion(tk::Answer::No);
        });
        headless::Click(Role(SettingsRole::RatingButton));
    }
    static std::string UnfitTip(const char* kindKey) {
        return FillMarks(ReadLanguageText("91"), {{"{kind}", ReadLanguageText(kindKey)}});
    }
};

TEST_F(GuardedColumns, AnEditAPasteAndAReplacementAreMarked) {
    InTable([&] {
        EXPECT_EQ(headless::ColumnTip(Grid(), 0), "name");
        EXPECT_EQ(headless::ColumnTip(Grid(), 1),
                  std::string("gameplay (").append(ReadLanguageText("89")).append(")"));

        TypeInto(0, 1, "1O");
        EXPECT_TRUE(tk::IsCellUnfit(Grid(), 0, 1));
        EXPECT_TRUE(tk::IsCellMarked(Grid(), 0, 1));
        EXPECT_EQ(tk::CellTip(Grid(), 0, 1), UnfitTip("89"));
        // A good number is only an unsaved edit.
        TypeInto(1, 1, "8");
        EXPECT_FALSE(tk::IsCellUnfit(Grid(), 1, 1));
        EXPECT_TRUE(tk::IsCellMarked(Grid(), 1, 1));
        EXPECT_EQ(tk::CellTip(Grid(), 1, 1), "");
        // The name column takes any text.
        TypeInto(1, 0, "42");
        EXPECT_FALSE(tk::IsCellUnfit(Grid(), 1, 0));

        // A paste a column too far puts a name into the years.
        headless::PutOnClipboard("Racing\t1983");
        ClickCell(1, 1);
        headless::PressKey('V', tk::kControl);
        EXPECT_TRUE(tk::IsCellUnfit(Grid(), 1, 1));
        EXPECT_FALSE(tk::IsCellUnfit(Grid(), 1, 2));
        headless::PressKey('Z', tk::kControl);
        EXPECT_FALSE(tk::IsCellUnfit(Grid(), 1, 1));

        // Replace all of "19" by "x" in the years.
        ClickCell(0, 2);
        ClickCell(1, 2, tk::kShift);
        headless::PressKey('H', tk::kControl);
        headless::Type("19");
        headless::Focus(TableControl(TableRole::ReplaceEdit));
        headless::Type("x");
        headless::Click(TableControl(TableRole::ReplaceAllButton));
        EXPECT_EQ(tk::CellText(Grid(), 0, 2), "x76");
        EXPECT_TRUE(tk::IsCellUnfit(Grid(), 0, 2));
        EXPECT_TRUE(tk::IsCellUnfit(Grid(), 1, 2));
    });
}

TEST_F(GuardedColumns, ASaveAsksAboutTheCellsAndDoesAsAnswered) {
    InTable([&] {
        TypeInto(1, 2, "198O");
        TypeInto(0, 1, "x");
        // No (or Cancel): nothing is written, and the first such cell is current.
        ClickCell(1, 0);
        headless::AnswerNextQuestion(tk::Answer::No);
        headless::Click(TableControl(TableSaveButton));
        ASSERT_EQ(headless::Questions().size(), 1u);
        const std::string question = headless::Questions().back().text;
        EXPECT_EQ(question,
                  ReadLanguageText("92") + "\r\n\r\n" +
                      FillMarks(ReadLanguageText("93"), {{"{row}", "1"},
                                                         {"{column}", tk::ColumnTitle(Grid(), 1)},
                                                         {"{text}", "x"}}) +
                      "\r\n" +
                      FillMarks(ReadLanguageText("93"), {{"{row}", "2"},
                                                         {"{column}", tk::ColumnTitle(Grid(), 2)},
                                                         {"{text}", "198O"}}));
        EXPECT_EQ(folder.Read("data/genres1.txt"), kGenres);
        EXPECT_EQ(headless::SelectedCells(Grid()).current, (tk::Cell{0, 1}));
        EXPECT_EQ(headless::FocusedControl()->role, TableGrid);

        // Yes: saved as it is.
        headless::AnswerNextQuestion(tk::Answer::Yes);
        headless::Click(TableControl(TableSaveButton));
        EXPECT_EQ(folder.Read("data/genres1.txt"),
                  "name;gameplay;start;\r\nAction;x;1976;\r\nSport;7;198O;\r\n");
        EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));

        // Mended, the save asks nothing.
        TypeInto(0, 1, "9");
        TypeInto(1, 2, "1980");
        const std::size_t asked = headless::Questions().size();
        headless::Click(TableControl(TableSaveButton));
        EXPECT_EQ(headless::Questions().size(), asked);
        EXPECT_EQ(folder.Read("data/genres1.txt"), kGenres);
    });
}

// Filling a block: Ctrl+Enter writes the edited text into every cell of the
// block, Ctrl+D the block's top row downwards (a one-row block takes the row
// above); each is one step, and a fill that breaks a column is marked.
TEST_F(GuardedColumns, ABlockIsFilledByCtrlEnterAndCtrlD) {
    folder.Write("data/genres1.txt",
                 "name;gameplay;start;\r\nA;1;1976;\r\nB;2;1977;\r\nC;3;1978;\r\nD;4;1979;\r\n");
    InTable([&] {
        const auto column = [](int c) {
            std::vector<std::string> texts;
            for (int row = 0; row < tk::RowCount(Grid()); ++row) {
                texts.push_back(tk::CellText(Grid(), row, c));
            }
            return texts;
        };
        // Rows 1 to 3 of the ratings, "5" typed, Ctrl+Enter.
        ClickCell(1, 1);
        ClickCell(3, 1, tk::kShift);
        headless::Type("5");
        headless::ReleaseKey(tk::key::kEnter, tk::kControl);
        EXPECT_EQ(column(1), (std::vector<std::string>{"1", "5", "5", "5"}));
        EXPECT_EQ(headless::SelectedCells(Grid()).block, (tk::CellBlock{{1, 1}, {3, 1}}));
        EXPECT_EQ(headless::FocusedControl()->role, TableGrid);
        headless::PressKey('Z', tk::kControl);  // one step
        EXPECT_EQ(column(1), (std::vector<std::string>{"1", "2", "3", "4"}));

        // Ctrl+D from the top row of a block of two columns.
        ClickCell(0, 1);
        ClickCell(2, 2, tk::kShift);
        headless::PressKey('D', tk::kControl);
        EXPECT_EQ(column(1), (std::vector<std::string>{"1", "1", "1", "4"}));
        EXPECT_EQ(column(2), (std::vector<std::string>{"1976", "1976", "1976", "1979"}));
        headless::PressKey('Z', tk::kControl);
        EXPECT_EQ(column(2), (std::vector<std::string>{"1976", "1977", "1978", "1979"}));
        // A one-row block takes the row above.
        ClickCell(3, 0);
        headless::PressKey('D', tk::kControl);
        EXPECT_EQ(column(0), (std::vector<std::string>{"A", "B", "C", "C"}));

        // A letter filled into the ratings is marked in every cell.
        ClickCell(0, 1);
        ClickCell(1, 1, tk::kShift);
        headless::PressKey(tk::key::kF2);
        tk::SelectAllText(TableControl(TableRole::CellEditor));
        headless::Type("x");
        headless::ReleaseKey(tk::key::kEnter, tk::kControl);
        EXPECT_TRUE(tk::IsCellUnfit(Grid(), 0, 1));
        EXPECT_TRUE(tk::IsCellUnfit(Grid(), 1, 1));
        EXPECT_FALSE(tk::IsCellUnfit(Grid(), 2, 1));

        headless::AnswerNextQuestion(tk::Answer::Yes);
        headless::Click(TableControl(TableSaveButton));
        EXPECT_EQ(folder.Read("data/genres1.txt"),
                  "name;gameplay;start;\r\nA;x;1976;\r\nB;x;1977;\r\nC;3;1978;\r\nC;4;1979;\r\n");
    });
}

}  // namespace
