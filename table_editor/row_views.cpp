/*
 * Keeps the grid's row view, meaning which table rows the grid shows and in what order. GridRows
 * holds this as shown, mapping grid row to table row (negative for a compared copy's missing
 * rows), and as gridRowOf, mapping table row to grid row (-1 when hidden). The sort, the filters
 * and the filter bar live in RowViewChoice. Each change to them goes through ShowRowsAgain, which
 * rebuilds the mapping with ArrangeShownRows and puts the current cell back. Row inserts and
 * deletes patch the mapping in FollowRowsMoved instead of rebuilding it.
 */
#include "table_editor/row_views.h"

#include <algorithm>
#include <string>

#include "localisation/language_file.h"
#include "table_editor/backup_comparison.h"
#include "table_editor/cell_editor.h"
#include "table_editor/document_view.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

using namespace TableRole;

tk::Control Role(int role) {
    return TableControl(role);
}

RowViewChoice& View() {
    return TableWindow().view;
}

GridRows& Rows() {
    return TableWindow().gridRows;
}

// Comparison settings that change which rows show need the mapping, just as a sort or a filter
// does.
bool ComparedRowsShown() {
    const TableComparison& comparison = TableWindow().comparison;
    return comparison.active && (comparison.onlyDiffering || comparison.missingShown);
}

void IndexGridRows() {
    GridRows& rows = Rows();
    // Every table row starts hidden. Entries of shown below zero are missing rows and have no
    // table row. For example, shown {3, 1} gives gridRowOf[3] = 0 and gridRowOf[1] = 1.
    rows.gridRowOf.assign(static_cast<std::size_t>(Document().RowCount()), -1);
    for (std::size_t i = 0; i < rows.shown.size(); ++i) {
        if (rows.shown[i] >= 0) {
            rows.gridRowOf[static_cast<std::size_t>(rows.shown[i])] = static_cast<int>(i);
        }
    }
}

// The filter bar's column, as picked in it.
int FilterColumnPicked() {
    // A negative selection is read as column 0.
    return std::max(0, tk::Selection(Role(FilterColumn)));
}

// How many of the table's rows the grid shows.
int TableRowsShown() {
    if (!RowsMapped()) {
        return Document().RowCount();
    }
    const std::vector<int>& shown = Rows().shown;
    // A compared copy's missing rows are not table rows and are not counted.
    return static_cast<int>(
        std::count_if(shown.begin(), shown.end(), [](int row) { return row >= 0; }));
}

void ShowRowCount() {
    std::string text;
    // Without the filter bar, the status text is emptied.
    if (View().filterBar) {
        text = FillMarks(ReadLanguageText("94", "{shown} of {total} rows shown"),
                         {{"{shown}", std::to_string(TableRowsShown())},
                          {"{total}", std::to_string(Document().RowCount())}});
    }
    tk::SetText(Role(FilterStatus), text);
}

void ShowSortMark() {
    const table::RowSort sort = View().sort;
    const tk::SortMark mark = sort.order == table::SortOrder::Up     ? tk::SortMark::Up
                              : sort.order == table::SortOrder::Down ? tk::SortMark::Down
                                                                     : tk::SortMark::None;
    // Column -1 takes the mark off every title.
    tk::SetSortMark(Role(TableGrid), mark == tk::SortMark::None ? -1 : sort.column, mark);
}

// Shows the rows the views now keep, the current cell on the row it was on
// when that row is still shown, else on the first row.
void ShowRowsAgain() {
    // The views filter and sort Document().Rows(), so the whole table is read before the rows are
    // arranged.
    ReadWholeTable();
    // The current cell is taken as a table cell before the mapping changes, then mapped back. If
    // the new view hides its row, ToGrid gives a negative row and the cell goes to grid row 0,
    // keeping its column.
    const table::Cell current = ToDocument(TableWindow().currentCell);
    ArrangeShownRows();
    tk::RowsChanged(Role(TableGrid));
    ShowSortMark();
    const tk::Cell cell = current.row >= 0 ? ToGrid(current) : tk::Cell{-1, 0};
    const tk::Cell shown{std::max(cell.row, 0), TableWindow().currentCell.column};
    SelectBlock(shown, shown);
}

// Where rows put in before row first go among the grid's rows, which the
// put-in rows do not count among yet: in file order, unless sorted; then
// beside the row they were put in next to.
std::size_t PlaceOfPutRows(int first, int count) {
    std::vector<int>& shown = Rows().shown;
    // Unsorted, shown is in file order and already shifted by FollowRowsMoved, so lower_bound
    // finds the first row after the gap. For example, shown {0, 2, 6} after one row is put in
    // before 3 gives place 2, between 2 and 6.
    if (View().sort.order == table::SortOrder::None) {
        return static_cast<std::size_t>(std::lower_bound(shown.begin(), shown.end(), first) -
                                        shown.begin());
    }
    // When sorted, the row that was at first now reads first + count, and the row above the gap is
    // first - 1.
    const auto follower = std::find(shown.begin(), shown.end(), first + count);
    const auto before = std::find(shown.begin(), shown.end(), first - 1);
    // putAbove, set by InsertRowAbove, is used once and cleared here.
    const bool above = std::exchange(Rows().putAbove, false);
    if (above && follower != shown.end()) {
        return static_cast<std::size_t>(follower - shown.begin());
    }
    if (before != shown.end()) {
        return static_cast<std::size_t>(before - shown.begin()) + 1;
    }
    // With neither neighbour placed, this is the follower's place, which is the end when it is not
    // shown either.
    return static_cast<std::size_t>(follower - shown.begin());
}

}  // namespace

void SortByColumn(int column) {
    if (column < 0 || column >= Document().ColumnCount()) {
        return;
    }
    // A cell being edited keeps its text: its row may move away.
    if (tk::IsShown(Role(CellEditor))) {
        CommitCellEdit();
    }
    table::RowSort& sort = View().sort;
    // A new column, or a sort already back in file order, starts sorting up; otherwise Up goes to
    // Down and Down goes to None.
    if (sort.column != column || sort.order == table::SortOrder::None) {
        sort = {column, table::SortOrder::Up};
    } else {
        sort.order =
            sort.order == table::SortOrder::Up ? table::SortOrder::Down : table::SortOrder::None;
    }
    ShowRowsAgain();
}

void ToggleFilterBar() {
    RowViewChoice& view = View();
    view.filterBar = !view.filterBar;
    const tk::Control list = Role(FilterColumn);
    if (view.filterBar) {
        // The column list is rebuilt from the grid's titles each time the bar opens, with the
        // current column picked (column 0 when none is current).
        while (tk::ItemCount(list) > 0) {
            tk::DeleteItem(list, 0);
        }
        for (int column = 0; column < tk::ColumnCount(Role(TableGrid)); ++column) {
            tk::AddItem(list, tk::ColumnTitle(Role(TableGrid), column));
        }
        tk::SetSelection(list, std::max(0, TableWindow().currentCell.column));
    } else {
        view.filters.clear();
    }
    for (const int role : {FilterColumn, FilterEdit, FilterStatus}) {
        tk::SetShown(Role(role), view.filterBar);
    }
    // The window is laid out again before the rows, since the bar's controls were just shown or
    // hidden.
    ArrangeTableWindow();
    ShowRowsAgain();
    if (view.filterBar) {
        ShowColumnFilter();
    } else {
        tk::GiveFocus(Role(TableGrid));
    }
}

void FilterAsTyped() {
    std::vector<table::ColumnFilter>& filters = View().filters;
    const int column = FilterColumnPicked();
    // A column has at most one filter: its old one goes, and empty text leaves none.
    std::erase_if(filters, [column](const table::ColumnFilter& f) { return f.column == column; });
    if (std::string text = tk::Text(Role(FilterEdit)); !text.empty()) {
        filters.push_back({column, std::move(text)});
    }
    ShowRowsAgain();
}

void ShowColumnFilter() {
    const int column = FilterColumnPicked();
    std::string text;
    for (const table::ColumnFilter& filter : View().filters) {
        // With no filter for the column the field stays empty. Selecting all its text lets typing
        // replace it.
        if (filter.column == column) {
            text = filter.text;
        }
    }
    tk::SetText(Role(FilterEdit), text);
    tk::GiveFocus(Role(FilterEdit));
    tk::SelectAllText(Role(FilterEdit));
}

void RevealTableRow(int row) {
    // Nothing is done when the row is already in the grid or no filter could hide it. Otherwise
    // every filter goes, not only the one that hid the row.
    if (ToGrid({row, 0}).row >= 0 || View().filters.empty()) {
        return;
    }
    View().filters.clear();
    tk::SetText(Role(FilterEdit), "");
    ShowRowsAgain();
}

bool RowViewOn() {
    return View().sort.order != table::SortOrder::None || !View().filters.empty();
}

void ClearRowView() {
    // The bar's visibility is read before the reset, to know whether its controls must be hidden
    // and the window arranged again.
    const bool bar = View().filterBar;
    View() = {};
    Rows() = {};
    if (bar) {
        for (const int role : {FilterColumn, FilterEdit, FilterStatus}) {
            tk::SetShown(Role(role), false);
        }
        ArrangeTableWindow();
    }
    tk::SetSortMark(Role(TableGrid), -1, tk::SortMark::None);
}

void ArrangeShownRows() {
    GridRows& rows = Rows();
    // Starting from an empty GridRows leaves the grid unmapped, showing every row in file order,
    // when no view or comparison needs a mapping.
    rows = {};
    if (!ComparedRowsShown() && !RowViewOn()) {
        ShowRowCount();
        return;
    }
    rows.mapped = true;
    const TableComparison& comparison = TableWindow().comparison;
    // The steps run in this order: filter, drop rows equal to the copy, sort, then put the copy's
    // missing rows among them, telling PutMissingRowsAmong whether the rows are unsorted.
    rows.shown = table::FilteredRows(Document().Rows(), Document().Kinds(), View().filters);
    if (comparison.active && comparison.onlyDiffering) {
        std::erase_if(rows.shown, [](int row) { return !RowDiffersFromCopy(row); });
    }
    table::SortRows(Document().Rows(), Document().Kinds(), View().sort, rows.shown);
    if (comparison.active && comparison.missingShown) {
        PutMissingRowsAmong(rows.shown, View().sort.order == table::SortOrder::None);
    }
    IndexGridRows();
    ShowRowCount();
}

void FollowRowsMoved(int first, int count, bool putIn) {
    // A comparison pairs the rows anew, and arranges them with it.
    if (!RowsMapped() || TableWindow().comparison.active) {
        return;
    }
    // Unmapped, the grid shows the table as it is, so only a mapping needs patching.
    std::vector<int>& shown = Rows().shown;
    if (putIn) {
        // Table rows at or after first move down by count before the new rows are placed, so
        // PlaceOfPutRows sees the shifted numbers. For example, with sorted shown {4, 1} and two
        // rows put in before 1, the shift gives {6, 3}; rows 1 and 2 then go before 3, giving {6,
        // 1, 2, 3}.
        for (int& row : shown) {
            row += row >= first ? count : 0;
        }
        const auto at = shown.begin() + static_cast<std::ptrdiff_t>(PlaceOfPutRows(first, count));
        std::vector<int> put(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            put[static_cast<std::size_t>(i)] = first + i;
        }
        shown.insert(at, put.begin(), put.end());
    } else {
        // The taken rows leave the grid, and the rows below them move up by count.
        std::erase_if(shown, [&](int row) { return row >= first && row < first + count; });
        for (int& row : shown) {
            row -= row >= first + count ? count : 0;
        }
    }
    IndexGridRows();
    ShowRowCount();
}

bool RowsHidden() {
    // Missing rows are not counted, so a comparison that only adds them hides nothing.
    return TableRowsShown() < Document().RowCount();
}

bool RowsMapped() {
    return Rows().mapped;
}

int ShownRow(int gridRow) {
    if (!RowsMapped()) {
        return gridRow;
    }
    const std::vector<int>& shown = Rows().shown;
    // Out of range, the value is one below the last missing row's value, so it names no row.
    return gridRow >= 0 && gridRow < static_cast<int>(shown.size())
               ? shown[static_cast<std::size_t>(gridRow)]
               : -1 - static_cast<int>(TableWindow().comparison.result.missing.size());
}
