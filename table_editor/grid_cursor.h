// TableGrid's current cell and selected block, moved by the keyboard and the
// mouse as in a spreadsheet. The block spans the current cell and its anchor,
// the cell where extending it began.
#pragma once

#include "toolkit/toolkit.h"

// Whether the table has a cell at all: rows, and columns for them.
bool GridHasCells();

// The selected block, top-left to bottom-right.
tk::CellBlock SelectedBlock();

// Arrows, Page Up and Down, Home and End (with Ctrl: the table's first and
// last cell), Tab and Shift+Tab; with Shift the block grows to the new cell.
void MoveCurrentCell(int key, unsigned modifiers);

// A press at x, y of the grid: the cell there becomes current, alone or, with
// Shift, at the end of a block from the anchor.
void SelectCellAt(int x, int y, unsigned modifiers);

// A drag to x, y: the block runs from the anchor to the cell there.
void ExtendBlockTo(int x, int y);

// Ctrl+A: every cell of the table.
void SelectAllCells();

// Makes current the cell, with the block from anchor to it, clamped to the
// table, and shows them.
void SelectBlock(tk::Cell current, tk::Cell anchor);
