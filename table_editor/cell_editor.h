// Editing one cell of TableGrid in CellEditor, laid over the cell.
#pragma once

#include <string>

// Lays CellEditor over the cell at x, y of TableGrid's client area, if any.
void BeginCellEdit(int x, int y);

// F2 or Enter: lays CellEditor over the current cell with its text, the caret
// at the end.
void EditCurrentCell();

// A printable text typed on the grid: lays CellEditor over the current cell
// with that text in place of the cell's. ";" and line breaks are refused.
void EditCurrentCellWith(const std::string& typed);

// Writes CellEditor's text into the cell being edited and hides it.
void CommitCellEdit();
