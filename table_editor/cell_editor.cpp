#include "table_editor/cell_editor.h"

#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

using namespace TableRole;

tk::Control Role(int role) {
    return TableControl(role);
}

// Shows CellEditor over the cell being edited, holding text, with the focus.
void ShowEditor(const std::string& text) {
    const tk::Cell hit = TableWindow().editedCell;
    const tk::Control grid = Role(TableGrid);
    const tk::Rect cell = tk::CellPlace(grid, hit);
    const tk::Rect gridPlace = tk::Place(grid);
    const tk::Rect editor = tk::Place(Role(CellEditor));
    tk::SetPlace(Role(CellEditor), {gridPlace.left + cell.left, gridPlace.top + cell.top + 1,
                                    cell.width, editor.height});
    tk::SetText(Role(CellEditor), text);
    tk::SetShown(Role(CellEditor), true);
    tk::SuspendDrawing(grid);
    tk::GiveFocus(Role(CellEditor));
}

bool CurrentCellExists() {
    const tk::Cell cell = TableWindow().currentCell;
    return cell.row < Document().RowCount() && cell.column < Document().ColumnCount();
}

// An edit of the current cell begun from the keyboard, CellEditor holding
// text with the caret at its end.
void EditCurrentCellHolding(const std::string& text) {
    TableWindow().editedCell = TableWindow().currentCell;
    TableWindow().editByKeyboard = true;
    ShowEditor(text);
    tk::PutCaretAtEnd(Role(CellEditor));
}

}  // namespace

void BeginCellEdit(int x, int y) {
    tk::Cell& hit = TableWindow().editedCell;
    const tk::GridHit found = tk::HitTest(Role(TableGrid), x, y);
    hit = {found.row, found.column};
    if (hit.row == -1) {
        return;
    }
    TableWindow().editByKeyboard = false;
    const table::Cell cell = ToDocument(hit);
    ShowEditor(std::string(Document().CellText(cell.row, cell.column)));
    tk::SelectAllText(Role(CellEditor));
}

void EditCurrentCell() {
    if (CurrentCellExists()) {
        const table::Cell cell = ToDocument(TableWindow().currentCell);
        EditCurrentCellHolding(std::string(Document().CellText(cell.row, cell.column)));
    }
}

void EditCurrentCellWith(const std::string& typed) {
    std::string text = typed;
    std::erase_if(text, [](char c) { return c == ';' || c == '\r' || c == '\n'; });
    if (!text.empty() && CurrentCellExists()) {
        EditCurrentCellHolding(text);
    }
}

void CommitCellEdit() {
    // A hidden editor may keep the focus after its edit ended (Enter after a
    // double-click): what is typed into it then was never seen in a cell, and
    // its edit was written when it ended.
    if (!tk::IsShown(Role(CellEditor))) {
        return;
    }
    const table::NewText edit{ToDocument(TableWindow().editedCell), tk::Text(Role(CellEditor))};
    Document().EditCells({&edit, 1});
    tk::SetShown(Role(CellEditor), false);
    tk::ResumeDrawing(Role(TableGrid));
}
