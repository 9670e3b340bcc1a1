// Whole rows of the grid: an empty row put in above or below the selected
// block, the block's rows copied below them, or the block's rows deleted,
// each one step of the edit history.
#pragma once

void InsertRowAbove();
void InsertRowBelow();
void DuplicateRows();
void DeleteRows();
