// The table window's state: set by the table button that opens it, and reset
// in one assignment when the window goes. The table itself is its document.
#pragma once

#include <string>

#include "platform/platform.h"
#include "table/table_document.h"
#include "toolkit/toolkit.h"

// Which table the table window edits.
enum class TableMode { Rating, Research, Training, Custom };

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
};

TableWindowState& TableWindow();
inline table::TableDocument& Document() {
    return TableWindow().document;
}

// Gives every field its initial value, as when the window goes.
void ResetTableWindow();

inline table::Cell ToDocument(tk::Cell cell) {
    return {cell.row, cell.column};
}
inline tk::Cell ToGrid(table::Cell cell) {
    return {cell.row, cell.column};
}
