#include "table_editor/go_to_row.h"

#include <string>

#include "localisation/language_file.h"
#include "table_editor/document_view.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/row_views.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

using namespace GoToRole;
using enum tk::ControlKind;

// clang-format off
constexpr tk::ControlLayout kControls[] = {
    // role, name, kind, parent, left, top, width, height, shown, enabled, tab stop, text
    {RowLabel, "RowLabel", Label, tk::kWindowRole, 12, 12, 236, 20, true, true, false, ""},
    {RowEdit, "RowEdit", EditBox, tk::kWindowRole, 12, 38, 130, 24, true, true, true, ""},
    {GoButton, "GoButton", PushButton, tk::kWindowRole, 156, 36, 92, 28, true, true, true, "OK"},
};
// clang-format on

int RowCount() {
    return Document().RowCount();
}

// The row the player typed, counted from 1, or 0 when the text is no row of
// the table.
int TypedRow() {
    const std::string text = tk::Text(GoToControl(RowEdit));
    if (text.empty() || text.size() > 9) {
        return 0;
    }
    int row = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        row = row * 10 + (c - '0');
    }
    return row <= RowCount() ? row : 0;
}

// Goes to the typed row and closes; a text that is no row stays selected for
// the player to type again.
void GoToTypedRow() {
    const int row = TypedRow();
    if (row == 0) {
        tk::GiveFocus(GoToControl(RowEdit));
        tk::SelectAllText(GoToControl(RowEdit));
        return;
    }
    // The row of the table: filters that hide it go; a row the comparison's
    // view hides is none to go to.
    RevealTableRow(row - 1);
    const tk::Cell cell = ToGrid({row - 1, TableWindow().currentCell.column});
    if (cell.row < 0) {
        tk::GiveFocus(GoToControl(RowEdit));
        tk::SelectAllText(GoToControl(RowEdit));
        return;
    }
    SelectBlock(cell, cell);
    tk::DestroyWindow(kGoToWindow);
}

void HandleGoToEvent(const tk::Event& event) {
    using enum tk::EventKind;
    if (event.role == GoToWindow && event.kind == Created) {
        tk::SetText(GoToControl(GoToWindow), ReadLanguageText("44", "Go to row"));
        tk::SetText(GoToControl(RowLabel),
                    FillMarks(ReadLanguageText("45", "Row number, 1 to {count}:"),
                              {{"{count}", std::to_string(RowCount())}}));
        tk::GiveFocus(GoToControl(RowEdit));
    } else if (event.role == RowEdit && event.kind == KeyReleased) {
        if (event.key == tk::key::kEnter) {
            GoToTypedRow();
        } else if (event.key == tk::key::kEscape) {
            tk::DestroyWindow(kGoToWindow);
        }
    } else if (event.role == GoButton && event.kind == Clicked) {
        GoToTypedRow();
    }
}

}  // namespace

void AskRowNumber() {
    ReadWholeTable();
    if (!GridHasCells()) {
        return;
    }
    // Above the table window, which stays on top of other windows.
    const tk::WindowLayout layout{kGoToWindow, "GoToWindow",     "",        266,
                                  110,         tk::kAlwaysOnTop, kControls, HandleGoToEvent};
    tk::OpenWindow(layout, tk::WindowMode::Dialog);
    tk::GiveFocus(TableControl(TableRole::TableGrid));
}
