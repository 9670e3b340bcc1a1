// Steps of the document's edit history as the table window does them: the
// selection follows each step done, undone or redone.
#pragma once

#include "table/edit_history.h"

// Puts rows in or takes them out as one step, and selects them or the row
// that takes their place. Nothing is left to redo.
void EditRows(table::RowChange rows);

// Undoes the latest step or redoes the latest undone one, making the cells or
// rows it changed the selected block.
void UndoEdit();
void RedoEdit();
