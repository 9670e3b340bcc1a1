#include "table_editor/row_moves.h"

#include <climits>

#include "table_editor/table_window_layout.h"

namespace {

// Both kinds of map kept by row: by row, and by row and column.
int RowOf(int key) {
    return key;
}
int RowOf(const std::pair<int, int>& key) {
    return key.first;
}
void MoveKey(int& key, int by) {
    key += by;
}
void MoveKey(std::pair<int, int>& key, int by) {
    key.first += by;
}
template <typename Value>
auto FirstAtRow(std::map<int, Value>& map, int row) {
    return map.lower_bound(row);
}
template <typename Value>
auto FirstAtRow(std::map<std::pair<int, int>, Value>& map, int row) {
    return map.lower_bound({row, INT_MIN});
}

// Moves the entries of rows first to first + count - 1 into out, counted from
// first, and those of the rows below them up by count.
template <typename Map>
void TakeEntries(Map& map, int first, int count, Map& out) {
    Map below;
    for (auto at = FirstAtRow(map, first); at != map.end();) {
        auto node = map.extract(at++);
        const bool taken = RowOf(node.key()) < first + count;
        MoveKey(node.key(), taken ? -first : -count);
        (taken ? out : below).insert(std::move(node));
    }
    map.merge(below);
}

// Moves the entries of rows from first on down by the count of rows put in,
// and the entries of from, counted from first, in.
template <typename Map>
void PutEntries(Map& map, int first, int count, Map& from) {
    Map moved;
    for (auto at = FirstAtRow(map, first); at != map.end();) {
        auto node = map.extract(at++);
        MoveKey(node.key(), count);
        moved.insert(std::move(node));
    }
    while (!from.empty()) {
        auto node = from.extract(from.begin());
        MoveKey(node.key(), first);
        moved.insert(std::move(node));
    }
    map.merge(moved);
}

}  // namespace

void TakeRowsOut(RowChange& rows) {
    TableWindowState& table = State().table;
    rows.rows = tk::TakeRows(TableControl(TableRole::TableGrid), rows.first, rows.count);
    TakeEntries(table.extraFields, rows.first, rows.count, rows.extraFields);
    TakeEntries(table.savedTexts, rows.first, rows.count, rows.savedTexts);
}

void PutRowsIn(RowChange& rows) {
    TableWindowState& table = State().table;
    const tk::Control grid = TableControl(TableRole::TableGrid);
    tk::PutRows(grid, rows.first, rows.rows);
    PutEntries(table.extraFields, rows.first, rows.count, rows.extraFields);
    // Cells changed before the rows went out are marked again.
    for (const auto& [cell, text] : rows.savedTexts) {
        tk::SetCellMarked(grid, rows.first + cell.first, cell.second, true);
    }
    PutEntries(table.savedTexts, rows.first, rows.count, rows.savedTexts);
}
