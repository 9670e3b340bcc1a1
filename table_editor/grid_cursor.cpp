/*
 * Keeps the grid's current cell and a block anchor in the window state, and derives the selected
 * block from those two corners. Every move, click, drag and select-all ends in SelectBlock, which
 * clamps both corners to the grid and only then passes them to the grid control.
 */
#include "table_editor/grid_cursor.h"

#include <algorithm>

#include "table_editor/document_view.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

tk::Control Grid() {
    return TableControl(TableRole::TableGrid);
}

tk::Cell Clamped(tk::Cell cell) {
    // The upper bounds stay at least 0, so on an empty grid std::clamp still gets lo <= hi and
    // yields cell {0, 0}.
    return {std::clamp(cell.row, 0, std::max(0, GridRowCount() - 1)),
            std::clamp(cell.column, 0, std::max(0, Document().ColumnCount() - 1))};
}

// The cell at a point of the grid; below the last row, the last row's cell
// of that column. False elsewhere: on the column titles or beside the columns.
bool CellAt(int x, int y, tk::Cell& cell) {
    const tk::Control grid = Grid();
    const tk::GridHit hit = tk::HitTest(grid, x, y);
    // A point outside every row is above or below the rows: above the first row's top it is on the
    // titles; below, it takes the last row.
    if (hit.column < 0 || (hit.row < 0 && y < tk::RowPosition(grid, 0).y)) {
        return false;
    }
    cell = {hit.row >= 0 ? hit.row : GridRowCount() - 1, hit.column};
    return true;
}

}  // namespace

bool GridHasCells() {
    return GridRowCount() > 0 && Document().ColumnCount() > 0;
}

tk::CellBlock SelectedBlock() {
    const TableWindowState& table = TableWindow();
    const tk::Cell a = table.currentCell;
    const tk::Cell b = table.blockAnchor;
    // Corners in any order give the same block: current (5, 1) and anchor (2, 3) give (2, 1) to
    // (5, 3).
    return {{std::min(a.row, b.row), std::min(a.column, b.column)},
            {std::max(a.row, b.row), std::max(a.column, b.column)}};
}

void SelectBlock(tk::Cell current, tk::Cell anchor) {
    ShowRowsRead();
    TableWindowState& table = TableWindow();
    // Moves may run past the grid, and clamping here brings them back: Up from row 0 asks for row
    // -1 and stays on row 0.
    table.currentCell = Clamped(current);
    table.blockAnchor = Clamped(anchor);
    if (GridHasCells()) {
        tk::SelectCells(Grid(), table.currentCell, SelectedBlock());
    }
}

void MoveCurrentCell(int key, unsigned modifiers) {
    if (!GridHasCells()) {
        return;
    }
    const tk::Control grid = Grid();
    const bool control = modifiers & tk::kControl;
    // The table's end is where the whole table ends.
    if (control && key == tk::key::kEnd) {
        // The row count used for Ctrl+End below then covers the whole table.
        ReadWholeTable();
    }
    tk::Cell cell = TableWindow().currentCell;
    switch (key) {
        case tk::key::kUp:
            --cell.row;
            break;
        case tk::key::kDown:
            ++cell.row;
            break;
        case tk::key::kLeft:
            --cell.column;
            break;
        case tk::key::kRight:
            ++cell.column;
            break;
        case tk::key::kTab:
            cell.column += (modifiers & tk::kShift) ? -1 : 1;
            break;
        case tk::key::kPageUp:
            cell.row -= tk::RowsPerPage(grid);
            break;
        case tk::key::kPageDown:
            cell.row += tk::RowsPerPage(grid);
            break;
        case tk::key::kHome:
            cell = {control ? 0 : cell.row, 0};
            break;
        case tk::key::kEnd:
            cell = {control ? GridRowCount() - 1 : cell.row, Document().ColumnCount() - 1};
            break;
        default:
            return;
    }
    // Tab moves alone; Shift with it goes backwards.
    const bool extend = (modifiers & tk::kShift) && key != tk::key::kTab;
    // Without extending, the anchor is the clamped cell, the same one SelectBlock makes current,
    // so the block shrinks to that single cell.
    SelectBlock(cell, extend ? TableWindow().blockAnchor : Clamped(cell));
}

void SelectCellAt(int x, int y, unsigned modifiers) {
    tk::Cell cell;
    if (!GridHasCells() || !CellAt(x, y, cell)) {
        return;
    }
    // Shift with a click keeps the anchor and stretches the block to the clicked cell.
    SelectBlock(cell, (modifiers & tk::kShift) ? TableWindow().blockAnchor : cell);
}

void ExtendBlockTo(int x, int y) {
    tk::Cell cell;
    if (GridHasCells() && CellAt(x, y, cell)) {
        SelectBlock(cell, TableWindow().blockAnchor);
    }
}

void SelectAllCells() {
    ReadWholeTable();
    if (GridHasCells()) {
        // The current cell goes to the bottom right corner and the anchor to the top left, so the
        // block covers every cell.
        SelectBlock({GridRowCount() - 1, Document().ColumnCount() - 1}, {0, 0});
    }
}
