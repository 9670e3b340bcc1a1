#include "table_editor/edit_steps.h"

#include <optional>

#include "table_editor/grid_cursor.h"
#include "table_editor/table_window_state.h"

namespace {

// Selects a step's rows in the current column, or the row that took their
// place; or its cells.
void SelectPlace(const std::optional<table::StepPlace>& place) {
    if (!place) {
        return;
    }
    if (!place->rows) {
        SelectBlock(ToGrid(place->cells.first), ToGrid(place->cells.last));
        return;
    }
    const int column = TableWindow().currentCell.column;
    const int last = place->putIn ? place->firstRow + place->rowCount - 1 : place->firstRow;
    SelectBlock({place->firstRow, column}, {last, column});
}

}  // namespace

void EditRows(table::RowChange rows) {
    if (rows.count <= 0) {
        return;
    }
    const table::StepPlace place{true, rows.puts, rows.first, rows.count, {}};
    Document().EditRows(std::move(rows));
    SelectPlace(place);
}

void UndoEdit() {
    SelectPlace(Document().Undo());
}

void RedoEdit() {
    SelectPlace(Document().Redo());
}
