// Every change of a table's cells and rows as one step of a history that can
// be undone and redone, and where in it the table was last loaded or saved.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "table/row_store.h"

namespace table {

struct Cell {
    int row, column;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// A block of cells, top-left to bottom-right.
struct CellBlock {
    Cell first, last;
    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

// One cell's text before and after one edit.
struct CellEdit {
    Cell cell;
    std::string before;
    std::string after;
};

// Rows that one step puts in or takes out. While they are out of the table
// the step holds them, with their fields beyond the columns and the texts
// their changed cells had at the last load or save.
struct RowChange {
    int first = 0;
    int count = 0;      // 0: the step changes cells, not rows
    bool puts = false;  // doing the step puts the rows in; undoing it takes them out
    RowStore::Rows rows;
};

// One step: cells given new texts, or rows put in or taken out; or several
// such parts done in order and undone in the reverse order.
struct EditStep {
    std::vector<CellEdit> cells;
    RowChange rows;
    std::vector<EditStep> parts;
    bool ChangesRows() const;
};

class EditHistory {
public:
    // A new step, the latest; nothing is left to redo.
    void Add(EditStep step);
    // The latest step to undo or redo, moved to the other list; null when
    // there is none. The step stays valid until the history next changes.
    EditStep* Undo();
    EditStep* Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Forgets every step, as loading a table does.
    void Clear();
    // The table is as in its file now, as after a load or a save.
    void MarkSaved();
    // Whether the rows are not those of the last load or save: a step of
    // rows lies between that moment and now, or a new step cut the way back
    // across one.
    bool RowsDifferFromFile() const;
    // Every step held, for forgetting the marks of the rows they hold.
    std::vector<EditStep>& UndoSteps() { return undo_; }
    std::vector<EditStep>& RedoSteps() { return redo_; }

private:
    std::vector<EditStep> undo_;
    std::vector<EditStep> redo_;
    // The number of steps to undo at the last load or save.
    std::size_t savedStep_ = 0;
    bool savedRowsOutOfReach_ = false;
};

}  // namespace table
