#include "table_editor/row_editing.h"

#include <string_view>
#include <vector>

#include "state/app_state.h"
#include "table_editor/edit_history.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/table_window_layout.h"

namespace {

tk::Control Grid() {
    return TableControl(TableRole::TableGrid);
}

// An empty row put in before row at; a table without rows gets its first.
void InsertEmptyRow(int at) {
    const int columns = tk::ColumnCount(Grid());
    if (columns == 0) {
        return;
    }
    RowChange edit;
    edit.first = GridHasCells() ? at : 0;
    edit.count = 1;
    edit.puts = true;
    const std::vector<std::string_view> cells(static_cast<std::size_t>(columns));
    edit.rows.Append(cells);
    EditRows(std::move(edit));
}

}  // namespace

void InsertRowAbove() {
    InsertEmptyRow(SelectedBlock().first.row);
}

void InsertRowBelow() {
    InsertEmptyRow(SelectedBlock().last.row + 1);
}

void DuplicateRows() {
    if (!GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    const TableWindowState& table = State().table;
    RowChange edit;
    edit.first = block.last.row + 1;
    edit.count = block.last.row - block.first.row + 1;
    edit.puts = true;
    std::vector<std::string_view> cells;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        tk::ReadRow(Grid(), row, cells);
        edit.rows.Append(cells);
        if (const auto extra = table.extraFields.find(row); extra != table.extraFields.end()) {
            edit.extraFields.emplace(row - block.first.row, extra->second);
        }
    }
    EditRows(std::move(edit));
}

void DeleteRows() {
    if (!GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    RowChange edit;
    edit.first = block.first.row;
    edit.count = block.last.row - block.first.row + 1;
    EditRows(std::move(edit));
}
