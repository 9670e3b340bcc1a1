// The table window's state: set by the table button that opens it, and reset
// in one assignment when the window goes. The table itself is its document.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "table/row_view.h"
#include "table/table_comparison.h"
#include "table/table_document.h"
#include "toolkit/toolkit.h"

// Which table the table window edits.
enum class TableMode { Rating, Research, Training, Custom };

// The table compared with a day's copy of it in toolsbak, and how the grid
// shows the comparison.
struct TableComparison {
    bool active = false;
    std::string day;  // the day's name, as its folder is named
    table::TableDocument copy;
    table::Comparison result;
    // The grid shows only rows that differ; the copy's missing rows in place.
    bool onlyDiffering = false;
    bool missingShown = false;
};

// The views of the table's rows the player chose: sorted by a column's title,
// and the filter bar's column filters, whose texts are not empty.
struct RowViewChoice {
    table::RowSort sort;
    std::vector<table::ColumnFilter> filters;
    bool filterBar = false;  // shown
};

// Which rows the grid shows while it does not show every row of the table in
// file order: a view or a comparison's rows are on.
struct GridRows {
    bool mapped = false;
    // Top to bottom: a row of the table, or -1 - i for the i-th of a compared
    // copy's missing rows.
    std::vector<int> shown;
    // For each row of the table, its row in the grid; -1: not shown.
    std::vector<int> gridRowOf;
    // Rows put in next go right above the row that follows them in the file
    // rather than below the one before them, when the grid is sorted.
    bool putAbove = false;
};

struct TableWindowState {
    TableMode tableMode = TableMode::Custom;
    platform::FileNumber tableFile = 0;
    std::string tablePath;  // of tableFile, to name it in a message
    // The document holds the table read from tablePath, so that a save
    // writes it there; it needs no open file, since a save writes beside the
    // table.
    bool tableLoaded = false;
    table::TableDocument document;
    // The cell being edited, as the grid's hit test found it; row -1 for none.
    tk::Cell editedCell{0, 0};
    // Why a read error ended loading early, the file and the reason: such a
    // file is not written back.
    std::string tableReadFailure;
    // The path chosen in the table window's open dialog; the dialog starts with it.
    std::string chosenPath;
    // Whether the title shows that there are changes.
    bool titleMarked = false;
    // The grid's current cell, and the opposite corner of the selected block:
    // the cell where Shift started extending it.
    tk::Cell currentCell{0, 0};
    tk::Cell blockAnchor{0, 0};
    // The cell being edited was reached by the keyboard, which Enter and Tab
    // then give back to the grid; after a double-click the focus goes as the
    // window system sends it.
    bool editByKeyboard = false;
    // The cell made current as the window opens, as a search result names
    // it; row -1 for none.
    table::Cell startCell{-1, 0};
    TableComparison comparison;
    RowViewChoice view;
    GridRows gridRows;
};

TableWindowState& TableWindow();
inline table::TableDocument& Document() {
    return TableWindow().document;
}

// Gives every field its initial value, as when the window goes.
void ResetTableWindow();

// A cell of the grid as the table's, and back: the same unless the grid
// shows some rows only. A row of the grid that is no row of the table (a
// copy's row shown in place) is row -1; so is a row of the table the grid
// does not show.
table::Cell ToDocument(tk::Cell cell);
tk::Cell ToGrid(table::Cell cell);
