// Taking back an earlier copy's texts into a table compared with it: the
// parts of the one step that gives cells, rows or the whole table what the
// copy holds.
#pragma once

#include <span>
#include <vector>

#include "table/edit_history.h"
#include "table/row_store.h"
#include "table/table_comparison.h"

namespace table {

// The copy's texts for the cells of block that lie in rows paired with the
// copy's; cells of rows the copy lacks stay as they are.
std::vector<CellEdit> RestoreCells(const RowStore& table, const RowStore& copy,
                                   const Comparison& comparison, CellBlock block);

// The parts that make the table's rows (ascending) as the copy has them: a
// paired row takes the copy's fields, a row the copy lacks is taken out, and
// each of the copy's missing rows (ascending) is put back after the table's
// row paired with the nearest of the copy's rows above it (at the top when
// there is none), in the copy's order.
std::vector<EditStep> RestoreRows(const RowStore& table, const RowStore& copy,
                                  const Comparison& comparison, std::span<const int> rows,
                                  std::span<const int> missing);

// Where RestoreRows would put each of the missing rows, in the table as it is
// now: before which of its rows (the row count for after the last).
std::vector<int> MissingRowPlaces(const Comparison& comparison, int copyRows);

}  // namespace table
