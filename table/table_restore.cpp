#include "table/table_restore.h"

#include <algorithm>
#include <string>

namespace table {
namespace {

// The copy's fields of copyRow for row, cells and fields beyond the columns
// alike, where they differ.
void RestoreRowCells(const RowStore& table, int row, const RowStore& copy, int copyRow,
                     std::vector<CellEdit>& edits) {
    if (table.Text(row) == copy.Text(copyRow)) {
        return;
    }
    const int fields = std::max({table.Columns(), table.FieldCount(row), copy.FieldCount(copyRow)});
    for (int column = 0; column < fields; ++column) {
        const std::string_view now = table.Cell(row, column);
        const std::string_view then = copy.Cell(copyRow, column);
        if (now != then) {
            edits.push_back({{row, column}, std::string(now), std::string(then)});
        }
    }
}

// For each of the copy's rows, the table's row paired with it, or -1.
std::vector<int> TableRowsOfCopy(const Comparison& comparison, int copyRows) {
    std::vector<int> tableRow(static_cast<std::size_t>(copyRows), -1);
    for (std::size_t row = 0; row < comparison.copyRow.size(); ++row) {
        if (const int copyRow = comparison.copyRow[row]; copyRow >= 0) {
            tableRow[static_cast<std::size_t>(copyRow)] = static_cast<int>(row);
        }
    }
    return tableRow;
}

// Where each missing row goes: after the table's row paired with the nearest
// copy row above it that stays, counted in the table without the rows taken
// out (ascending); 0 when no such row is above it.
std::vector<int> PlacesOfMissing(const Comparison& comparison, int copyRows,
                                 std::span<const int> missing, std::span<const int> takenOut) {
    const std::vector<int> tableRow = TableRowsOfCopy(comparison, copyRows);
    std::vector<int> places;
    places.reserve(missing.size());
    int place = 0;
    int copyRow = 0;
    for (const int row : missing) {
        for (; copyRow < row; ++copyRow) {
            const int paired = tableRow[static_cast<std::size_t>(copyRow)];
            if (paired >= 0 && !std::binary_search(takenOut.begin(), takenOut.end(), paired)) {
                const auto before = std::lower_bound(takenOut.begin(), takenOut.end(), paired);
                place = paired - static_cast<int>(before - takenOut.begin()) + 1;
            }
        }
        places.push_back(place);
    }
    return places;
}

}  // namespace

std::vector<CellEdit> RestoreCells(const RowStore& table, const RowStore& copy,
                                   const Comparison& comparison, CellBlock block) {
    std::vector<CellEdit> edits;
    const int lastRow = std::min(block.last.row, table.Count() - 1);
    for (int row = std::max(block.first.row, 0); row <= lastRow; ++row) {
        const int copyRow = comparison.copyRow[static_cast<std::size_t>(row)];
        if (copyRow < 0) {
            continue;
        }
        for (int column = std::max(block.first.column, 0); column <= block.last.column; ++column) {
            const std::string_view now = table.Cell(row, column);
            const std::string_view then = copy.Cell(copyRow, column);
            if (now != then) {
                edits.push_back({{row, column}, std::string(now), std::string(then)});
            }
        }
    }
    return edits;
}

std::vector<EditStep> RestoreRows(const RowStore& table, const RowStore& copy,
                                  const Comparison& comparison, std::span<const int> rows,
                                  std::span<const int> missing) {
    std::vector<EditStep> parts(1);
    std::vector<int> takenOut;
    for (const int row : rows) {
        const int copyRow = comparison.copyRow[static_cast<std::size_t>(row)];
        if (copyRow >= 0) {
            RestoreRowCells(table, row, copy, copyRow, parts.front().cells);
        } else {
            takenOut.push_back(row);
        }
    }
    // Rows taken out from the bottom up, a run of neighbours at a time, so
    // that the places of those above stay.
    for (std::size_t end = takenOut.size(); end > 0;) {
        std::size_t begin = end - 1;
        while (begin > 0 && takenOut[begin - 1] + 1 == takenOut[begin]) {
            --begin;
        }
        EditStep part;
        part.rows.first = takenOut[begin];
        part.rows.count = static_cast<int>(end - begin);
        parts.push_back(std::move(part));
        end = begin;
    }
    // Missing rows put in from the bottom up too, those of one place together.
    const std::vector<int> places = PlacesOfMissing(comparison, copy.Count(), missing, takenOut);
    std::vector<std::size_t> order(missing.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return places[a] > places[b]; });
    for (std::size_t i = 0; i < order.size();) {
        const int place = places[order[i]];
        std::size_t end = i;
        while (end < order.size() && places[order[end]] == place) {
            ++end;
        }
        // Those of one place keep the copy's order.
        std::vector<std::size_t> group(order.begin() + static_cast<std::ptrdiff_t>(i),
                                       order.begin() + static_cast<std::ptrdiff_t>(end));
        std::sort(group.begin(), group.end());
        EditStep part;
        part.rows.first = place;
        part.rows.count = static_cast<int>(group.size());
        part.rows.puts = true;
        for (const std::size_t index : group) {
            RowStore::Rows row = copy.DetachedRows(missing[index], 1);
            part.rows.rows.push_back(std::move(row.front()));
        }
        parts.push_back(std::move(part));
        i = end;
    }
    return parts;
}

std::vector<int> MissingRowPlaces(const Comparison& comparison, int copyRows) {
    return PlacesOfMissing(comparison, copyRows, comparison.missing, {});
}

}  // namespace table
