// A table compared with an earlier copy: rows paired by name, with their
// places among the rows of a repeated or empty name, and the cells, added
// rows and missing rows that differ; the copy's texts taken back into cells,
// rows or the whole table as one step, undone, and the bytes saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "table/table_comparison.h"
#include "table/table_document.h"
#include "table/table_file.h"
#include "table/table_restore.h"
#include "table/table_writing.h"
#include "tests/game_folder.h"

namespace table {
inline std::ostream& operator<<(std::ostream& out, Cell cell) {
    return out << "(" << cell.row << ", " << cell.column << ")";
}
}  // namespace table

namespace {

using Rows = std::vector<std::vector<std::string_view>>;

table::RowStore Store(const Rows& rows, int columns = 2) {
    table::RowStore store;
    store.SetColumns(columns);
    for (const auto& fields : rows) {
        store.AppendRow(fields);
    }
    return store;
}

TEST(TableComparison, RowsPairByNameAndTheirDifferencesAreCounted) {
    struct Case {
        const char* what;
        Rows table;
        Rows copy;
        std::vector<int> copyRow;
        std::vector<int> missing;
        std::vector<table::Cell> changed;
    };
    const Case cases[] = {
        {"the same", {{"a", "1"}, {"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {0, 1}, {}, {}},
        {"a changed cell",
         {{"a", "1"}, {"b", "3"}},
         {{"a", "1"}, {"b", "2"}},
         {0, 1},
         {},
         {{1, 1}}},
        {"a row put in marks no row after it",
         {{"a", "1"}, {"n", "9"}, {"b", "2"}},
         {{"a", "1"}, {"b", "2"}},
         {0, -1, 1},
         {},
         {}},
        {"a row taken out is missing", {{"b", "2"}}, {{"a", "1"}, {"b", "2"}}, {1}, {0}, {}},
        {"a moved row is no difference",
         {{"b", "2"}, {"a", "1"}},
         {{"a", "1"}, {"b", "2"}},
         {1, 0},
         {},
         {}},
        {"a repeated name pairs in order",
         {{"a", "1"}, {"a", "2"}, {"a", "3"}},
         {{"a", "1"}, {"a", "5"}},
         {0, 1, -1},
         {},
         {{1, 1}}},
        {"empty names pair in order",
         {{"", "1"}, {"", "2"}},
         {{"", "1"}, {"", "3"}, {"", "4"}},
         {0, 1},
         {2},
         {{1, 1}}},
        {"a field beyond the columns counts", {{"a", "1", "x"}}, {{"a", "1"}}, {0}, {}, {{0, 2}}},
        {"fewer fields than columns are empty cells", {{"a"}}, {{"a", ""}}, {0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const table::RowStore table = Store(c.table);
        const table::RowStore copy = Store(c.copy);
        const table::Comparison comparison = table::CompareTables(table, copy);
        EXPECT_EQ(comparison.copyRow, c.copyRow);
        EXPECT_EQ(comparison.missing, c.missing);
        EXPECT_EQ(comparison.changed, c.changed);
        EXPECT_EQ(comparison.AddedCount(),
                  static_cast<std::size_t>(std::count(c.copyRow.begin(), c.copyRow.end(), -1)));
    }
}

// A table and its copy read from files, as the table window reads them.
class Files : public testing::Test {
protected:
    void TearDown() override {
        CloseFile(tableFile_);
        CloseFile(copyFile_);
    }

    void Load(const std::string& tableBytes, const std::string& copyBytes) {
        folder_.Write("t.txt", tableBytes);
        folder_.Write("c.txt", copyBytes);
        tableFile_ = OpenForUpdate(folder_.ProgramFolder() + "\\t.txt");
        copyFile_ = OpenForUpdate(folder_.ProgramFolder() + "\\c.txt");
        ASSERT_NE(tableFile_, 0);
        ASSERT_NE(copyFile_, 0);
        document.StartReading(tableFile_, std::size_t{1} << 20);
        copy.StartReading(copyFile_, std::size_t{1} << 20);
        ASSERT_TRUE(document.ReadThrough() && copy.ReadThrough());
        Compare();
    }
    void Compare() { comparison = table::CompareTables(document.Rows(), copy.Rows()); }

    // Saves the table into its file and returns the file's bytes.
    std::string Saved() {
        table::CutCell cut;
        EXPECT_TRUE(table::WriteTable(document, tableFile_, cut));
        return folder_.Read("t.txt");
    }

    table::TableDocument document;
    table::TableDocument copy;
    table::Comparison comparison;

private:
    GameFolder folder_;
    platform::FileNumber tableFile_ = 0;
    platform::FileNumber copyFile_ = 0;
};

TEST_F(Files, ACopyInAnotherEncodingOrWithOtherLineEndsDiffersOnlyByItsCells) {
    // "名;值" and two rows: the table in GBK with CR LF, the copies in UTF-8
    // with LF, in UTF-16 with a mark, and in GBK without a final line end.
    const std::string gbk = "\xC3\xFB;\xD6\xB5;\r\n\xB6\xAF\xD7\xF7;1;\r\nb;2;\r\n";
    const std::string utf8 = "\xE5\x90\x8D;\xE5\x80\xBC;\n\xE5\x8A\xA8\xE4\xBD\x9C;1;\nb;3;\n";
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("n;v;\r\nb;2;\r\n")) {
        utf16.append({c, '\0'});
    }
    struct Case {
        const char* what;
        std::string copy;
        std::vector<int> copyRow;
        std::vector<int> missing;
        std::vector<table::Cell> changed;
    };
    const Case cases[] = {
        {"UTF-8 and LF", utf8, {0, 1}, {}, {{1, 1}}},
        {"UTF-16 with a mark", utf16, {-1, 0}, {}, {}},
        {"GBK without a final line end", gbk.substr(0, gbk.size() - 2), {0, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        Load(gbk, c.copy);
        EXPECT_EQ(comparison.copyRow, c.copyRow);
        EXPECT_EQ(comparison.missing, c.missing);
        EXPECT_EQ(comparison.changed, c.changed);
    }
}

TEST_F(Files, RestoringIsOneStepMarkedUnsavedThatUndoTakesBack) {
    const std::string copyBytes = "n;v;\r\na;1;\r\nb;2;\r\nc;3;\r\nd;4;\r\n";
    // b changed, x added, a and d missing.
    const std::string tableBytes = "n;v;\r\nb;7;\r\nx;9;\r\nc;3;\r\n";
    struct Case {
        const char* what;
        std::vector<int> rows;     // the table's rows restored
        std::vector<int> missing;  // the copy's missing rows put back
        std::string saved;
        std::vector<table::Cell> marked;
    };
    const Case cases[] = {
        {"the whole table", {0, 1, 2}, {0, 3}, copyBytes, {{1, 1}}},
        {"one changed row", {0}, {}, "n;v;\r\nb;2;\r\nx;9;\r\nc;3;\r\n", {{0, 1}}},
        {"an added row is taken out", {1}, {}, "n;v;\r\nb;7;\r\nc;3;\r\n", {}},
        {"a missing row goes back where it stood, above the first row",
         {},
         {0},
         "n;v;\r\na;1;\r\nb;7;\r\nx;9;\r\nc;3;\r\n",
         {}},
        {"the last missing row goes back after c",
         {},
         {3},
         "n;v;\r\nb;7;\r\nx;9;\r\nc;3;\r\nd;4;\r\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        Load(tableBytes, copyBytes);
        document.EditInParts(
            table::RestoreRows(document.Rows(), copy.Rows(), comparison, c.rows, c.missing));
        EXPECT_TRUE(document.HasChanges());
        std::vector<table::Cell> marked;
        for (int row = 0; row < document.RowCount(); ++row) {
            for (int column = 0; column < document.ColumnCount(); ++column) {
                if (document.IsChanged(row, column)) {
                    marked.push_back({row, column});
                }
            }
        }
        EXPECT_EQ(marked, c.marked);
        // Nothing reaches the file before the player saves.
        EXPECT_EQ(Saved(), c.saved);
        ASSERT_TRUE(document.Undo());
        EXPECT_FALSE(document.CanUndo());
        EXPECT_EQ(Saved(), tableBytes);
        ASSERT_TRUE(document.Redo());
        EXPECT_EQ(Saved(), c.saved);
    }
}

TEST_F(Files, RestoringABlockTakesTheCopysTextsOfItsPairedCellsOnly) {
    Load("n;v;w;\r\na;1;x;\r\nz;2;y;\r\nb;3;;\r\n", "n;v;w;\r\nb;5;6;\r\na;0;x;\r\n");
    // Rows a to b, columns v and w: a's v, and b's v and w, come back; z has
    // no row in the copy.
    document.EditKnownCells(
        table::RestoreCells(document.Rows(), copy.Rows(), comparison, {{0, 1}, {2, 2}}));
    EXPECT_EQ(Saved(), "n;v;w;\r\na;0;x;\r\nz;2;y;\r\nb;5;6;\r\n");
    Compare();
    EXPECT_TRUE(comparison.changed.empty());
    EXPECT_EQ(comparison.AddedCount(), 1U);
    document.Undo();
    EXPECT_EQ(Saved(), "n;v;w;\r\na;1;x;\r\nz;2;y;\r\nb;3;;\r\n");
}

}  // namespace
