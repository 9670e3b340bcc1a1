// The table window's life: opening it for a table button, its captions,
// loading the table into the grid, the hint, and closing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "table/table_encoding.h"
#include "table_editor/table_window_state.h"

// Opens the table of mode for the current language (none for Custom) and the
// table window in dialog mode; returns once the window has closed.
void OpenTableEditor(TableMode mode);

// Fills TableGrid from the open table file, after letting the user choose a
// file when OpenButton is on screen.
void LoadTable();
// Reads the open table file into the grid, in the encoding given or the one
// the rule decides.
void ReadTableFile(std::optional<table::TableEncoding> encoding);
// Offers the encodings beside EncodingButton and re-opens the table in the
// one chosen.
void ChooseTableEncoding();
// Re-opens the table read in encoding, once the player has let its unsaved
// changes go; a file that encoding does not fit is said so and kept as shown.
void ReopenTableAs(table::TableEncoding encoding);

void ShowHint();

// Whether the table's unsaved changes may go, asking the player when there are
// some: Yes saves them, No lets them go, Cancel keeps them.
bool MayLeaveChanges();

// Every language's file of every built-in table, each path once.
std::vector<std::string> BuiltInTablePaths();
// Opens the table window on path's table, as the built-in table it is for the
// current language or else as a table of the player's choice, with cell
// current; returns once the window has closed.
void OpenTableEditorAt(const std::string& path, table::Cell cell);
// Shows path's table in the open table window instead of its table, as
// OpenTableEditorAt would open it; the window's changes must have been let go.
void OpenTableInWindow(const std::string& path);
