/*
 * Keeps one table of commands, each pairing a key combination, an optional menu text and a test of
 * when it can run, and serves both the key handler and the grid's context menu from it.
 * RunCommandForKey walks the table in order and takes the first command whose keys match, so an
 * entry's place in the table decides which of two overlapping combinations wins. ShowGridMenu
 * lists the entries that have menu texts, builds each shortcut text from the keys, and maps the
 * chosen item back to its entry.
 */
#include "table_editor/grid_commands.h"

#include <string>
#include <vector>

#include "localisation/language_file.h"
#include "table_editor/backup_comparison.h"
#include "table_editor/block_fill.h"
#include "table_editor/cell_clipboard.h"
#include "table_editor/cell_editor.h"
#include "table_editor/edit_steps.h"
#include "table_editor/find_bar.h"
#include "table_editor/go_to_row.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/row_editing.h"
#include "table_editor/row_views.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

// Whether a key held with a command's key must be down, up, or either.
enum class Held { Either, Down, Up };

struct Keys {
    // Matches never accepts a key of 0, so an empty Keys, as most otherKeys are, never fires.
    int key = 0;  // 0: no key
    Held control = Held::Either;
    Held shift = Held::Either;
};

struct Command {
    // Passed with fallback to ReadLanguageText, so the menu text comes from the language file
    // under this key.
    const char* textKey;  // MessageKey of the menu item's text; null: not in the menu
    const char* fallback;
    Keys keys;
    Keys otherKeys;
    // Asked before a key runs the command and again each time the menu is built, to enable or grey
    // out its item.
    bool (*usable)();
    void (*run)();
};

bool Always() {
    return true;
}
bool HasColumns() {
    return Document().ColumnCount() > 0;
}
bool CanUndo() {
    return Document().CanUndo();
}
bool CanRedo() {
    return Document().CanRedo();
}
// Row commands work on the table's rows the grid shows: not while it shows
// a compared copy's rows among them, which are no rows of the table.
bool OnlyTableRowsShown() {
    // A comparison that is on but not showing a copy's missing rows still counts as showing only
    // table rows.
    const TableComparison& comparison = TableWindow().comparison;
    return !comparison.active || !comparison.missingShown;
}
bool RowsCanChange() {
    return HasColumns() && OnlyTableRowsShown();
}
bool HasTableRows() {
    return GridHasCells() && OnlyTableRowsShown();
}
bool TableLoaded() {
    return TableWindow().tableLoaded;
}
bool ComparingCells() {
    return Comparing() && GridHasCells();
}

using enum Held;
// Shift is Either on most entries, so Ctrl+Shift+C still copies; where Shift matters the pairs
// differ only in Shift: Ctrl+Z undoes and Ctrl+Shift+Z redoes through otherKeys, while F3 and F8
// go forward with Shift up and back with Shift down.
constexpr Command kCommands[] = {
    // The context menu's items, in its order.
    {"39", "Copy", {'C', Down}, {}, GridHasCells, CopyBlock},
    {"40", "Paste", {'V', Down}, {}, GridHasCells, PasteBlock},
    {"41", "Clear", {tk::key::kDelete}, {}, GridHasCells, ClearBlock},
    {"42", "Undo", {'Z', Down, Up}, {}, CanUndo, UndoEdit},
    {"43", "Redo", {'Y', Down}, {'Z', Down, Down}, CanRedo, RedoEdit},
    {"54", "Insert row above", {tk::key::kPlus, Down}, {}, RowsCanChange, InsertRowAbove},
    {"55", "Insert row below", {}, {}, RowsCanChange, InsertRowBelow},
    {"56", "Duplicate rows", {}, {}, HasTableRows, DuplicateRows},
    {"57", "Delete rows", {tk::key::kMinus, Down}, {}, HasTableRows, DeleteRows},
    // Comparing with a day's backup.
    {"61", "Compare with backup...", {'B', Down}, {}, TableLoaded, CompareWithBackup},
    {"62", "Next difference", {tk::key::kF8, Either, Up}, {}, ComparingCells, GoToNextDifference},
    {"63",
     "Previous difference",
     {tk::key::kF8, Either, Down},
     {},
     ComparingCells,
     GoToPreviousDifference},
    {"64", "Only rows that differ", {}, {}, Comparing, ShowOnlyDifferingRows},
    {"65", "Show missing rows in place", {}, {}, Comparing, ShowMissingRows},
    {"66", "Restore cells from backup", {}, {}, ComparingCells, RestoreCellsFromBackup},
    {"67", "Restore rows from backup", {}, {}, ComparingCells, RestoreRowsFromBackup},
    {"68", "Restore whole table from backup", {}, {}, Comparing, RestoreTableFromBackup},
    {"69", "Leave comparison", {}, {}, Comparing, LeaveComparison},
    // Views of the rows.
    {"95", "Filter rows", {'L', Down, Down}, {}, HasColumns, ToggleFilterBar},
    // Keys alone.
    {nullptr, nullptr, {'A', Down}, {}, Always, SelectAllCells},
    {nullptr, nullptr, {'G', Down}, {}, Always, AskRowNumber},
    {nullptr, nullptr, {'F', Down, Up}, {}, Always, [] { ShowFindBar(false); }},
    {nullptr, nullptr, {'H', Down}, {}, Always, [] { ShowFindBar(true); }},
    {nullptr, nullptr, {tk::key::kF2}, {}, Always, EditCurrentCell},
    {nullptr, nullptr, {'D', Down}, {}, GridHasCells, FillDown},
    {nullptr, nullptr, {tk::key::kF3, Either, Up}, {}, Always, FindNext},
    {nullptr, nullptr, {tk::key::kF3, Either, Down}, {}, Always, FindPrevious},
};

// Either fits any state; Down needs the key held and Up needs it released.
bool Fits(Held held, bool down) {
    return held == Either || (held == Down) == down;
}

bool Matches(const Keys& keys, int key, unsigned modifiers) {
    return keys.key != 0 && keys.key == key && Fits(keys.control, modifiers & tk::kControl) &&
           Fits(keys.shift, modifiers & tk::kShift);
}

// The keys' name as a menu shows it: "Ctrl+C", "Delete".
std::string KeysName(const Keys& keys) {
    // Only Down is named: a Shift that is Up or Either leaves no text, so {'Z', Down, Up} reads
    // "Ctrl+Z" and {F8, Either, Down} reads "Shift+F8".
    std::string name = keys.control == Down ? "Ctrl+" : "";
    if (keys.shift == Down) {
        name += "Shift+";
    }
    switch (keys.key) {
        // An entry without keys gets no shortcut text even when a modifier is set.
        case 0:
            return {};
        case tk::key::kDelete:
            return name + "Delete";
        case tk::key::kF8:
            return name + "F8";
        case tk::key::kPlus:
            return name + "+";
        case tk::key::kMinus:
            return name + "-";
        // Letter keys are stored as their upper-case character codes, so the code itself is the
        // letter shown.
        default:
            return name + static_cast<char>(keys.key);
    }
}

// Both corners are inside, so a one-cell block holds its own cell.
bool Inside(tk::Cell cell, tk::CellBlock block) {
    return cell.row >= block.first.row && cell.row <= block.last.row &&
           cell.column >= block.first.column && cell.column <= block.last.column;
}

}  // namespace

bool RunCommandForKey(int key, unsigned modifiers) {
    for (const Command& command : kCommands) {
        if (Matches(command.keys, key, modifiers) || Matches(command.otherKeys, key, modifiers)) {
            // A matching command that cannot be used still returns true below, so its key is taken
            // and goes no further.
            if (command.usable()) {
                command.run();
            }
            return true;
        }
    }
    return false;
}

void ShowGridMenu(int x, int y) {
    const tk::Control grid = TableControl(TableRole::TableGrid);
    // A negative x, from the keyboard, skips the hit test and leaves the selection as it is.
    if (x >= 0 && GridHasCells()) {
        const tk::GridHit hit = tk::HitTest(grid, x, y);
        // A click inside the block keeps the block for the command; outside it, modifiers 0 select
        // just the clicked cell.
        if (hit.row >= 0 && hit.column >= 0 && !Inside({hit.row, hit.column}, SelectedBlock())) {
            SelectCellAt(x, y, 0);
        }
    }
    std::vector<const Command*> shown;
    std::vector<tk::MenuItem> items;
    for (const Command& command : kCommands) {
        if (command.textKey == nullptr) {
            continue;
        }
        std::string text = ReadLanguageText(command.textKey, command.fallback);
        // The views of a comparison show a check mark while they are on.
        const TableComparison& comparison = TableWindow().comparison;
        // The views are recognised by their run function, comparing pointers against the entries
        // of the table.
        if ((command.run == ShowOnlyDifferingRows && comparison.onlyDiffering) ||
            (command.run == ShowMissingRows && comparison.missingShown) ||
            (command.run == ToggleFilterBar && TableWindow().view.filterBar)) {
            // The prefix goes at the front so that the shortcut text appended next stays last,
            // after the tab.
            text.insert(0, "\xA1\xCC ");
        }
        if (const std::string keys = KeysName(command.keys); !keys.empty()) {
            text.append("\t").append(keys);
        }
        items.push_back({std::move(text), command.usable()});
        // Kept alongside items, so the index the menu returns is also the index of the command.
        shown.push_back(&command);
    }
    const int chosen = tk::ShowMenu(grid, x, y, items);
    // A negative or too large result runs nothing.
    if (chosen >= 0 && chosen < static_cast<int>(shown.size())) {
        shown[static_cast<std::size_t>(chosen)]->run();
    }
}
