// TableGrid as a view of the table window's document: the grid asks it for
// rows and cells as it draws, and it passes on every change of the document
// to the grid and the window's title.
#pragma once

#include <string_view>

// Shows the document in TableGrid from now on, its columns titled.
void ShowDocument();

// The title starts with "*" exactly while the table differs from its file.
void ShowChangesInTitle();

// Reads the rest of the table file, if the window has not yet, so that a
// command sees the whole table.
void ReadWholeTable();

// Tells the grid of the rows read since it was last told: before it is
// asked to show a cell among them.
void ShowRowsRead();

// The rows the grid shows: the table's, or those a view of it keeps.
int GridRowCount();

// Whether the table's file can hold every character of text in its encoding.
bool TableHolds(std::string_view text);
