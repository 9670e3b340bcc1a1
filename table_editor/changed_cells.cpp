#include "table_editor/changed_cells.h"

#include "state/app_state.h"
#include "table_editor/table_window_layout.h"

namespace {

using namespace TableRole;

// The title starts with "*" exactly while there are changes.
void ShowChangesInTitle() {
    TableWindowState& table = State().table;
    const bool changed = !table.savedTexts.empty() || table.rowStepsSinceSave != 0;
    if (table.titleMarked == changed) {
        return;
    }
    const tk::Control window = TableControl(TableEditorWindow);
    const std::string title = tk::Text(window);
    tk::SetText(window, changed ? "*" + title : title.substr(1));
    table.titleMarked = changed;
}

}  // namespace

void ChangeCell(int row, int column, const std::string& text) {
    const tk::Control grid = TableControl(TableGrid);
    if (row < 0 || row >= tk::RowCount(grid) || column < 0 || column >= tk::ColumnCount(grid)) {
        return;
    }
    const std::string before = tk::CellText(grid, row, column);
    if (before == text) {
        return;
    }
    auto& savedTexts = State().table.savedTexts;
    const auto saved = savedTexts.try_emplace({row, column}, before).first;
    tk::SetCellText(grid, row, column, text);
    const bool changed = text != saved->second;
    if (!changed) {
        savedTexts.erase(saved);
    }
    tk::SetCellMarked(grid, row, column, changed);
    ShowChangesInTitle();
}

void CountRowStep(int done) {
    State().table.rowStepsSinceSave += done;
    ShowChangesInTitle();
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
    table.rowStepsSinceSave = 0;
    ShowChangesInTitle();
}
