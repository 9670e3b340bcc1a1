// Every edit of the grid's cells and rows as one step of a history that can
// be undone and redone for as long as the table window is open.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "toolkit/toolkit.h"

struct CellText {
    tk::Cell cell;
    std::string text;
};

// Gives the cells their new texts as one step; cells whose text stays are no
// part of it, and a step that changes nothing is none. Nothing is left to redo.
void EditCells(std::span<const CellText> texts);
// The same for cells inside the table whose texts now and after are known
// and differ, as a replacement finds them.
void EditKnownCells(std::vector<CellEdit> edits);

// Puts rows in or takes them out as one step, as rows says, and selects them
// or the row that takes their place. Nothing is left to redo.
void EditRows(RowChange rows);

// Undoes the latest step or redoes the latest undone one, making the cells or
// rows it changed the selected block.
void UndoEdit();
void RedoEdit();

// Forgets every step, as loading a table does.
void ForgetHistory();

// Whether the rows are not those of the last load or save: a step of rows lies
// between that moment and now.
bool RowsDifferFromFile();
