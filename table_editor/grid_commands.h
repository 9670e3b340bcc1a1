// The table window's commands on its grid, each declared once with its keys,
// its menu text and when it can be used: the keys, the grid's context menu
// and the menu's shortcut texts all come from that one table.
#pragma once

#include "toolkit/toolkit.h"

// Runs the command a key pressed in the table window gives, if any; false
// when the key is no command's.
bool RunCommandForKey(int key, unsigned modifiers);

// Shows the grid's context menu at x, y of the grid (-1, -1: asked from the
// keyboard) and runs the chosen command. A right-click outside the block
// selects its cell.
void ShowGridMenu(int x, int y);
