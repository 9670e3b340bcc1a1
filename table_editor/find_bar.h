// The table window's find bar: a text found cell by cell from the current
// cell on, as it is typed, by Enter and F3 (Shift+F3 backwards), wrapping at
// the table's ends; and its replacement in the current cell or in all cells.
// What happened shows on the bar's status line, never in a box. Both fields
// refuse ";" and line breaks, which no cell can hold.
#pragma once

// Ctrl+F shows the find row, Ctrl+H the replace row with it; the keyboard goes
// to the find field, or to the replace field when there is a text to find.
void ShowFindBar(bool replace);
// Escape in the bar: hidden, the keyboard back to the grid.
void HideFindBar();

// The find field's text changed: found from the current cell on, that cell
// included.
void FindAsTyped();
// The next or previous cell holding the text, after or before the current one.
void FindNext();
void FindPrevious();

// Replace: the current cell's occurrences, when it holds the text, then the
// next cell that holds it. Replace all: every cell of the selected block, or
// of the table when a single cell is selected, as one step.
void ReplaceMatch();
void ReplaceAll();
