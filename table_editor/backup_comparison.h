// Comparing the table with a day's copy of it in toolsbak: choosing the day,
// the marks and tips of the cells that differ, the status line, moving from
// difference to difference, the views of only the rows that differ and of the
// copy's missing rows in place, and taking the copy's texts back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/edit_history.h"
#include "toolkit/toolkit.h"

// Lists the days whose folder holds a copy of the table, newest first, and
// compares the table with the one chosen.
void CompareWithBackup();
// Removes every mark and view of the comparison.
void LeaveComparison();
bool Comparing();

// The next and previous cell that differs, in the grid's order, going round.
void GoToNextDifference();
void GoToPreviousDifference();

// Turn the views on and off.
void ShowOnlyDifferingRows();
void ShowMissingRows();

// Take the copy's texts back into the selected cells, into the selected rows
// (taking out those the copy lacks, putting back its missing rows among
// them), or into the whole table: one step each.
void RestoreCellsFromBackup();
void RestoreRowsFromBackup();
void RestoreTableFromBackup();

// What the grid draws for a row of its own.
tk::CopyMark CopyMarkAt(int gridRow, int column);
std::string CopyTipAt(int gridRow, int column);
// A cell of the i-th of the copy's missing rows.
std::string_view MissingRowCell(int missing, int column);

// Whether the table's row differs from the copy: a cell, or the row is not
// in it.
bool RowDiffersFromCopy(int row);
// Puts the copy's missing rows, as -1 - i for the i-th, among the grid's
// rows: where they would go back when those are in file order, else after them.
void PutMissingRowsAmong(std::vector<int>& shown, bool inFileOrder);

// Told of every change of the table: its cells in block, or its rows.
void CompareCellsAgain(table::CellBlock block);
void CompareAgain();
