#include "table_editor/table_saving.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/language_file.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "table/table_writing.h"
#include "table_editor/document_view.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"
#include "text/byte_text.h"

namespace {

// The window's table written over the file its path names, the window's file
// open there again afterwards.
bool ReplaceTableFile(std::string& failure, table::CutCell& cut) {
    TableWindowState& window = TableWindow();
    return WriteTableOver(window.document, window.tablePath, &window.tableFile, failure, cut);
}

// Copies the chosen file into the publish folder: flat from a folder named
// "data", else into a folder of its folder's name. A chosen file that is
// itself the target (chosen inside the publish folder) is no copy. False when
// the copy failed.
bool CopyIntoPublishFolder(std::string& target) {
    const AppState& state = State();
    if (state.openedFolderName == "data") {
        target = InProgramFolder("\\Brask Plus\\" + state.openedFileName);
    } else {
        const std::string folder = InProgramFolder("\\Brask Plus\\" + state.openedFolderName);
        platform::MakeFolder(folder);
        target = folder + "\\" + state.openedFileName;
    }
    const std::string& chosenPath = TableWindow().chosenPath;
    if (chosenPath.empty()) {
        return true;
    }
    const platform::FileVersion source = platform::VersionOf(chosenPath);
    const platform::FileVersion existing = platform::VersionOf(target);
    if (source.exists && existing.exists && source.volume == existing.volume &&
        source.id == existing.id) {
        return true;
    }
    return platform::CopyFileOver(chosenPath, target);
}

// The cells a question about cells their columns do not take lists.
constexpr std::size_t kUnfitCellsListed = 5;

// Whether the table may be saved as it is: no cell holds what its column
// does not take, or the player says to save anyway; otherwise the first such
// cell becomes the current one.
bool MaySaveUnfitCells() {
    const table::TableDocument& document = TableWindow().document;
    const std::vector<table::Cell> unfit = document.UnfitCells(kUnfitCellsListed + 1);
    if (unfit.empty()) {
        return true;
    }
    const tk::Control grid = TableControl(TableRole::TableGrid);
    std::string lines;
    for (std::size_t i = 0; i < std::min(unfit.size(), kUnfitCellsListed); ++i) {
        const table::Cell cell = unfit[i];
        lines.append(lines.empty() ? "" : "\r\n")
            .append(FillMarks(ReadLanguageText("93", "Row {row}, {column}: {text}"),
                              {{"{row}", std::to_string(cell.row + 1)},
                               {"{column}", tk::ColumnTitle(grid, cell.column)},
                               {"{text}", std::string(document.CellText(cell.row, cell.column))}}));
    }
    if (unfit.size() > kUnfitCellsListed) {
        lines.append("\r\n...");
    }
    if (AskLanguageQuestion(messages::kUnfitCellsQuestion, lines) == tk::Answer::Yes) {
        return true;
    }
    // Back to the first of them, ready for the player's fix.
    if (const tk::Cell first = ToGrid(unfit.front()); first.row >= 0) {
        SelectBlock(first, first);
        tk::GiveFocus(grid);
    }
    return false;
}

// Whether the game can open the chosen file's publish copy by its name.
bool PublishedNameFitsGame() {
    const AppState& state = State();
    return FitsGbk(state.openedFolderName) && FitsGbk(state.openedFileName);
}

}  // namespace

// The table goes into a new file beside the one path names, which then takes
// its place: at every moment that file holds the old table or the new one,
// whatever happened to a file first opened there.
bool WriteTableOver(const table::TableDocument& document, const std::string& path, FileNumber* open,
                    std::string& failure, table::CutCell& cut) {
    std::string temporary;
    const FileNumber file = CreateBeside(path, temporary);
    const bool written = file != 0 && table::WriteTable(document, file, cut);
    if (!written && cut.row < 0) {
        failure = FailureDetail(path);
    }
    CloseFile(file);
    if (!written) {
        if (file != 0) {
            platform::RemoveFile(temporary);
        }
        return false;
    }
    // Windows replaces no file that is open.
    if (open != nullptr) {
        CloseFile(*open);
    }
    const bool replaced = platform::PutInPlace(temporary, path);
    if (!replaced) {
        failure = FailureDetail(path);
    }
    if (open != nullptr) {
        *open = OpenForUpdate(path);
    }
    return replaced;
}

void SaveTable() {
    TableWindowState& window = TableWindow();
    // No table was read: no confirmation of a save that wrote nothing.
    if (!window.tableLoaded) {
        return;
    }
    ReadWholeTable();
    // A table read only in part would lose its unread rest.
    if (!window.tableReadFailure.empty()) {
        ShowLanguageMessage(messages::kTableNotSaved, window.tableReadFailure);
        return;
    }
    if (!MaySaveUnfitCells()) {
        return;
    }
    std::string failure;
    if (table::CutCell cut; !ReplaceTableFile(failure, cut)) {
        if (cut.unencodable) {
            ShowLanguageMessage(
                messages::kTableCellUnencodable, platform::DisplayPath(window.tablePath),
                {{"{row}", std::to_string(cut.row)},
                 {"{column}", std::to_string(cut.column)},
                 {"{encoding}", table::EncodingName(window.document.Format().encoding)}});
        } else if (cut.row >= 0) {
            ShowLanguageMessage(
                messages::kTableCellCut, platform::DisplayPath(window.tablePath),
                {{"{row}", std::to_string(cut.row)}, {"{column}", std::to_string(cut.column)}});
        } else {
            ShowLanguageMessage(messages::kTableNotSaved, failure);
        }
        return;
    }
    table::TableDocument& document = window.document;
    document.MarkSaved();
    const table::TableFormat& format = document.Format();
    document.SetFileEmpty(format.empty && format.headerWithoutFields && document.RowCount() == 0);
    // Saved, but the window could not open the new file again: the grid shows
    // what was saved, and later saves write beside it as this one did.
    const std::string notOpened = window.tableFile == 0 ? FailureDetail(window.tablePath) : "";
    std::string published;
    if (tk::IsShown(TableControl(TableRole::OpenButton))) {
        if (!CopyIntoPublishFolder(published)) {
            ShowLanguageMessage(messages::kPublishIncomplete, FailureDetail(published));
            return;
        }
    }
    ShowLanguageMessage(messages::kTableSaved);
    // The copy is made whatever its name, so that nothing is lost; but the
    // game reads names in GBK and cannot open one that has other characters.
    if (!published.empty() && !PublishedNameFitsGame()) {
        ShowLanguageMessage(messages::kPublishedOutOfGameReach, platform::DisplayPath(published));
    }
    if (!notOpened.empty()) {
        ShowLanguageMessage(messages::kTableNotReopened, notOpened);
    }
}
