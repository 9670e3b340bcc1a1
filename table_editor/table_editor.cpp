#include "table_editor/table_editor.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "localisation/language_file.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "table/table_file.h"
#include "table_editor/backup_comparison.h"
#include "table_editor/block_fill.h"
#include "table_editor/cell_editor.h"
#include "table_editor/document_view.h"
#include "table_editor/find_bar.h"
#include "table_editor/grid_commands.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/held_tables.h"
#include "table_editor/row_views.h"
#include "table_editor/table_choice.h"
#include "table_editor/table_saving.h"
#include "table_editor/table_search_window.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

using namespace TableRole;

// The bytes read before the window shows the table: its first screen and
// more. The rest is read while the window waits for the player.
constexpr std::size_t kFirstScreenBytes = std::size_t{256} << 10;

tk::Control Role(int role) {
    return TableControl(role);
}

// The file of each built-in table, by language section.
struct TableFiles {
    TableMode mode;
    const char* chineseTraditional;
    const char* chineseSimplified;
    const char* english;
};

constexpr TableFiles kTableFiles[] = {
    {TableMode::Rating, "\\data\\genres1_en.txt", "\\data\\genres1.txt", "\\data\\genres1_en.txt"},
    {TableMode::Research, "\\data\\research.txt", "\\data\\research.txt", "\\data\\research.txt"},
    {TableMode::Training, "\\data\\3\\trainings.txt", "\\data\\4\\trainings.txt",
     "\\data\\1\\trainings.txt"},
};

// The built-in table's file for the current language; empty for none.
std::string TableFilePath(TableMode mode) {
    const std::string& section = State().languageSection;
    for (const TableFiles& files : kTableFiles) {
        if (files.mode != mode) {
            continue;
        }
        const char* relative = section == "Chinese Traditional"  ? files.chineseTraditional
                               : section == "Chinese Simplified" ? files.chineseSimplified
                               : section == "English"            ? files.english
                                                                 : nullptr;
        return relative ? InProgramFolder(relative) : std::string();
    }
    return {};
}

// The built-in table whose file for the current language is path's file.
std::optional<TableMode> BuiltInModeOf(const std::string& path) {
    for (const TableFiles& files : kTableFiles) {
        if (SameFile(TableFilePath(files.mode), path)) {
            return files.mode;
        }
    }
    return std::nullopt;
}

// The window title's MessageKey once a built-in table is open.
const char* TitleKey(TableMode mode) {
    switch (mode) {
        case TableMode::Rating:
            return "8";
        case TableMode::Research:
            return "13";
        case TableMode::Training:
            return "15";
        case TableMode::Custom:
            break;
    }
    return "20";
}

void TableWindowCreated() {
    const TableWindowState& table = TableWindow();
    tk::SetText(Role(TableEditorWindow), ReadLanguageText("20"));
    if (table.tableFile != 0) {
        tk::SetText(Role(TableEditorWindow), ReadLanguageText(TitleKey(table.tableMode)));
    }
    tk::SetText(Role(TableSaveButton), ReadLanguageText("5", "save"));
    tk::SetText(Role(HintButton), ReadLanguageText("10", "help"));
    tk::SetText(Role(OpenButton), ReadLanguageText("22", "help"));
    // Only characters that the table's file can hold go into its cells.
    tk::SetCharacterRule(Role(CellEditor), TableHolds);
    tk::SetCharacterRule(Role(ReplaceEdit), TableHolds);
    const tk::Rect editor = tk::Place(Role(CellEditor));
    tk::SetPlace(Role(CellEditor), {editor.left, editor.top, editor.width, 20});
    if (table.tableFile != 0) {
        LoadTable();
        // A table of the player's choice keeps the button that opens another.
        tk::SetShown(Role(OpenButton), table.tableMode == TableMode::Custom);
    }
    if (table.startCell.row >= 0) {
        GoToTableCell(table.startCell);
    }
    tk::AddWindowShortcut(kTableWindow, 'F', tk::kControl | tk::kShift);
}

void TableWindowDestroyed() {
    CloseFile(TableWindow().tableFile);
    ResetTableWindow();
}

}  // namespace

// Whether the table's unsaved changes may go: there are none, the player
// saved them with a save that worked, or chose to go on without them. A cell
// still being edited counts as changed.
bool MayLeaveChanges() {
    if (tk::IsShown(Role(CellEditor))) {
        CommitCellEdit();
    }
    if (!Document().HasChanges()) {
        return true;
    }
    switch (AskLanguageQuestion(messages::kTableChangesQuestion)) {
        case tk::Answer::Yes:
            SaveTable();
            return !Document().HasChanges();
        case tk::Answer::No:
            return true;
        case tk::Answer::Cancel:
            break;
    }
    return false;
}

namespace {

// The grid's keys, as spreadsheets have them: the commands', and the moves.
void GridKeyPressed(const tk::Event& event) {
    if (!RunCommandForKey(event.key, event.modifiers)) {
        MoveCurrentCell(event.key, event.modifiers);
    }
}

// Enter and Tab in CellEditor commit the edit and move on from its cell; an
// edit begun from the keyboard gives the keyboard back to the grid.
void CommitAndMove(int key, unsigned modifiers) {
    CommitCellEdit();
    const tk::Cell edited = TableWindow().editedCell;
    SelectBlock(edited, edited);
    MoveCurrentCell(key, modifiers);
    if (TableWindow().editByKeyboard) {
        tk::GiveFocus(Role(TableGrid));
    }
}

// Enter in the find field finds the next cell, in the replace field replaces;
// Escape closes the bar.
void FindBarKeyReleased(const tk::Event& event) {
    if (event.key == tk::key::kEnter) {
        event.role == FindEdit ? FindNext() : ReplaceMatch();
    } else if (event.key == tk::key::kEscape) {
        HideFindBar();
    }
}

bool IsButton(int role) {
    switch (role) {
        case TableSaveButton:
        case HintButton:
        case OpenButton:
        case FindNextButton:
        case FindPreviousButton:
        case ReplaceButton:
        case ReplaceAllButton:
        case EncodingButton:
            return true;
        default:
            return false;
    }
}

void HandleTableEvent(const tk::Event& event) {
    using enum tk::EventKind;
    // The grid's commands are the window's shortcuts: they work while a button
    // has the keys too.
    if (event.kind == KeyPressed && IsButton(event.role)) {
        RunCommandForKey(event.key, event.modifiers);
        return;
    }
    switch (event.role) {
        case TableEditorWindow:
            if (event.kind == Created) {
                TableWindowCreated();
            } else if (event.kind == SizeChanged) {
                ArrangeTableWindow();
            } else if (event.kind == WillBeDestroyed) {
                TableWindowDestroyed();
            } else if (event.kind == CloseAsked && !MayLeaveChanges()) {
                tk::KeepOpen(kTableWindow);
            } else if (event.kind == KeyPressed) {
                SearchAllTables(kTableWindow);
            }
            break;
        case TableGrid:
            if (event.kind == DoubleClicked) {
                BeginCellEdit(event.x, event.y);
            } else if (event.kind == Pressed) {
                SelectCellAt(event.x, event.y, event.modifiers);
            } else if (event.kind == Dragged) {
                ExtendBlockTo(event.x, event.y);
            } else if (event.kind == KeyPressed) {
                GridKeyPressed(event);
            } else if (event.kind == KeyReleased && event.key == tk::key::kEnter) {
                // On the key's release, which would otherwise reach the editor.
                EditCurrentCell();
            } else if (event.kind == TextTyped && TableHolds(event.text)) {
                EditCurrentCellWith(event.text);
            } else if (event.kind == MenuAsked) {
                ShowGridMenu(event.x, event.y);
            } else if (event.kind == TitleClicked) {
                SortByColumn(event.x);
            }
            break;
        case FilterColumn:
            if (event.kind == ItemSelected) {
                ShowColumnFilter();
            }
            break;
        case FilterEdit:
            if (event.kind == TextEdited) {
                FilterAsTyped();
            } else if (event.kind == KeyReleased &&
                       (event.key == tk::key::kEnter || event.key == tk::key::kEscape)) {
                // The filter stays; the keys go back to the rows it keeps.
                tk::GiveFocus(Role(TableGrid));
            }
            break;
        case CellEditor:
            if (event.kind == KeyReleased && event.key == tk::key::kEnter) {
                // Ctrl+Enter fills the selected block instead of moving on.
                (event.modifiers & tk::kControl) ? FillBlockWithEdit()
                                                 : CommitAndMove(tk::key::kDown, 0);
            } else if (event.kind == KeyPressed && event.key == tk::key::kTab) {
                CommitAndMove(tk::key::kTab, event.modifiers);
            } else if (event.kind == LostFocus) {
                CommitCellEdit();
            }
            break;
        case FindEdit:
        case ReplaceEdit:
            if (event.kind == TextEdited && event.role == FindEdit) {
                FindAsTyped();
            } else if (event.kind == KeyPressed && event.key == tk::key::kF3) {
                // As it goes down: Shift may be let go before F3 is.
                (event.modifiers & tk::kShift) ? FindPrevious() : FindNext();
            } else if (event.kind == KeyReleased) {
                FindBarKeyReleased(event);
            }
            break;
        // A click on a button of the bar leaves the keys in the field it
        // serves, where Enter, F3 and Escape go on working.
        case FindNextButton:
            if (event.kind == Clicked) {
                FindNext();
                tk::GiveFocus(Role(FindEdit));
            }
            break;
        case FindPreviousButton:
            if (event.kind == Clicked) {
                FindPrevious();
                tk::GiveFocus(Role(FindEdit));
            }
            break;
        case ReplaceButton:
            if (event.kind == Clicked) {
                ReplaceMatch();
                tk::GiveFocus(Role(ReplaceEdit));
            }
            break;
        case ReplaceAllButton:
            if (event.kind == Clicked) {
                ReplaceAll();
                tk::GiveFocus(Role(ReplaceEdit));
            }
            break;
        case TableSaveButton:
            if (event.kind == Clicked) {
                SaveTable();
            }
            break;
        case HintButton:
            if (event.kind == Clicked) {
                ShowHint();
            }
            break;
        case OpenButton:
            if (event.kind == Clicked && MayLeaveChanges()) {
                LoadTable();
            }
            break;
        case EncodingButton:
            if (event.kind == Clicked) {
                ChooseTableEncoding();
            }
            break;
        default:
            break;
    }
}

}  // namespace

TableWindowState& TableWindow() {
    static TableWindowState table;
    return table;
}

void ResetTableWindow() {
    TableWindow() = TableWindowState{};
}

void OpenTableEditor(TableMode mode) {
    TableWindowState& table = TableWindow();
    table.tableMode = mode;
    table.tablePath = TableFilePath(mode);
    table.tableFile = OpenForUpdate(table.tablePath);
    // A game without this table opens the window for a file of the player's
    // choice; a table that is there but cannot be used says why.
    if (table.tableFile == 0 && platform::PathExists(table.tablePath)) {
        ShowLanguageMessage(messages::kTableNotOpened, FailureDetail(table.tablePath));
    }
    tk::OpenWindow(TableWindowLayout(HandleTableEvent), tk::WindowMode::Dialog);
}

std::vector<std::string> BuiltInTablePaths() {
    std::vector<std::string> paths;
    for (const TableFiles& files : kTableFiles) {
        for (const char* relative :
             {files.chineseSimplified, files.chineseTraditional, files.english}) {
            std::string path = InProgramFolder(relative);
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
                paths.push_back(std::move(path));
            }
        }
    }
    return paths;
}

void OpenTableEditorAt(const std::string& path, table::Cell cell) {
    TableWindowState& table = TableWindow();
    table.startCell = cell;
    if (const std::optional<TableMode> mode = BuiltInModeOf(path)) {
        OpenTableEditor(*mode);
        return;
    }
    table.tableMode = TableMode::Custom;
    OpenChosenFile(path);
    tk::OpenWindow(TableWindowLayout(HandleTableEvent), tk::WindowMode::Dialog);
}

void OpenTableInWindow(const std::string& path) {
    TableWindowState& table = TableWindow();
    const std::optional<TableMode> mode = BuiltInModeOf(path);
    table.tableMode = mode.value_or(TableMode::Custom);
    if (mode) {
        Document().StopReading();
        CloseFile(table.tableFile);
        table.tablePath = path;
        table.tableFile = OpenForUpdate(path);
        if (table.tableFile == 0) {
            ShowLanguageMessage(messages::kTableNotOpened, FailureDetail(path));
        }
    } else {
        OpenChosenFile(path);
    }
    // The title and buttons as the window opens on such a table.
    tk::SetText(Role(TableEditorWindow),
                ReadLanguageText(table.tableFile != 0 ? TitleKey(table.tableMode) : "20"));
    table.titleMarked = false;
    tk::SetShown(Role(OpenButton), table.tableMode == TableMode::Custom);
    ReadTableFile(std::nullopt);
}

void LoadTable() {
    TableWindowState& table = TableWindow();
    if (tk::IsShown(Role(OpenButton))) {
        ChooseTableFile();
    }
    // A save that could not open the saved file again left none open.
    if (table.tableFile == 0 && table.tableLoaded) {
        table.tableFile = OpenForUpdate(table.tablePath);
        if (table.tableFile == 0) {
            ShowLanguageMessage(messages::kTableNotOpened, FailureDetail(table.tablePath));
        }
    }
    ReadTableFile(std::nullopt);
}

void ReadTableFile(std::optional<table::TableEncoding> encoding) {
    TableWindowState& table = TableWindow();
    LeaveComparison();
    ClearRowView();
    table.tableLoaded = table.tableFile != 0;
    table.currentCell = table.blockAnchor = {0, 0};
    table.tableReadFailure.clear();
    Document().SetObserver(nullptr);
    // A table a replacement over all tables changed is shown as it is held,
    // its changes marked and undoable; a chosen encoding reads the file again.
    if (encoding || table.tableFile == 0 || !TakeHeldTable(table.tablePath, Document())) {
        Document().SetKindsWanted(true);
        Document().StartReading(table.tableFile, kFirstScreenBytes, encoding);
    }
    ShowDocument();
    ShowChangesInTitle();
    tk::SetEnabled(Role(TableSaveButton), true);
    tk::SetText(Role(EncodingButton),
                table.tableLoaded ? table::EncodingName(Document().Format().encoding) : "");
    tk::SetEnabled(Role(EncodingButton), table.tableLoaded);
}

void ChooseTableEncoding() {
    const table::TableEncoding current = Document().Format().encoding;
    std::vector<tk::MenuItem> items;
    for (const table::TableEncoding encoding : table::kTableEncodings) {
        items.push_back({table::EncodingName(encoding), encoding != current});
    }
    // Under the button, as a drop-down's list.
    const int chosen =
        tk::ShowMenu(Role(EncodingButton), 0, tk::Place(Role(EncodingButton)).height, items);
    if (chosen >= 0) {
        ReopenTableAs(table::kTableEncodings[chosen]);
    }
}

void ReopenTableAs(table::TableEncoding encoding) {
    TableWindowState& table = TableWindow();
    if (table.tableFile == 0 || !MayLeaveChanges()) {
        return;
    }
    // A choice the file's bytes do not fit leaves the table as it is.
    std::string bytes;
    std::string text;
    if (!platform::ReadWholeFile(table.tablePath, bytes)) {
        ShowLanguageMessage(messages::kTableNotOpened, FailureDetail(table.tablePath));
        return;
    }
    if (!table::DecodeTable(bytes, encoding, text)) {
        ShowLanguageMessage(messages::kTableNotInEncoding, platform::DisplayPath(table.tablePath),
                            {{"{encoding}", table::EncodingName(encoding)}});
        return;
    }
    ReadTableFile(encoding);
}

void ShowHint() {
    switch (TableWindow().tableMode) {
        case TableMode::Rating:
            ShowLanguageMessage(messages::kRatingHint);
            break;
        case TableMode::Research:
            ShowLanguageMessage(messages::kResearchHint);
            break;
        case TableMode::Training:
            ShowLanguageMessage(messages::kTrainingHint);
            break;
        case TableMode::Custom:
            ShowLanguageMessage(messages::kCustomHint);
            break;
    }
}
