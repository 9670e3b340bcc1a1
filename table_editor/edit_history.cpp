#include "table_editor/edit_history.h"

#include <algorithm>
#include <vector>

#include "state/app_state.h"
#include "table_editor/changed_cells.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/table_window_layout.h"

namespace {

// Gives each cell of a step one of its texts and selects the cells.
void Apply(const std::vector<CellEdit>& step, bool undo) {
    tk::Cell first = step.front().cell;
    tk::Cell last = first;
    for (const CellEdit& edit : step) {
        ChangeCell(edit.cell.row, edit.cell.column, undo ? edit.before : edit.after);
        first = {std::min(first.row, edit.cell.row), std::min(first.column, edit.cell.column)};
        last = {std::max(last.row, edit.cell.row), std::max(last.column, edit.cell.column)};
    }
    SelectBlock(first, last);
}

// Moves the latest step of one list to the other, applying it.
void Replay(std::vector<std::vector<CellEdit>>& from, std::vector<std::vector<CellEdit>>& to,
            bool undo) {
    if (from.empty()) {
        return;
    }
    Apply(from.back(), undo);
    to.push_back(std::move(from.back()));
    from.pop_back();
}

}  // namespace

void EditCells(std::span<const CellText> texts) {
    const tk::Control grid = TableControl(TableRole::TableGrid);
    const int rows = tk::RowCount(grid);
    const int columns = tk::ColumnCount(grid);
    std::vector<CellEdit> step;
    for (const CellText& text : texts) {
        const tk::Cell cell = text.cell;
        if (cell.row < 0 || cell.row >= rows || cell.column < 0 || cell.column >= columns) {
            continue;
        }
        std::string before = tk::CellText(grid, cell.row, cell.column);
        if (before == text.text) {
            continue;
        }
        ChangeCell(cell.row, cell.column, text.text);
        step.push_back({cell, std::move(before), text.text});
    }
    if (step.empty()) {
        return;
    }
    TableWindowState& table = State().table;
    table.undoSteps.push_back(std::move(step));
    table.redoSteps.clear();
}

void UndoEdit() {
    TableWindowState& table = State().table;
    Replay(table.undoSteps, table.redoSteps, true);
}

void RedoEdit() {
    TableWindowState& table = State().table;
    Replay(table.redoSteps, table.undoSteps, false);
}

void ForgetHistory() {
    TableWindowState& table = State().table;
    table.undoSteps.clear();
    table.redoSteps.clear();
}
