// The selected block through the system's clipboard, as the tab-separated
// Unicode text that spreadsheets copy and paste, and its clearing.
#pragma once

#include "localisation/language_file.h"
#include "toolkit/toolkit.h"

// Ctrl+C: the selected block onto the clipboard.
void CopyBlock();

// Ctrl+V: the clipboard's cells into the grid from the block's top-left cell,
// cut to the table's rows and columns, as one step. A cell that would hold
// ";", a line break or a character the code page lacks refuses the whole
// paste with a message naming it.
void PasteBlock();

// Says that nothing was pasted (or filled), naming the cell of the grid that
// could not hold its text.
void ShowPasteRefusal(const LanguageMessage& message, tk::Cell cell);

// Delete: empties the block's cells, as one step.
void ClearBlock();
