#include "table_editor/find_bar.h"

#include <iterator>
#include <string>
#include <vector>

#include "localisation/language_file.h"
#include "table/cell_search.h"
#include "table_editor/document_view.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/row_views.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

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
int LastInRow(const table::RowCells& row, std::string_view needle, int limit) {
    int last = -1;
    for (int column = table::FindInRow(row, needle, 0); column >= 0 && column < limit;
         column = table::FindInRow(row, needle, column + 1)) {
        last = column;
    }
    return last;
}

// The first cell holding needle from the current cell on (after it unless
// included), row by row as the grid shows them, on from the top after the
// last row; or before it, back to the top and on from the bottom. wrapped
// says whether the search went past the grid's end. Rows of the grid that are
// no rows of the table (a compared copy's) are passed over.
bool FindCell(std::string_view needle, bool forward, bool included, tk::Cell& found,
              bool& wrapped) {
    const table::RowStore& store = Document().Rows();
    const int rows = GridRowCount();
    const int columns = store.Columns();
    const tk::Cell from = TableWindow().currentCell;
    const int start = from.column + (included ? 0 : 1);
    // Rows from the current one to the end and round again to it: the current
    // row is looked at twice, on its side of the current cell and then on the
    // other.
    for (int step = 0; step <= rows; ++step) {
        wrapped = forward ? from.row + step >= rows : from.row - step < 0;
        const int gridRow = forward ? (from.row + step) % rows : (from.row - step + rows) % rows;
        const int row = ShownRow(gridRow);
        if (row < 0) {
            continue;
        }
        int column = -1;
        if (forward) {
            column = table::FindInRow(store, row, needle, step == 0 ? start : 0);
        } else if (table::FindInRow(store, row, needle, 0) >= 0) {
            column = LastInRow(store.Cells(row), needle, step == 0 ? from.column : columns);
        }
        if (column >= 0 && column < columns) {
            found = {gridRow, column};
            return true;
        }
    }
    return false;
}

// "Not found", naming the rows searched when the grid shows some only.
std::string NotFoundText() {
    return RowsHidden() ? ReadLanguageText("97", "Not found in the rows shown")
                        : ReadLanguageText("50", "Not found");
}

void Find(bool forward, bool included) {
    ReadWholeTable();
    const std::string needle = Needle();
    if (needle.empty() || !GridHasCells()) {
        ShowStatus({});
        return;
    }
    tk::Cell found;
    bool wrapped = false;
    if (!FindCell(needle, forward, included, found, wrapped)) {
        ShowStatus(NotFoundText());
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
    const table::Cell cell = ToDocument(TableWindow().currentCell);
    const std::string_view text = Document().CellText(cell.row, cell.column);
    // A cell without the text comes back unchanged, and a step that changes
    // nothing is none; so is a row that is no row of the table.
    const table::NewText edit{cell,
                              table::ReplaceInCell(text, needle, tk::Text(Role(ReplaceEdit)))};
    Document().EditCells({&edit, 1});
    FindNext();
}

void ReplaceAll() {
    ReadWholeTable();
    const std::string needle = Needle();
    if (needle.empty() || !GridHasCells()) {
        return;
    }
    const table::RowStore& store = Document().Rows();
    tk::CellBlock block = SelectedBlock();
    if (block.first == block.last) {
        block = {{0, 0}, {GridRowCount() - 1, store.Columns() - 1}};
    }
    const std::string replacement = tk::Text(Role(ReplaceEdit));
    std::vector<table::CellEdit> edits;
    if (!RowsMapped()) {
        edits = table::ReplacementsIn(
            store, needle, replacement,
            {{block.first.row, block.first.column}, {block.last.row, block.last.column}});
    }
    // Only the rows the grid shows: those a view hides stay as they are.
    for (int gridRow = block.first.row; RowsMapped() && gridRow <= block.last.row; ++gridRow) {
        if (const int row = ShownRow(gridRow); row >= 0) {
            std::vector<table::CellEdit> cells = table::ReplacementsIn(
                store, needle, replacement, {{row, block.first.column}, {row, block.last.column}});
            std::move(cells.begin(), cells.end(), std::back_inserter(edits));
        }
    }
    if (edits.empty()) {
        ShowStatus(NotFoundText());
        return;
    }
    const std::size_t count = edits.size();
    const bool some = RowsHidden();
    Document().EditKnownCells(std::move(edits));
    ShowStatus(FillMarks(some ? ReadLanguageText("96",
                                                 "{count} cells changed in the rows shown; the "
                                                 "rows the view hides were left as they are")
                              : ReadLanguageText("53", "{count} cells changed"),
                         {{"{count}", std::to_string(count)}}));
}
