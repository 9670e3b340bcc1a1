/*
 * Tracks which cells differ from their texts at the last load or save. savedTexts maps each
 * changed cell to that text. ChangeCells applies edits in either direction, adding or dropping
 * entries, and the title's "*" follows HasChanges.
 */
#include "table_editor/changed_cells.h"

#include <vector>

#include "state/app_state.h"
#include "table_editor/edit_history.h"
#include "table_editor/table_window_layout.h"

using namespace TableRole;

void ShowChangesInTitle() {
    TableWindowState& table = State().table;
    const bool changed = HasChanges();
    // titleMarked says whether the "*" is shown, so it is added or stripped only when that
    // changes, and substr(1) removes exactly that one character.
    if (table.titleMarked == changed) {
        return;
    }
    const tk::Control window = TableControl(TableEditorWindow);
    const std::string title = tk::Text(window);
    tk::SetText(window, changed ? "*" + title : title.substr(1));
    table.titleMarked = changed;
}

void ChangeCells(std::span<const CellEdit> edits, bool toBefore) {
    auto& savedTexts = State().table.savedTexts;
    std::vector<tk::CellUpdate> updates;
    updates.reserve(edits.size());
    // Edits come row by row, left to right: each cell's place in the map is
    // usually right after the one before.
    auto next = savedTexts.end();
    for (const CellEdit& edit : edits) {
        const std::string& text = toBefore ? edit.before : edit.after;
        const std::string& now = toBefore ? edit.after : edit.before;
        // try_emplace keeps an existing entry, so a cell edited twice still compares with its
        // saved text. Example: with "a" saved, an edit to "b" marks the cell, and a later edit
        // back to "a" erases the entry.
        const auto saved = savedTexts.try_emplace(next, {edit.cell.row, edit.cell.column}, now);
        const bool changed = text != saved->second;
        next = std::next(saved);
        if (!changed) {
            savedTexts.erase(saved);
        }
        updates.push_back({edit.cell.row, edit.cell.column, text, changed});
    }
    tk::UpdateCells(TableControl(TableGrid), updates);
    ShowChangesInTitle();
}

bool HasChanges() {
    return !State().table.savedTexts.empty() || RowsDifferFromFile();
}

void ForgetChanges() {
    const tk::Control grid = TableControl(TableGrid);
    TableWindowState& table = State().table;
    for (const auto& [cell, text] : table.savedTexts) {
        tk::SetCellMarked(grid, cell.first, cell.second, false);
    }
    table.savedTexts.clear();
    // Rows out of the grid now differ from the file as a whole, not by cell.
    for (auto* steps : {&table.undoSteps, &table.redoSteps}) {
        for (EditStep& step : *steps) {
            step.rows.savedTexts.clear();
        }
    }
    table.savedStep = table.undoSteps.size();
    table.savedRowsOutOfReach = false;
    ShowChangesInTitle();
}
