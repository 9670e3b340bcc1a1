// A table compared with an earlier copy: rows paired by name, with their
// places among the rows of a repeated or empty name, and the cells, added
// rows and missing rows that differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_comparison.h"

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

}  // namespace
