// A table compared with an earlier copy of it, such as a day's backup: rows
// paired by their name (the first cell), the cells of each pair that differ,
// the rows the copy lacks and the rows only the copy has. Rows of one name
// pair in their order, so that rows whose name is empty or repeated fall back
// to their places among the rows of that name, and an inserted or deleted row
// marks no row after it.
#pragma once

#include <cstddef>
#include <vector>

#include "table/edit_history.h"
#include "table/row_store.h"

namespace table {

struct Comparison {
    // For each row of the table, the copy's row it is paired with, or -1 for
    // a row the copy lacks (added).
    std::vector<int> copyRow;
    // The copy's rows no row of the table is paired with (missing), in order.
    std::vector<int> missing;
    // The cells of paired rows whose texts differ, row by row; a field beyond
    // the columns counts as a cell.
    std::vector<Cell> changed;

    std::size_t AddedCount() const;
};

Comparison CompareTables(const RowStore& table, const RowStore& copy);

// Compares the cells of the rows first to last again, after cells of them
// other than their names changed: their pairs stay.
void CompareRowsAgain(const RowStore& table, const RowStore& copy, int first, int last,
                      Comparison& comparison);

}  // namespace table
