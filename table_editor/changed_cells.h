// Cells changed since the table was loaded or last saved. Each remembers the
// text it had then and is marked in the grid; the window's title starts with
// "*" while any is changed. Memory goes to the changed cells alone.
#pragma once

#include <string>

// Gives a cell of the grid a new text: marked while it differs from the text
// it had at the last load or save, unmarked again once it is back to that.
void ChangeCell(int row, int column, const std::string& text);

// Forgets every change, as a load or a save that worked makes the grid and
// the file agree: no cell marked, no "*".
void ForgetChanges();
