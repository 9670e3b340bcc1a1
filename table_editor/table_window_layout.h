// TableEditorWindow: its number, its controls' roles, its layout table and the
// rule that fits the grid and the buttons to the window's size.
#pragma once

#include "toolkit/toolkit.h"

constexpr int kTableWindow = 2;

namespace TableRole {
enum : int {
    TableEditorWindow = tk::kWindowRole,
    TableGrid,
    CellEditor,
    TableSaveButton,
    HintButton,
    OpenButton,
    // The find bar, shown by Ctrl+F (the replace row by Ctrl+H), right of
    // HintButton; its status line under the buttons.
    FindEdit,
    FindNextButton,
    FindPreviousButton,
    ReplaceEdit,
    ReplaceButton,
    ReplaceAllButton,
    FindStatus,
    // The table file's encoding, between OpenButton and TableSaveButton; a
    // click offers to re-open the table in another.
    EncodingButton,
    // While the table is compared with a backup: what differs, under the grid.
    CompareStatus,
    // The filter bar over the grid, shown by Ctrl+Shift+L: a column, the text
    // its cells must hold, and how many rows the filters keep.
    FilterColumn,
    FilterEdit,
    FilterStatus,
};
}  // namespace TableRole

inline tk::Control TableControl(int role) {
    return {kTableWindow, role};
}

// The window as it is created; handle receives every event of it.
tk::WindowLayout TableWindowLayout(void (*handle)(const tk::Event& event));

// Sizes TableGrid to the window, under the filter bar while it shows, and
// puts the buttons and the find bar under it.
void ArrangeTableWindow();
