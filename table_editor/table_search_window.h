// The search over all tables as a dialog (Ctrl+Shift+F in either window): a
// text found in every table as it is typed, the cells holding it listed by
// table, row, column and text; a result chosen (double-click or Enter) opens
// its table at that cell in the table window; Replace all replaces the text
// in every table, one step each, saved only when the player saves.
#pragma once

#include "table/edit_history.h"
#include "toolkit/toolkit.h"

constexpr int kTableSearchWindow = 6;

namespace SearchRole {
enum : int {
    TableSearchWindow = tk::kWindowRole,
    FindLabel,
    SearchEdit,
    ReplaceLabel,
    ReplaceEdit,
    ReplaceAllButton,
    SearchStatus,
    ResultGrid,
    CloseButton,
};
}  // namespace SearchRole

inline tk::Control SearchControl(int role) {
    return {kTableSearchWindow, role};
}

// Opens the search over the window fromWindow (the main window or the table
// window) and, once it closes on a chosen result, shows that result's cell in
// the table window; returns when that is done.
void SearchAllTables(int fromWindow);

// Makes the table's cell the table window's current cell, the table read whole
// first, and gives the grid the keys.
void GoToTableCell(table::Cell cell);
