// Filling the selected block of TableGrid with one text, as spreadsheets do.
#pragma once

// Ctrl+Enter in CellEditor: its text into every cell of the selected block,
// as one step, the block staying selected. A text a table cell cannot hold
// refuses the whole fill, as a paste is refused.
void FillBlockWithEdit();

// Ctrl+D: each column's top cell of the block into the cells below it in the
// block, as one step; a block of one row takes the row above it.
void FillDown();
