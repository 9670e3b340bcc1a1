// The grid's context menu: Copy, Paste, Clear, Undo, Redo and the row
// commands with their keys, in the current language.
#pragma once

// Shows the menu at x, y of the grid (-1, -1: asked from the keyboard) and
// runs the chosen command. A right-click outside the block selects its cell.
void ShowGridMenu(int x, int y);
