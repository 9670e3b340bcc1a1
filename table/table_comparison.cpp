#include "table/table_comparison.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace table {
namespace {

// The rows of each name in order, and how many of them are paired so far.
struct NameRows {
    std::vector<int> rows;
    std::size_t taken = 0;
};

void CompareCells(const RowStore& table, int row, const RowStore& copy, int copyRow,
                  std::vector<Cell>& changed) {
    // Rows whose bytes agree have no cell that differs.
    if (table.Text(row) == copy.Text(copyRow)) {
        return;
    }
    const RowCells cells = table.Cells(row);
    const RowCells copyCells = copy.Cells(copyRow);
    const int columns =
        std::max({table.Columns(), table.FieldCount(row), copy.FieldCount(copyRow)});
    for (int column = 0; column < columns; ++column) {
        if (cells.Cell(column) != copyCells.Cell(column)) {
            changed.push_back({row, column});
        }
    }
}

}  // namespace

std::size_t Comparison::AddedCount() const {
    return static_cast<std::size_t>(std::count(copyRow.begin(), copyRow.end(), -1));
}

Comparison CompareTables(const RowStore& table, const RowStore& copy) {
    std::unordered_map<std::string_view, NameRows> names;
    names.reserve(static_cast<std::size_t>(copy.Count()));
    for (int row = 0; row < copy.Count(); ++row) {
        names[copy.Cell(row, 0)].rows.push_back(row);
    }
    Comparison comparison;
    comparison.copyRow.assign(static_cast<std::size_t>(table.Count()), -1);
    std::vector<bool> paired(static_cast<std::size_t>(copy.Count()), false);
    for (int row = 0; row < table.Count(); ++row) {
        const auto found = names.find(table.Cell(row, 0));
        if (found == names.end() || found->second.taken == found->second.rows.size()) {
            continue;
        }
        const int copyRow = found->second.rows[found->second.taken++];
        comparison.copyRow[static_cast<std::size_t>(row)] = copyRow;
        paired[static_cast<std::size_t>(copyRow)] = true;
        CompareCells(table, row, copy, copyRow, comparison.changed);
    }
    for (int row = 0; row < copy.Count(); ++row) {
        if (!paired[static_cast<std::size_t>(row)]) {
            comparison.missing.push_back(row);
        }
    }
    return comparison;
}

void CompareRowsAgain(const RowStore& table, const RowStore& copy, int first, int last,
                      Comparison& comparison) {
    std::vector<Cell>& changed = comparison.changed;
    const auto byRow = [](const Cell& cell, int row) { return cell.row < row; };
    const auto begin = std::lower_bound(changed.begin(), changed.end(), first, byRow);
    const auto end = std::lower_bound(begin, changed.end(), last + 1, byRow);
    std::vector<Cell> again;
    for (int row = std::max(first, 0); row <= last && row < table.Count(); ++row) {
        if (const int copyRow = comparison.copyRow[static_cast<std::size_t>(row)]; copyRow >= 0) {
            CompareCells(table, row, copy, copyRow, again);
        }
    }
    const auto at = changed.erase(begin, end);
    changed.insert(at, again.begin(), again.end());
}

}  // namespace table
