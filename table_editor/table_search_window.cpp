/*
 * Runs the search-all-tables dialog and hands a chosen result to the table window. SearchAllTables
 * resets the session, gathers the tables and opens the dialog, then blocks until it closes and
 * acts on any chosen cell. While the dialog is open, HandleSearchEvent routes each control's
 * events. Typing reruns FindInTables, Replace all runs ReplaceInTables, and choosing a result
 * stores a ChosenCell and closes the window. The result grid reads everything through ResultRows
 * from the one static session. For that reason the grid's source is cleared before the session is
 * reset.
 */
#include "table_editor/table_search_window.h"

#include <algorithm>
#include <optional>
#include <string>

#include "localisation/language_file.h"
#include "platform/platform.h"
#include "table_editor/cell_editor.h"
#include "table_editor/column_keys.h"
#include "table_editor/document_view.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/held_tables.h"
#include "table_editor/row_views.h"
#include "table_editor/table_editor.h"
#include "table_editor/table_search.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

using namespace SearchRole;
using enum tk::ControlKind;

// clang-format off
constexpr tk::ControlLayout kControls[] = {
    // role, name, kind, parent, left, top, width, height, shown, enabled, tab stop, text, style
    {FindLabel, "FindLabel", Label, tk::kWindowRole, 12, 14, 100, 20, true, true, false, ""},
    {SearchEdit, "SearchEdit", EditBox, tk::kWindowRole, 116, 10, 180, 22, true, true, true, "",
     tk::kFieldText},
    {ReplaceLabel, "ReplaceLabel", Label, tk::kWindowRole, 306, 14, 110, 20, true, true, false,
     ""},
    {ReplaceEdit, "ReplaceEdit", EditBox, tk::kWindowRole, 420, 10, 110, 22, true, true, true, "",
     tk::kFieldText},
    {ReplaceAllButton, "ReplaceAllButton", PushButton, tk::kWindowRole, 536, 8, 90, 26, true, true,
     true, ""},
    {SearchStatus, "SearchStatus", Label, tk::kWindowRole, 12, 40, 614, 20, true, true, false, ""},
    {ResultGrid, "ResultGrid", Grid, tk::kWindowRole, 12, 64, 614, 320, true, true, true, ""},
    {CloseButton, "CloseButton", PushButton, tk::kWindowRole, 526, 392, 100, 30, true, true, true,
     ""},
};
// clang-format on

constexpr LanguageMessage kTablesNotRead{
    "121", "Info:", tk::MessageKind::Warning,
    "These tables could not be read, so they are not searched:"};
constexpr LanguageMessage kReplacementBreaksField{
    "122", "Info:", tk::MessageKind::Warning,
    "Nothing was replaced: a cell cannot hold \";\" or a line break."};
// {encoding} takes the refusing table's encoding name, and its path is passed as the message's
// extra text.
constexpr LanguageMessage kReplacementUnencodable{
    "123", "Info:", tk::MessageKind::Warning,
    "Nothing was replaced: this table's encoding ({encoding}) has no place for a character of "
    "the replacement:"};

// A result the player chose: the table window shows it once the search closes.
struct ChosenCell {
    // A path rather than a table index, because the session and its tables are reset before the
    // choice is acted on.
    std::string path;
    table::Cell cell;
};

struct SearchSession {
    int from = 0;  // the window the search was opened over
    TableSearch search;
    // Kept within 0 to ResultCount() - 1 by SelectResult; it is 0 when there are no results.
    int selected = 0;  // the selected row of ResultGrid
    std::optional<ChosenCell> chosen;
};

// One session shared by every function here. It is reset to {} each time the search opens and
// again once it closes.
SearchSession& Session() {
    static SearchSession session;
    return session;
}

tk::Control Role(int role) {
    return SearchControl(role);
}

int ResultCount() {
    return static_cast<int>(Session().search.results.size());
}

// The rows of ResultGrid: a result's table, row (counted from 1, as the
// table window counts them), column title and cell text.
class ResultRows final : public tk::GridSource {
public:
    int RowCount() const override { return ResultCount(); }
    // Reads the live documents, so after a replacement the Text column shows the cells' new texts.
    std::string_view CellText(int row, int column) const override {
        if (row < 0 || row >= ResultCount()) {
            return {};
        }
        const TableSearch& search = Session().search;
        const SearchResult& result = search.results[static_cast<std::size_t>(row)];
        const SearchedTable& table = search.tables[static_cast<std::size_t>(result.table)];
        const table::TableDocument& document = *table.document;
        switch (column) {
            case 0:
                // text_ owns the built string that the returned view points into. The view holds
                // only until the next CellText call.
                text_ = TableName(table.path);
                return text_;
            case 1:
                text_ = std::to_string(result.cell.row + 1);
                return text_;
            case 2: {
                const auto& keys = document.ColumnKeys();
                const auto at = static_cast<std::size_t>(result.cell.column);
                // A column with no key gets an empty title.
                text_ = at < keys.size() ? KeyToTitle(keys[at]) : std::string();
                return text_;
            }
            case 3:
                // A view straight into the document, so text_ is not needed here.
                return document.CellText(result.cell.row, result.cell.column);
            default:
                return {};
        }
    }
    tk::CellMark Mark(int row, int column) const override {
        // Only the Text column is marked. It shows Changed when the document reports that cell
        // edited.
        if (row < 0 || row >= ResultCount() || column != 3) {
            return tk::CellMark::None;
        }
        const TableSearch& search = Session().search;
        const SearchResult& result = search.results[static_cast<std::size_t>(row)];
        const table::TableDocument& document =
            *search.tables[static_cast<std::size_t>(result.table)].document;
        return document.IsChanged(result.cell.row, result.cell.column) ? tk::CellMark::Changed
                                                                       : tk::CellMark::None;
    }

private:
    mutable std::string text_;
};

// The single grid source the result grid is given on Created.
const ResultRows kResultRows;

void ShowStatus(const std::string& text) {
    tk::SetText(Role(SearchStatus), text);
}

void SelectResult(int row) {
    // The upper bound is kept at least 0 because std::clamp needs low ≤ high. With 5 results, 7
    // gives 4 and -3 gives 0; with none, any row gives 0.
    Session().selected = std::clamp(row, 0, std::max(ResultCount() - 1, 0));
    if (ResultCount() > 0) {
        const tk::Cell cell{Session().selected, 0};
        // Selects the whole row, columns 0 to 3.
        tk::SelectCells(Role(ResultGrid), cell, {cell, {cell.row, 3}});
    }
}

// The number of tables the results lie in.
int TablesFound() {
    // Counts each change of table index. This gives the number of tables only because the results
    // are grouped by table: indices 0,0,2,2,2 count 2.
    int tables = 0;
    int last = -1;
    for (const SearchResult& result : Session().search.results) {
        tables += result.table != last ? 1 : 0;
        last = result.table;
    }
    return tables;
}

// Lists the cells holding the search field's text in every table.
void SearchAsTyped() {
    const std::string needle = tk::Text(Role(SearchEdit));
    // Every edit of the field searches all tables again.
    FindInTables(Session().search, needle);
    tk::RowsChanged(Role(ResultGrid));
    SelectResult(0);
    if (needle.empty()) {
        ShowStatus({});
    } else if (ResultCount() == 0) {
        ShowStatus(ReadLanguageText("119", "Not found in any table"));
    } else {
        ShowStatus(FillMarks(ReadLanguageText("118", "{count} cells in {tables} tables"),
                             {{"{count}", std::to_string(ResultCount())},
                              {"{tables}", std::to_string(TablesFound())}}));
    }
}

// Replaces the search field's text in every table. The results stay listed,
// showing the cells' new texts.
void ReplaceEverywhere() {
    const std::string needle = tk::Text(Role(SearchEdit));
    // An empty find text replaces nothing and shows nothing.
    if (needle.empty()) {
        return;
    }
    const ReplaceOutcome outcome =
        ReplaceInTables(Session().search, needle, tk::Text(Role(ReplaceEdit)));
    switch (outcome.refusal) {
        case Refusal::FieldBreak:
            ShowLanguageMessage(kReplacementBreaksField);
            return;
        case Refusal::Unencodable: {
            // Looks up the refusing table's document by path, since the outcome carries only the
            // path.
            const table::TableDocument* document = nullptr;
            for (const SearchedTable& table : Session().search.tables) {
                document = table.path == outcome.refusingTable ? table.document : document;
            }
            ShowLanguageMessage(kReplacementUnencodable,
                                platform::DisplayPath(outcome.refusingTable),
                                {{"{encoding}", table::EncodingName(document->Format().encoding)}});
            return;
        }
        case Refusal::None:
            break;
    }
    // The rows are re-read so they show the new texts, and the selection is kept at its row.
    tk::RowsChanged(Role(ResultGrid));
    SelectResult(Session().selected);
    // Zero cells means no table held the text, so no table got a step.
    if (outcome.cells == 0) {
        ShowStatus(ReadLanguageText("119", "Not found in any table"));
        return;
    }
    ShowStatus(FillMarks(
        ReadLanguageText("120",
                         "{count} cells changed in {tables} tables; each table is written "
                         "when you save it"),
        {{"{count}", std::to_string(outcome.cells)},
         {"{tables}", std::to_string(outcome.tables)}}));
}

// The selected result is shown in the table window once the search has
// closed; over the table window, its changes are let go first when the result
// lies in another table, and Cancel keeps the search open.
void OpenResult() {
    if (ResultCount() == 0) {
        return;
    }
    const TableSearch& search = Session().search;
    const SearchResult& result = search.results[static_cast<std::size_t>(Session().selected)];
    const std::string& path = search.tables[static_cast<std::size_t>(result.table)].path;
    const TableWindowState& window = TableWindow();
    // The result's table is already in the table window, so going there loses no changes.
    const bool shown = window.tableLoaded && SameFile(window.tablePath, path);
    // Leaving another table's unsaved changes needs the player's consent. On Cancel the dialog
    // stays open and nothing is chosen.
    if (Session().from == kTableWindow && !shown && !MayLeaveChanges()) {
        return;
    }
    Session().chosen = ChosenCell{path, result.cell};
    // Closing the window lets OpenWindow in SearchAllTables return, and that function then acts on
    // chosen.
    tk::DestroyWindow(kTableSearchWindow);
}

void ResultKeyPressed(int key) {
    // The page size comes from the grid's visible rows, so Page Up and Page Down move by one
    // screen. SelectResult clamps the result at the ends.
    const int page = tk::RowsPerPage(Role(ResultGrid));
    switch (key) {
        case tk::key::kUp:
            SelectResult(Session().selected - 1);
            break;
        case tk::key::kDown:
            SelectResult(Session().selected + 1);
            break;
        case tk::key::kPageUp:
            SelectResult(Session().selected - page);
            break;
        case tk::key::kPageDown:
            SelectResult(Session().selected + page);
            break;
        case tk::key::kHome:
            SelectResult(0);
            break;
        case tk::key::kEnd:
            SelectResult(ResultCount() - 1);
            break;
        case tk::key::kEscape:
            tk::DestroyWindow(kTableSearchWindow);
            break;
        default:
            break;
    }
}

void ApplyTexts() {
    // Each text comes from the language file by number, with an English fallback.
    tk::SetText(Role(TableSearchWindow), ReadLanguageText("110", "Search all tables"));
    tk::SetText(Role(FindLabel), ReadLanguageText("111", "Find:"));
    tk::SetText(Role(ReplaceLabel), ReadLanguageText("112", "Replace with:"));
    tk::SetText(Role(ReplaceAllButton), ReadLanguageText("113", "Replace all"));
    tk::SetText(Role(CloseButton), ReadLanguageText("78", "Close"));
    const tk::Control grid = Role(ResultGrid);
    // The four columns are appended in the order CellText numbers them, 0 to 3. Their widths total
    // 600, inside the grid's 614.
    tk::AppendColumn(grid, ReadLanguageText("114", "Table"), 170, "");
    tk::AppendColumn(grid, ReadLanguageText("115", "Row"), 50, "");
    tk::AppendColumn(grid, ReadLanguageText("116", "Column"), 110, "");
    tk::AppendColumn(grid, ReadLanguageText("117", "Text"), 270, "");
}

void HandleSearchEvent(const tk::Event& event) {
    using enum tk::EventKind;
    switch (event.role) {
        case TableSearchWindow:
            if (event.kind == Created) {
                ApplyTexts();
                // Set on Created, when the grid control exists, so the grid draws from the
                // session's results.
                tk::SetGridSource(Role(ResultGrid), &kResultRows);
                // The result Enter opens stays marked while the keys are elsewhere.
                tk::KeepSelectionShown(Role(ResultGrid), true);
                tk::GiveFocus(Role(SearchEdit));
            }
            break;
        case SearchEdit:
            if (event.kind == TextEdited) {
                SearchAsTyped();
            } else if (event.kind == KeyReleased && event.key == tk::key::kEnter &&
                       ResultCount() > 0) {
                // On to the results, where Enter opens the selected one.
                tk::GiveFocus(Role(ResultGrid));
            } else if (event.kind == KeyReleased && event.key == tk::key::kEscape) {
                tk::DestroyWindow(kTableSearchWindow);
            }
            break;
        case ReplaceEdit:
            if (event.kind == KeyReleased && event.key == tk::key::kEnter) {
                ReplaceEverywhere();
            } else if (event.kind == KeyReleased && event.key == tk::key::kEscape) {
                tk::DestroyWindow(kTableSearchWindow);
            }
            break;
        case ResultGrid:
            // A press or a double-click on a result row selects it, and only a double-click also
            // opens it. Hits outside the rows are ignored.
            if (event.kind == Pressed || event.kind == DoubleClicked) {
                const tk::GridHit hit = tk::HitTest(Role(ResultGrid), event.x, event.y);
                if (hit.row >= 0 && hit.row < ResultCount()) {
                    SelectResult(hit.row);
                    if (event.kind == DoubleClicked) {
                        OpenResult();
                    }
                }
            } else if (event.kind == KeyPressed) {
                ResultKeyPressed(event.key);
            } else if (event.kind == KeyReleased && event.key == tk::key::kEnter) {
                // On the key's release, which would otherwise reach the window
                // the result opens in.
                OpenResult();
            }
            break;
        case ReplaceAllButton:
        case CloseButton:
            // The two buttons share one case. Escape pressed while either button has the keys
            // closes the dialog.
            if (event.kind == Clicked && event.role == ReplaceAllButton) {
                ReplaceEverywhere();
            } else if ((event.kind == Clicked && event.role == CloseButton) ||
                       (event.kind == KeyPressed && event.key == tk::key::kEscape)) {
                tk::DestroyWindow(kTableSearchWindow);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void SearchAllTables(int fromWindow) {
    // A cell still being edited belongs to the table searched.
    if (fromWindow == kTableWindow && tk::IsShown(TableControl(TableRole::CellEditor))) {
        // Committing first puts the cell's pending text into the document before GatherTables
        // reads it.
        CommitCellEdit();
    }
    // Starts clean, so nothing from an earlier search is left over.
    Session() = {};
    Session().from = fromWindow;
    GatherTables(Session().search);
    if (!Session().search.unreadable.empty()) {
        std::string lines;
        for (const std::string& line : Session().search.unreadable) {
            // Joined with CRLF between lines, with none after the last.
            lines.append(lines.empty() ? "" : "\r\n").append(line);
        }
        ShowLanguageMessage(kTablesNotRead, lines);
    }
    // Over the table window, which stays on top, the search must too to be seen.
    const unsigned frame = fromWindow == kTableWindow ? tk::kAlwaysOnTop : 0u;
    const tk::WindowLayout layout{kTableSearchWindow, "TableSearchWindow", "", 640, 460, frame,
                                  kControls,          HandleSearchEvent};
    // A dialog, so this call returns only after the window is destroyed.
    tk::OpenWindow(layout, tk::WindowMode::Dialog);
    // Cleared before the session reset, so the grid holds no source that reads the emptied
    // session.
    tk::SetGridSource(Role(ResultGrid), nullptr);
    // Taken out before the reset below would clear it.
    const std::optional<ChosenCell> chosen = std::move(Session().chosen);
    Session() = {};
    if (!chosen) {
        return;
    }
    if (fromWindow != kTableWindow) {
        // From the main window, the table editor is opened at the cell.
        OpenTableEditorAt(chosen->path, chosen->cell);
        return;
    }
    // The table is opened only when the window shows another file or none. OpenResult has already
    // asked MayLeaveChanges in that case.
    if (!SameFile(TableWindow().tablePath, chosen->path) || !TableWindow().tableLoaded) {
        OpenTableInWindow(chosen->path);
    }
    GoToTableCell(chosen->cell);
}

void GoToTableCell(table::Cell cell) {
    // Read whole, so that the result's row is in the document before it is revealed.
    ReadWholeTable();
    RevealTableRow(cell.row);
    const tk::Cell shown = ToGrid(cell);
    // A row the comparison's view hides cannot be made current.
    if (shown.row >= 0) {
        SelectBlock(shown, shown);
    }
    // The grid gets the keys, so the player can go on from the found cell.
    tk::GiveFocus(TableControl(TableRole::TableGrid));
}
