// Views of a table's rows that leave the file's order alone: the rows that
// the filters of some columns keep, sorted by one column, given as a list of
// the table's rows.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "table/column_kinds.h"
#include "table/row_store.h"

namespace table {

// What the cells of one column must hold for their rows to stay: the text,
// found as find finds it; or, in a column of numbers, a comparison when the
// text is one: ">100", ">=1.5", "<5", "<=5", "=5" or "10..20" (both ends in).
struct ColumnFilter {
    int column = 0;
    std::string text;
};

// Rows sorted up or down by one column: numbers as numbers in a column of
// numbers, any other text by its bytes, which order the table's characters.
// Empty cells come last either way, and rows of equal cells keep their order.
enum class SortOrder { None, Up, Down };
struct RowSort {
    int column = -1;
    SortOrder order = SortOrder::None;
};

class CellFilter {
public:
    CellFilter(std::string_view text, ColumnKind kind);
    // Whether a cell of the column passes.
    bool Keeps(std::string_view cell) const;
    // Whether the filter is a comparison of numbers rather than a text.
    bool Compares() const { return compares_; }

private:
    std::string text_;
    bool compares_ = false;
    double low_ = 0;
    double high_ = 0;
    bool lowIn_ = true;
    bool highIn_ = true;
};

// The number a cell of a number column holds; false for any other text.
bool CellNumber(std::string_view cell, double& number);

// The rows of the store, in file order, that every filter keeps.
std::vector<int> FilteredRows(const RowStore& rows, const ColumnKinds& kinds,
                              std::span<const ColumnFilter> filters);

// rows, a list of the store's rows, in the sort's order.
void SortRows(const RowStore& rows, const ColumnKinds& kinds, RowSort sort,
              std::vector<int>& shown);

}  // namespace table
