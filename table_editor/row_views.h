// Views of the table's rows in the grid that leave the file's order alone:
// sorted by a click on a column's title, kept by the filter bar's column
// filters, and a comparison's rows that differ or missing rows in place.
// Edits, pastes and row commands made through a view land in the rows of the
// table the grid shows; rows the view hides are never touched.
#pragma once

// A click on a column's title: the rows sorted up by it, then down, then
// back in the file's order.
void SortByColumn(int column);
// Ctrl+Shift+L: shows the filter bar for the current column, or hides it
// with every filter.
void ToggleFilterBar();
// The filter field's text changed: its column's filter is that text.
void FilterAsTyped();
// A column picked in the bar: its filter shows in the field.
void ShowColumnFilter();

// Makes the grid show the table's row: filters that hide it are taken away,
// the sort stays.
void RevealTableRow(int row);

// Whether a sort or a filter is on.
bool RowViewOn();
// Forgets the sort and the filters, as when another table is read.
void ClearRowView();

// Arranges the grid's rows as the views chosen show them; every row in
// order when none is on.
void ArrangeShownRows();
// Rows were put in before row first, or taken out from it on: the grid's
// rows follow them, the rows put in shown beside those around them.
void FollowRowsMoved(int first, int count, bool putIn);
// Whether the grid shows some rows only, or in another order, or rows that
// are not the table's.
bool RowsMapped();
// Whether the grid leaves some of the table's rows out.
bool RowsHidden();
// The grid's row as the table's, or -1 - i for a compared copy's i-th
// missing row.
int ShownRow(int gridRow);
