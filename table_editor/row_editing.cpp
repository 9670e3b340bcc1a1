#include "table_editor/row_editing.h"

#include <algorithm>
#include <vector>

#include "table_editor/edit_steps.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/row_views.h"
#include "table_editor/table_window_state.h"

namespace {

// The table's rows of the selected block, top to bottom as the grid shows
// them.
std::vector<int> SelectedTableRows() {
    const tk::CellBlock block = SelectedBlock();
    std::vector<int> rows;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        if (const int shown = ToDocument({row, 0}).row; shown >= 0) {
            rows.push_back(shown);
        }
    }
    return rows;
}

// Whether rows follow one another in the table, top to bottom.
bool Consecutive(const std::vector<int>& rows) {
    return !rows.empty() && rows.back() - rows.front() + 1 == static_cast<int>(rows.size()) &&
           std::is_sorted(rows.begin(), rows.end());
}

// An empty row put in before the table's row at; a table without rows gets
// its first.
void InsertEmptyRow(int at) {
    if (Document().ColumnCount() == 0) {
        return;
    }
    table::RowChange edit;
    edit.first = GridHasCells() ? at : 0;
    edit.count = 1;
    edit.puts = true;
    edit.rows = Document().Rows().EmptyRows(1);
    EditRows(std::move(edit));
}

}  // namespace

void InsertRowAbove() {
    // In a sorted grid the row shows right above the selected one.
    TableWindow().gridRows.putAbove = true;
    InsertEmptyRow(ToDocument(SelectedBlock().first).row);
    TableWindow().gridRows.putAbove = false;
}

void InsertRowBelow() {
    InsertEmptyRow(ToDocument(SelectedBlock().last).row + 1);
}

void DuplicateRows() {
    if (!GridHasCells()) {
        return;
    }
    const std::vector<int> rows = SelectedTableRows();
    if (Consecutive(rows)) {
        table::RowChange edit;
        edit.first = rows.back() + 1;
        edit.count = static_cast<int>(rows.size());
        edit.puts = true;
        // The copies keep the rows' fields beyond the columns too.
        edit.rows = Document().Rows().CopyRows(rows.front(), edit.count);
        EditRows(std::move(edit));
        return;
    }
    // Rows apart in the table: each copy goes right below its row, from the
    // bottom of the table up, so that each part finds its row where it was.
    std::vector<int> order = rows;
    std::sort(order.begin(), order.end(), std::greater<>());
    std::vector<table::EditStep> parts;
    for (const int row : order) {
        table::EditStep part;
        part.rows = {row + 1, 1, true, Document().Rows().CopyRows(row, 1)};
        parts.push_back(std::move(part));
    }
    EditRowsInParts(std::move(parts));
}

void DeleteRows() {
    if (!GridHasCells()) {
        return;
    }
    std::vector<int> rows = SelectedTableRows();
    if (Consecutive(rows)) {
        table::RowChange edit;
        edit.first = rows.front();
        edit.count = static_cast<int>(rows.size());
        EditRows(std::move(edit));
        return;
    }
    // Runs of rows that follow one another, each taken out as one part, from
    // the bottom of the table up.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    std::vector<table::EditStep> parts;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] - 1) {
            ++end;
        }
        table::EditStep part;
        part.rows.first = rows[end - 1];
        part.rows.count = static_cast<int>(end - i);
        parts.push_back(std::move(part));
        i = end;
    }
    EditRowsInParts(std::move(parts));
}
