// Steps of the document's edit history as the table window does them: the
// selection follows each step done, undone or redone.
#pragma once

#include <vector>

#include "table/edit_history.h"

// Puts rows in or takes them out as one step, and selects them or the row
// that takes their place. Nothing is left to redo.
void EditRows(table::RowChange rows);
// Does the parts, each putting rows in or taking them out, as one step; the
// current cell stays on its row of the grid.
void EditRowsInParts(std::vector<table::EditStep> parts);

// Undoes the latest step or redoes the latest undone one, making the cells or
// rows it changed the selected block.
void UndoEdit();
void RedoEdit();
