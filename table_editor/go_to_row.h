// Ctrl+G in the table window: a small window that asks for a row number and
// makes that row's cell in the current column the current cell.
#pragma once

#include "toolkit/toolkit.h"

constexpr int kGoToWindow = 3;

namespace GoToRole {
enum : int {
    GoToWindow = tk::kWindowRole,
    RowLabel,
    RowEdit,
    GoButton,
};
}  // namespace GoToRole

inline tk::Control GoToControl(int role) {
    return {kGoToWindow, role};
}

// Opens the window in dialog mode; returns once it has closed.
void AskRowNumber();
