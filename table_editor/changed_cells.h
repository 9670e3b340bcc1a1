// Cells changed since the table was loaded or last saved. Each remembers the
// text it had then and is marked in the grid; the window's title starts with
// "*" while any is changed, or while rows were put in or taken out. Memory goes to the changed
// cells alone.
#pragma once

#include <span>

#include "state/app_state.h"

// Gives cells of the grid their texts before or after the edits, all at once:
// each marked while it differs from the text it had at the last load or save,
// unmarked again once it is back to that. A cell's other text is its text now.
void ChangeCells(std::span<const CellEdit> edits, bool toBefore);

// The title starts with "*" exactly while there are changes: called once a
// step of the history has been done or undone.
void ShowChangesInTitle();

// Whether the grid differs from the table as last loaded or saved: a cell
// changed, or rows put in or taken out.
bool HasChanges();

// Forgets every change, as a load or a save that worked makes the grid and
// the file agree: no cell marked, no "*".
void ForgetChanges();
