/*
 * Compares the table window's table with a day's copy of it from the daily backup. The copy is
 * read into a document kept in the window's comparison state, and CompareTables pairs its rows
 * with the table's. In the result, copyRow gives each table row its copy row or -1, changed lists
 * the differing cells sorted by row and then column, and missing lists copy rows with no partner.
 * The grid's marks, tips, status line, moves and restores all read that result, and grid rows
 * reach it through ShownRow, where -1 - i names the i-th missing row. Every change of the table
 * must reach CompareCellsAgain or CompareAgain so the result keeps matching the rows it indexes.
 */
#include "table_editor/backup_comparison.h"

#include <algorithm>
#include <vector>

#include "backup/backup_days.h"
#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "state/app_state.h"
#include "table/table_file.h"
#include "table/table_restore.h"
#include "table_editor/document_view.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/row_views.h"
#include "table_editor/table_choice.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

using namespace TableRole;

// How many of the copy's missing rows the status line names.
constexpr std::size_t kNamedMissingRows = 5;

// The state lives in the table window's state; LeaveComparison clears it by assigning an empty
// value.
TableComparison& Comparison() {
    return TableWindow().comparison;
}

const table::Comparison& Result() {
    return Comparison().result;
}

// The name of the table's copy in a day's folder; empty for a table the
// daily backup does not copy.
std::string TableCopyName() {
    // In custom mode the chosen copy name is used as it is. Otherwise the path's part after the
    // program folder gives the daily copy's name, and a path outside that folder gives an empty
    // name, which CompareWithBackup reports as no backup day.
    const TableWindowState& table = TableWindow();
    if (table.tableMode == TableMode::Custom) {
        return ChosenTableCopyName();
    }
    const std::string folder = InProgramFolder("");
    if (!table.tablePath.starts_with(folder)) {
        return {};
    }
    return DailyCopyName(table.tablePath.substr(folder.size()));
}

}  // namespace

// row is the table's row, not a grid row. A row with no copy partner always differs; otherwise
// lower_bound compares rows only, so it lands on the row's first changed cell, if any.
bool RowDiffersFromCopy(int row) {
    const table::Comparison& result = Result();
    if (result.copyRow[static_cast<std::size_t>(row)] < 0) {
        return true;
    }
    const auto found =
        std::lower_bound(result.changed.begin(), result.changed.end(), table::Cell{row, 0},
                         [](const table::Cell& a, const table::Cell& b) { return a.row < b.row; });
    return found != result.changed.end() && found->row == row;
}

namespace {

// The binary search relies on changed being sorted by row and then by column.
bool CellDiffers(int row, int column) {
    const auto& changed = Result().changed;
    return std::binary_search(changed.begin(), changed.end(), table::Cell{row, column},
                              [](const table::Cell& a, const table::Cell& b) {
                                  return a.row != b.row ? a.row < b.row : a.column < b.column;
                              });
}

void ShowStatus() {
    const TableComparison& comparison = Comparison();
    const tk::Control status = TableControl(CompareStatus);
    if (!comparison.active) {
        tk::SetText(status, "");
        return;
    }
    const table::Comparison& result = Result();
    std::string text = FillMarks(
        ReadLanguageText("80",
                         "Compared with the backup of {day}: {cells} cells differ, {added} "
                         "rows added, {missing} rows missing"),
        {{"{day}", comparison.day},
         {"{cells}", std::to_string(result.changed.size())},
         {"{added}", std::to_string(result.AddedCount())},
         {"{missing}", std::to_string(result.missing.size())}});
    // The missing rows by name, when the grid does not show them.
    if (!result.missing.empty() && !comparison.missingShown) {
        text.append(" (");
        // Each missing row is named by its first cell, at most five of them; with seven missing
        // the text ends in five names and ", ...)".
        for (std::size_t i = 0; i < result.missing.size() && i < kNamedMissingRows; ++i) {
            text.append(i == 0 ? "" : ", ").append(comparison.copy.CellText(result.missing[i], 0));
        }
        text.append(result.missing.size() > kNamedMissingRows ? ", ...)" : ")");
    }
    tk::SetText(status, text);
}

// Shows the rows and marks as the comparison now has them.
void ShowComparison() {
    // The shown rows are arranged before the window and grid are told of them, and the selection
    // is then collapsed onto the current cell.
    ArrangeShownRows();
    ArrangeTableWindow();
    tk::SetShown(TableControl(CompareStatus), Comparison().active);
    ShowStatus();
    tk::RowsChanged(TableControl(TableGrid));
    const tk::Cell current = TableWindow().currentCell;
    SelectBlock(current, current);
}

// Reads the copy at path whole; false, after saying why, when it cannot be.
bool ReadCopy(const std::string& path, table::TableDocument& copy) {
    const platform::FileNumber file = OpenForUpdate(path);
    if (file == 0) {
        ShowLanguageMessage(messages::kBackupNotRead, FailureDetail(path));
        return false;
    }
    // The copy is read whole, in pieces of 1 MiB, and the failure detail is gathered before the
    // file is closed.
    copy.StartReading(file, std::size_t{1} << 20);
    copy.ReadToEnd();
    const bool failed = copy.ReadFailed();
    const std::string detail = failed ? FailureDetail(path) : "";
    CloseFile(file);
    if (failed) {
        ShowLanguageMessage(messages::kBackupNotRead, detail);
        return false;
    }
    return true;
}

void CompareWith(const BackupDay& day, const std::string& copyName) {
    table::TableDocument copy;
    // The copy is read first, so a copy that cannot be read leaves any running comparison as it
    // was.
    if (!ReadCopy(InProgramFolder(day.folder + copyName), copy)) {
        return;
    }
    ReadWholeTable();
    TableComparison& comparison = Comparison();
    comparison.active = true;
    comparison.day = DayStamp(day.date);
    comparison.copy = std::move(copy);
    // The comparison is made against the copy already moved into the state, the one that the
    // marks, tips and restores later read.
    comparison.result = table::CompareTables(Document().Rows(), comparison.copy.Rows());
    ShowComparison();
}

// The rows of the grid's selected block: the table's, ascending, and the
// copy's missing rows among them.
void SelectedRows(std::vector<int>& rows, std::vector<int>& missing) {
    const tk::CellBlock block = SelectedBlock();
    const auto missingRows = static_cast<int>(Result().missing.size());
    for (int row = block.first.row; row <= block.last.row; ++row) {
        const int shown = ShownRow(row);
        if (shown >= 0) {
            rows.push_back(shown);
        } else if (-1 - shown < missingRows) {
            missing.push_back(Result().missing[static_cast<std::size_t>(-1 - shown)]);
        }
    }
    // In the table's order, however the grid shows them.
    std::sort(rows.begin(), rows.end());
    std::sort(missing.begin(), missing.end());
}

void RestoreRows(const std::vector<int>& rows, const std::vector<int>& missing) {
    // All the parts go in through one EditInParts call, so the restore is one step.
    Document().EditInParts(
        table::RestoreRows(Document().Rows(), Comparison().copy.Rows(), Result(), rows, missing));
    const tk::Cell current = TableWindow().currentCell;
    SelectBlock(current, current);
}

// Whether the grid's row holds a difference; its first such column from
// column on.
bool DifferenceInRow(int gridRow, int column, int& found) {
    const int row = ShownRow(gridRow);
    // A row with no copy partner, or one of the copy's missing rows, counts as a single difference
    // at column 0. It is found only when the search starts at column 0 or before.
    if (row < 0 || Result().copyRow[static_cast<std::size_t>(row)] < 0) {
        found = 0;
        return column <= 0;
    }
    const auto& changed = Result().changed;
    const auto at =
        std::lower_bound(changed.begin(), changed.end(), table::Cell{row, column},
                         [](const table::Cell& a, const table::Cell& b) {
                             return a.row != b.row ? a.row < b.row : a.column < b.column;
                         });
    // Changed cells at or past the column count are fields beyond the columns, which the grid has
    // no cell for. With changes at columns 2 and 5, a search from column 3 finds 5.
    if (at == changed.end() || at->row != row || at->column >= Document().ColumnCount()) {
        return false;
    }
    found = at->column;
    return true;
}

// The last difference of the grid's row before column.
bool DifferenceBefore(int gridRow, int column, int& found) {
    int last = -1;
    // Walks the row's differences from the left, each search starting just past the last one
    // found, and stops at the first one at or past column. With differences at 1, 4 and 6 and
    // column 6, the walk finds 1, then 4, then stops at 6, so found is 4.
    for (int from = 0, at = 0; from < column && DifferenceInRow(gridRow, from, at) && at < column;
         from = at + 1) {
        last = at;
    }
    found = last;
    return last >= 0;
}

void GoToDifference(bool forward) {
    if (!Comparing() || !GridHasCells()) {
        return;
    }
    const int rows = GridRowCount();
    const tk::Cell current = TableWindow().currentCell;
    const int columns = Document().ColumnCount();
    // Going up to step == rows comes back to the current row, where the rest of its columns are
    // searched. The backward index stays non-negative although % can give a negative value: with
    // 10 rows, current row 2 and step 5, -3 % 10 is -3, and adding 10 gives 7.
    for (int step = 0; step <= rows; ++step) {
        const int row =
            forward ? (current.row + step) % rows : ((current.row - step) % rows + rows) % rows;
        int found = -1;
        bool hit = false;
        if (forward) {
            hit = DifferenceInRow(row, step == 0 ? current.column + 1 : 0, found);
        } else {
            hit = DifferenceBefore(row, step == 0 ? current.column : columns, found);
        }
        if (hit) {
            SelectBlock({row, found}, {row, found});
            return;
        }
    }
}

}  // namespace

bool Comparing() {
    return Comparison().active;
}

void CompareWithBackup() {
    // No copy name is looked for while no table is loaded.
    const std::string copyName = TableWindow().tableLoaded ? TableCopyName() : "";
    const std::vector<BackupDay> days =
        copyName.empty() ? std::vector<BackupDay>() : BackupDaysHolding(copyName);
    if (days.empty()) {
        ShowLanguageMessage(messages::kNoBackupDay);
        return;
    }
    std::vector<tk::MenuItem> items;
    for (const BackupDay& day : days) {
        items.push_back({DayStamp(day.date), true});
    }
    const int chosen = tk::ShowMenu(TableControl(TableGrid), -1, -1, items);
    // A negative choice means the menu was left without choosing a day.
    if (chosen >= 0) {
        CompareWith(days[static_cast<std::size_t>(chosen)], copyName);
    }
}

void LeaveComparison() {
    if (!Comparing()) {
        return;
    }
    Comparison() = {};
    ShowComparison();
}

void GoToNextDifference() {
    GoToDifference(true);
}

void GoToPreviousDifference() {
    GoToDifference(false);
}

void ShowOnlyDifferingRows() {
    if (Comparing()) {
        Comparison().onlyDiffering = !Comparison().onlyDiffering;
        ShowComparison();
    }
}

void ShowMissingRows() {
    if (Comparing()) {
        Comparison().missingShown = !Comparison().missingShown;
        ShowComparison();
    }
}

void RestoreCellsFromBackup() {
    if (!Comparing() || !GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    std::vector<table::CellEdit> edits;
    for (int gridRow = block.first.row; gridRow <= block.last.row; ++gridRow) {
        // The copy's missing rows map to a negative row and are skipped; only restoring rows puts
        // them back.
        const int row = ToDocument({gridRow, 0}).row;
        if (row < 0) {
            continue;
        }
        std::vector<table::CellEdit> cells =
            table::RestoreCells(Document().Rows(), Comparison().copy.Rows(), Result(),
                                {{row, block.first.column}, {row, block.last.column}});
        std::move(cells.begin(), cells.end(), std::back_inserter(edits));
    }
    // The edits of all the selected rows go in through one call.
    Document().EditKnownCells(std::move(edits));
}

void RestoreRowsFromBackup() {
    if (!Comparing() || !GridHasCells()) {
        return;
    }
    std::vector<int> rows;
    std::vector<int> missing;
    SelectedRows(rows, missing);
    RestoreRows(rows, missing);
}

void RestoreTableFromBackup() {
    if (!Comparing()) {
        return;
    }
    // Every table row together with every missing row, so the table becomes what the copy holds.
    std::vector<int> rows(static_cast<std::size_t>(Document().RowCount()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = static_cast<int>(row);
    }
    RestoreRows(rows, Result().missing);
}

tk::CopyMark CopyMarkAt(int gridRow, int column) {
    const TableComparison& comparison = Comparison();
    if (!comparison.active) {
        return tk::CopyMark::None;
    }
    // Missing rows are checked first, then rows the copy lacks, and only paired rows look at their
    // cells.
    const int row = ShownRow(gridRow);
    if (row < 0) {
        return tk::CopyMark::OnlyInCopy;
    }
    if (Result().copyRow[static_cast<std::size_t>(row)] < 0) {
        return tk::CopyMark::Added;
    }
    return CellDiffers(row, column) ? tk::CopyMark::Differs : tk::CopyMark::None;
}

std::string CopyTipAt(int gridRow, int column) {
    const TableComparison& comparison = Comparison();
    const tk::CopyMark mark = CopyMarkAt(gridRow, column);
    const int row = ShownRow(gridRow);
    switch (mark) {
        case tk::CopyMark::Differs: {
            // A Differs mark implies a paired table row, so row and copyRow are both valid here.
            const int copyRow = Result().copyRow[static_cast<std::size_t>(row)];
            return FillMarks(ReadLanguageText("81", "In the backup of {day}: {text}"),
                             {{"{day}", comparison.day},
                              {"{text}", std::string(comparison.copy.CellText(copyRow, column))}});
        }
        case tk::CopyMark::Added:
            return FillMarks(ReadLanguageText("82", "This row is not in the backup of {day}."),
                             {{"{day}", comparison.day}});
        case tk::CopyMark::OnlyInCopy:
            return FillMarks(
                ReadLanguageText("83",
                                 "Only the backup of {day} has this row; restoring the row "
                                 "puts it back here."),
                {{"{day}", comparison.day}});
        case tk::CopyMark::None:
            break;
    }
    return {};
}

std::string_view MissingRowCell(int missing, int column) {
    return Comparison().copy.CellText(Result().missing[static_cast<std::size_t>(missing)], column);
}

void CompareCellsAgain(table::CellBlock block) {
    if (!Comparing()) {
        return;
    }
    // Column 0 holds a row's name, which the pairing rests on, so a change there redoes the whole
    // comparison. Other cells only compare their rows first to last again, and the grid's rows
    // stay as arranged.
    if (block.first.column == 0) {
        // A row's name changed: the rows pair anew.
        CompareAgain();
        return;
    }
    table::CompareRowsAgain(Document().Rows(), Comparison().copy.Rows(), block.first.row,
                            block.last.row, Comparison().result);
    ShowStatus();
}

void PutMissingRowsAmong(std::vector<int>& shown, bool inFileOrder) {
    // The missing rows by the place they would go back to.
    const std::vector<int> places = table::MissingRowPlaces(Result(), Comparison().copy.RowCount());
    std::vector<int> order(places.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    // The stable sort keeps missing rows of one place in the copy's order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return places[static_cast<std::size_t>(a)] < places[static_cast<std::size_t>(b)];
    });
    std::vector<int> merged;
    merged.reserve(shown.size() + order.size());
    std::size_t next = 0;
    // Place p means before table row p, so every missing row whose place is at most row goes in
    // before it. With places 0, 3 and 3 and shown rows 0 to 4, the first missing row goes before
    // row 0 and the other two before row 3. When the rows are not in file order, the final call
    // puts all of them after the shown rows.
    const auto missingBefore = [&](int row) {
        for (; next < order.size() && places[static_cast<std::size_t>(order[next])] <= row;
             ++next) {
            merged.push_back(-1 - order[next]);
        }
    };
    for (const int row : shown) {
        if (inFileOrder) {
            missingBefore(row);
        }
        merged.push_back(row);
    }
    missingBefore(Document().RowCount());
    shown = std::move(merged);
}

void CompareAgain() {
    if (!Comparing()) {
        return;
    }
    // A full comparison again, after which the rows are arranged anew and the selection is kept
    // with its anchor.
    Comparison().result = table::CompareTables(Document().Rows(), Comparison().copy.Rows());
    ArrangeShownRows();
    ShowStatus();
    // The grid's rows may be fewer now: the current cell stays inside them.
    SelectBlock(TableWindow().currentCell, TableWindow().blockAnchor);
}
