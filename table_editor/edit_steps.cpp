#include "table_editor/edit_steps.h"

#include <optional>

#include "table_editor/grid_cursor.h"
#include "table_editor/row_views.h"
#include "table_editor/table_window_state.h"

namespace {

// Selects a step's rows in the current column, or the row that took their
// place; or its cells. Where the grid shows the rows in another order or
// some only, a block of the table's is no block of the grid: its first cell
// is selected, or, when the grid does not show it, the current cell stays.
void SelectPlace(const std::optional<table::StepPlace>& place) {
    if (!place) {
        return;
    }
    const tk::Cell current = TableWindow().currentCell;
    const auto select = [&current](tk::Cell first, tk::Cell last) {
        if (!RowsMapped() || (first.row >= 0 && last.row >= first.row)) {
            SelectBlock(first, last);
        } else {
            SelectBlock(first.row >= 0 ? first : current, first.row >= 0 ? first : current);
        }
    };
    if (!place->rows) {
        select(ToGrid(place->cells.first), ToGrid(place->cells.last));
        return;
    }
    const int column = current.column;
    const int last = place->putIn ? place->firstRow + place->rowCount - 1 : place->firstRow;
    select(ToGrid({place->firstRow, column}), ToGrid({last, column}));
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

void EditRowsInParts(std::vector<table::EditStep> parts) {
    const tk::Cell current = TableWindow().currentCell;
    Document().EditInParts(std::move(parts));
    SelectBlock(current, current);
}

void UndoEdit() {
    SelectPlace(Document().Undo());
}

void RedoEdit() {
    SelectPlace(Document().Redo());
}
