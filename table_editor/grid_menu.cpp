/*
 * Builds the grid's context menu from one table of commands, each with its language text, its
 * shortcut and the function it runs. A right-click first makes the clicked cell current unless it
 * lies inside the selected block. Each item is enabled from the table's cells, its columns and the
 * edit history. The chosen item's function runs once ShowMenu returns its index.
 */
#include "table_editor/grid_menu.h"

#include <vector>

#include "localisation/language_file.h"
#include "state/app_state.h"
#include "table_editor/cell_clipboard.h"
#include "table_editor/edit_history.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/row_editing.h"
#include "table_editor/table_window_layout.h"

namespace {

struct Command {
    const char* key;  // MessageKey of the item's text
    const char* fallback;
    // The shortcut shown after a tab in the item's text; empty when the command has none.
    const char* keys;
    void (*run)();
};

constexpr Command kCommands[] = {
    {"39", "Copy", "Ctrl+C", CopyBlock},
    {"40", "Paste", "Ctrl+V", PasteBlock},
    {"41", "Clear", "Delete", ClearBlock},
    {"42", "Undo", "Ctrl+Z", UndoEdit},
    {"43", "Redo", "Ctrl+Y", RedoEdit},
    {"54", "Insert row above", "Ctrl++", InsertRowAbove},
    {"55", "Insert row below", "", InsertRowBelow},
    {"56", "Duplicate rows", "", DuplicateRows},
    {"57", "Delete rows", "Ctrl+-", DeleteRows},
};

// Bounds are inclusive and expect first to be the block's top-left, as SelectedBlock gives it.
bool Inside(tk::Cell cell, tk::CellBlock block) {
    return cell.row >= block.first.row && cell.row <= block.last.row &&
           cell.column >= block.first.column && cell.column <= block.last.column;
}

}  // namespace

void ShowGridMenu(int x, int y) {
    const tk::Control grid = TableControl(TableRole::TableGrid);
    const bool cells = GridHasCells();
    // A negative x is the keyboard's request, which has no cell to hit.
    if (x >= 0 && cells) {
        const tk::GridHit hit = tk::HitTest(grid, x, y);
        // A press inside the block keeps it, so the commands act on the whole block; a hit with a
        // negative row or column changes nothing.
        if (hit.row >= 0 && hit.column >= 0 && !Inside({hit.row, hit.column}, SelectedBlock())) {
            SelectCellAt(x, y, 0);
        }
    }
    const TableWindowState& table = State().table;
    const bool columns = tk::ColumnCount(grid) > 0;
    // One entry per command, in kCommands' order. The row inserts need only columns, since
    // InsertEmptyRow gives a table without rows its first row.
    const bool enabled[] = {
        cells,   cells, cells, !table.undoSteps.empty(), !table.redoSteps.empty(), columns,
        columns, cells, cells};
    std::vector<tk::MenuItem> items;
    for (std::size_t i = 0; i < std::size(kCommands); ++i) {
        const Command& command = kCommands[i];
        std::string text = ReadLanguageText(command.key, command.fallback);
        if (*command.keys != '\0') {
            text.append("\t").append(command.keys);
        }
        items.push_back({std::move(text), enabled[i]});
    }
    const int chosen = tk::ShowMenu(grid, x, y, items);
    // Only a command's index runs one; any other return, such as a negative one, runs nothing.
    if (chosen >= 0 && chosen < static_cast<int>(std::size(kCommands))) {
        kCommands[static_cast<std::size_t>(chosen)].run();
    }
}
