#include "table_editor/edit_history.h"

#include <algorithm>
#include <vector>

#include "table_editor/changed_cells.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/row_moves.h"
#include "table_editor/table_window_layout.h"

namespace {

// Gives each cell of a step one of its texts and selects the cells.
void ApplyCells(const std::vector<CellEdit>& cells, bool undo) {
    ChangeCells(cells, undo);
    tk::Cell first = cells.front().cell;
    tk::Cell last = first;
    for (const CellEdit& edit : cells) {
        first = {std::min(first.row, edit.cell.row), std::min(first.column, edit.cell.column)};
        last = {std::max(last.row, edit.cell.row), std::max(last.column, edit.cell.column)};
    }
    SelectBlock(first, last);
}

// Puts a step's rows in or takes them out, and selects them in the current
// column, or the row that took their place.
void ApplyRows(RowChange& rows, bool undo) {
    const bool putIn = rows.puts != undo;
    putIn ? PutRowsIn(rows) : TakeRowsOut(rows);
    const int column = State().table.currentCell.column;
    if (putIn) {
        SelectBlock({rows.first, column}, {rows.first + rows.count - 1, column});
    } else {
        SelectBlock({rows.first, column}, {rows.first, column});
    }
}

bool ChangesRows(const EditStep& step) {
    return step.rows.count > 0;
}

void AddStep(EditStep step) {
    TableWindowState& table = State().table;
    // Undone past the save, the steps back to it go: if one of them changed
    // rows, no later undo or redo brings the file's rows back; if none did,
    // the rows are as in the file here too.
    if (table.undoSteps.size() < table.savedStep) {
        table.savedRowsOutOfReach = RowsDifferFromFile();
        table.savedStep = table.undoSteps.size();
    }
    table.undoSteps.push_back(std::move(step));
    table.redoSteps.clear();
    ShowChangesInTitle();
}

// Moves the latest step of one list to the other, applying it.
void Replay(std::vector<EditStep>& from, std::vector<EditStep>& to, bool undo) {
    if (from.empty()) {
        return;
    }
    EditStep& step = from.back();
    if (step.rows.count > 0) {
        ApplyRows(step.rows, undo);
    } else {
        ApplyCells(step.cells, undo);
    }
    to.push_back(std::move(step));
    from.pop_back();
    ShowChangesInTitle();
}

}  // namespace

void EditCells(std::span<const CellText> texts) {
    const tk::Control grid = TableControl(TableRole::TableGrid);
    const int rows = tk::RowCount(grid);
    const int columns = tk::ColumnCount(grid);
    std::vector<CellEdit> step;
    step.reserve(texts.size());
    for (const CellText& text : texts) {
        const tk::Cell cell = text.cell;
        if (cell.row < 0 || cell.row >= rows || cell.column < 0 || cell.column >= columns) {
            continue;
        }
        std::string before = tk::CellText(grid, cell.row, cell.column);
        if (before == text.text) {
            continue;
        }
        step.push_back({cell, std::move(before), text.text});
    }
    EditKnownCells(std::move(step));
}

void EditKnownCells(std::vector<CellEdit> edits) {
    if (!edits.empty()) {
        ChangeCells(edits, false);
        AddStep({std::move(edits), {}});
    }
}

void EditRows(RowChange rows) {
    if (rows.count <= 0) {
        return;
    }
    ApplyRows(rows, false);
    AddStep({{}, std::move(rows)});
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
    table.savedStep = 0;
    table.savedRowsOutOfReach = false;
}

bool RowsDifferFromFile() {
    const TableWindowState& table = State().table;
    if (table.savedRowsOutOfReach) {
        return true;
    }
    // The steps between the save and now: done since, or undone since and
    // lying at the end of the redo list.
    const auto& undo = table.undoSteps;
    const auto& redo = table.redoSteps;
    if (undo.size() >= table.savedStep) {
        return std::any_of(undo.begin() + static_cast<std::ptrdiff_t>(table.savedStep), undo.end(),
                           ChangesRows);
    }
    const std::size_t undone = table.savedStep - undo.size();
    return std::any_of(redo.end() - static_cast<std::ptrdiff_t>(undone), redo.end(), ChangesRows);
}
