#include "table_editor/row_editing.h"

#include "table_editor/edit_steps.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/table_window_state.h"

namespace {

// An empty row put in before row at; a table without rows gets its first.
void InsertEmptyRow(int at) {
    if (Document().ColumnCount() == 0) {
        return;
    }
    table::RowChange edit;
    edit.first = GridHasCells() ? at : 0;
    edit.count = 1;
    edit.puts = true;
    edit.rows = Document().Rows().EmptyRows(1);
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
    table::RowChange edit;
    edit.first = block.last.row + 1;
    edit.count = block.last.row - block.first.row + 1;
    edit.puts = true;
    // The copies keep the rows' fields beyond the columns too.
    edit.rows = Document().Rows().CopyRows(block.first.row, edit.count);
    EditRows(std::move(edit));
}

void DeleteRows() {
    if (!GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    table::RowChange edit;
    edit.first = block.first.row;
    edit.count = block.last.row - block.first.row + 1;
    EditRows(std::move(edit));
}
