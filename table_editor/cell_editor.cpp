#include "table_editor/cell_editor.h"

#include "state/app_state.h"
#include "table_editor/edit_history.h"
#include "table_editor/table_window_layout.h"

namespace {

using namespace TableRole;

tk::Control Role(int role) {
    return TableControl(role);
}

// Shows CellEditor over the cell in hitInfo, holding text, with the focus.
void ShowEditor(const std::string& text) {
    const HitInfo& hit = State().table.hitInfo;
    const tk::Control grid = Role(TableGrid);
    const tk::Point row = tk::RowPosition(grid, hit.item);
    const tk::Rect gridPlace = tk::Place(grid);
    int left = gridPlace.left + row.x;
    for (int c = 0; c < hit.subItem; ++c) {
        left += tk::ColumnWidth(grid, c);
    }
    const tk::Rect editor = tk::Place(Role(CellEditor));
    tk::SetPlace(Role(CellEditor), {left, gridPlace.top + row.y + 1,
                                    tk::ColumnWidth(grid, hit.subItem), editor.height});
    tk::SetText(Role(CellEditor), text);
    tk::SetShown(Role(CellEditor), true);
    tk::SuspendDrawing(grid);
    tk::GiveFocus(Role(CellEditor));
}

bool CurrentCellExists() {
    const tk::Control grid = Role(TableGrid);
    const tk::Cell cell = State().table.currentCell;
    return cell.row < tk::RowCount(grid) && cell.column < tk::ColumnCount(grid);
}

// An edit of the current cell begun from the keyboard, CellEditor holding
// text with the caret at its end.
void EditCurrentCellHolding(const std::string& text) {
    const tk::Cell cell = State().table.currentCell;
    State().table.hitInfo = {cell.row, cell.column};
    State().table.editByKeyboard = true;
    ShowEditor(text);
    tk::PutCaretAtEnd(Role(CellEditor));
}

}  // namespace

void BeginCellEdit(int x, int y) {
    HitInfo& hit = State().table.hitInfo;
    const tk::Control grid = Role(TableGrid);
    const tk::GridHit found = tk::HitTest(grid, x, y);
    hit = {found.row, found.column};
    if (hit.item == -1) {
        return;
    }
    State().table.editByKeyboard = false;
    ShowEditor(tk::CellText(grid, hit.item, hit.subItem));
    tk::SelectAllText(Role(CellEditor));
}

void EditCurrentCell() {
    if (CurrentCellExists()) {
        const tk::Cell cell = State().table.currentCell;
        EditCurrentCellHolding(tk::CellText(Role(TableGrid), cell.row, cell.column));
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
    const HitInfo& hit = State().table.hitInfo;
    const CellText edit{{hit.item, hit.subItem}, tk::Text(Role(CellEditor))};
    EditCells({&edit, 1});
    tk::SetShown(Role(CellEditor), false);
    tk::ResumeDrawing(Role(TableGrid));
}
