#include "table_editor/find_bar.h"

#include <string>
#include <vector>

#include "localisation/language_file.h"
#include "state/app_state.h"
#include "table_editor/cell_search.h"
#include "table_editor/edit_history.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/table_window_layout.h"

namespace {

using namespace TableRole;

tk::Control Role(int role) {
    return TableControl(role);
}

std::string Needle() {
    return tk::Text(Role(FindEdit));
}

void ShowStatus(const std::string& text) {
    tk::SetText(Role(FindStatus), text);
}

// The last column before limit whose cell holds needle, or -1.
int LastInRow(const tk::RowCells& row, std::string_view needle, int limit) {
    int last = -1;
    for (int column = FindInRow(row, needle, 0); column >= 0 && column < limit;
         column = FindInRow(row, needle, column + 1)) {
        last = column;
    }
    return last;
}

// The first cell holding needle from the current cell on (after it unless
// included), row by row, on from the top after the last row; or before it,
// back to the top and on from the bottom. wrapped says whether the search
// went past the table's end.
bool FindCell(std::string_view needle, bool forward, bool included, tk::Cell& found,
              bool& wrapped) {
    const tk::Control grid = Role(TableGrid);
    const int rows = tk::RowCount(grid);
    const int columns = tk::ColumnCount(grid);
    const tk::Cell from = State().table.currentCell;
    const int start = from.column + (included ? 0 : 1);
    // Rows from the current one to the end and round again to it: the current
    // row is looked at twice, on its side of the current cell and then on the
    // other.
    for (int step = 0; step <= rows; ++step) {
        wrapped = forward ? from.row + step >= rows : from.row - step < 0;
        const int row = forward ? (from.row + step) % rows : (from.row - step + rows) % rows;
        const tk::RowCells cells = tk::GridRow(grid, row);
        int column = -1;
        if (forward) {
            column = FindInRow(cells, needle, step == 0 ? start : 0);
        } else {
            column = LastInRow(cells, needle, step == 0 ? from.column : columns);
        }
        if (column >= 0 && column < columns) {
            found = {row, column};
            return true;
        }
    }
    return false;
}

void Find(bool forward, bool included) {
    const std::string needle = Needle();
    if (needle.empty() || !GridHasCells()) {
        ShowStatus({});
        return;
    }
    tk::Cell found;
    bool wrapped = false;
    if (!FindCell(needle, forward, included, found, wrapped)) {
        ShowStatus(ReadLanguageText("50", "Not found"));
        return;
    }
    SelectBlock(found, found);
    if (!wrapped) {
        ShowStatus({});
    } else if (forward) {
        ShowStatus(ReadLanguageText("51", "Passed the end of the table, went on from the top"));
    } else {
        ShowStatus(ReadLanguageText("52", "Passed the top of the table, went on from the end"));
    }
}

}  // namespace

void ShowFindBar(bool replace) {
    for (const int role : {FindEdit, FindNextButton, FindPreviousButton, FindStatus}) {
        tk::SetShown(Role(role), true);
    }
    for (const int role : {ReplaceEdit, ReplaceButton, ReplaceAllButton}) {
        tk::SetShown(Role(role), replace || tk::IsShown(Role(ReplaceEdit)));
    }
    ShowStatus({});
    tk::SetText(Role(FindNextButton), ReadLanguageText("46", "Find next"));
    tk::SetText(Role(FindPreviousButton), ReadLanguageText("47", "Find previous"));
    tk::SetText(Role(ReplaceButton), ReadLanguageText("48", "Replace"));
    tk::SetText(Role(ReplaceAllButton), ReadLanguageText("49", "Replace all"));
    // What is found shows while the keys go to the bar.
    tk::KeepSelectionShown(Role(TableGrid), true);
    const tk::Control field = replace && !Needle().empty() ? Role(ReplaceEdit) : Role(FindEdit);
    tk::GiveFocus(field);
    tk::SelectAllText(field);
}

void HideFindBar() {
    for (const int role : {FindEdit, FindNextButton, FindPreviousButton, ReplaceEdit, ReplaceButton,
                           ReplaceAllButton, FindStatus}) {
        tk::SetShown(Role(role), false);
    }
    tk::KeepSelectionShown(Role(TableGrid), false);
    tk::GiveFocus(Role(TableGrid));
}

void FindAsTyped() {
    Find(true, true);
}

void FindNext() {
    Find(true, false);
}

void FindPrevious() {
    Find(false, false);
}

void ReplaceMatch() {
    const std::string needle = Needle();
    if (needle.empty() || !GridHasCells()) {
        return;
    }
    const tk::Cell cell = State().table.currentCell;
    const std::string text = tk::CellText(Role(TableGrid), cell.row, cell.column);
    // A cell without the text comes back unchanged, and a step that changes
    // nothing is none.
    const CellText edit{cell, ReplaceInCell(text, needle, tk::Text(Role(ReplaceEdit)))};
    EditCells({&edit, 1});
    FindNext();
}

void ReplaceAll() {
    const std::string needle = Needle();
    if (needle.empty() || !GridHasCells()) {
        return;
    }
    const tk::Control grid = Role(TableGrid);
    tk::CellBlock block = SelectedBlock();
    if (block.first == block.last) {
        block = {{0, 0}, {tk::RowCount(grid) - 1, tk::ColumnCount(grid) - 1}};
    }
    const std::string replacement = tk::Text(Role(ReplaceEdit));
    std::vector<CellEdit> edits;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        const tk::RowCells cells = tk::GridRow(grid, row);
        std::string_view cell;
        for (int column = FindInRow(cells, needle, block.first.column, &cell);
             column >= 0 && column <= block.last.column;
             column = FindInRow(cells, needle, column + 1, &cell)) {
            std::string replaced = ReplaceInCell(cell, needle, replacement);
            if (replaced != cell) {
                edits.push_back({{row, column}, std::string(cell), std::move(replaced)});
            }
        }
    }
    if (edits.empty()) {
        ShowStatus(ReadLanguageText("50", "Not found"));
        return;
    }
    const std::size_t count = edits.size();
    EditKnownCells(std::move(edits));
    ShowStatus(FillMarks(ReadLanguageText("53", "{count} cells changed"),
                         {{"{count}", std::to_string(count)}}));
}
