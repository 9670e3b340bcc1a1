#include "table_editor/table_saving.h"

#include <string>
#include <string_view>
#include <vector>

#include "localisation/language_file.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "table_editor/changed_cells.h"
#include "table_editor/table_file.h"
#include "table_editor/table_window_layout.h"
#include "text/byte_text.h"

namespace {

using namespace TableRole;

tk::Control Role(int role) {
    return TableControl(role);
}

constexpr const char* kLineEnd = "\r\n";

// Whether a field's last character is the first byte of a two-byte character
// standing alone: followed by ";" it would take the ";" as its second byte and
// read back as a different field.
bool EndsInCutCharacter(std::string_view field) {
    if (field.empty() || static_cast<unsigned char>(field.back()) < 0x80) {
        return false;
    }
    std::size_t last = 0;
    for (std::size_t pos = 0; pos < field.size(); pos += CharLength(field, pos)) {
        last = pos;
    }
    return last == field.size() - 1;
}

// The first field that cannot be written so that it reads back the same: its
// row (0 for the header line, 1 for the first row) and column, both counted as
// the player sees them. No row while every field can.
struct CutCell {
    int row = -1;
    int column = 0;
};

// Appends a row's fields as the table file holds them, each followed by ";",
// numbering them from column. False, with the field in cut, at a field that
// would not read back the same.
template <typename Text>
bool AppendFields(std::string& line, const std::vector<Text>& fields, int row, int column,
                  CutCell& cut) {
    for (const Text& field : fields) {
        if (EndsInCutCharacter(field)) {
            cut = {row, column};
            return false;
        }
        line.append(field).push_back(';');
        ++column;
    }
    return true;
}

// Writes the header and the rows from the start of the file, and ends the file
// there. False when the file could not take all of it, or at the first field
// that would not read back the same, which cut then names.
bool WriteTable(FileNumber file, CutCell& cut) {
    const AppState& state = State();
    const tk::Control grid = Role(TableGrid);
    MoveToStart(file);
    const int rows = tk::RowCount(grid);
    // An empty file stays empty: it gave no header line to write back.
    if (state.table.tableFileEmpty && state.table.headerWithoutFields && rows == 0) {
        return FinishWriting(file);
    }
    std::string line;
    if (!state.table.headerWithoutFields &&
        !AppendFields(line, state.table.columnKeys, 0, 1, cut)) {
        return false;
    }
    line += kLineEnd;
    WriteText(file, line);
    std::vector<std::string_view> cells;
    for (int row = 0; row < rows; ++row) {
        tk::ReadRow(grid, row, cells);
        line.clear();
        if (!AppendFields(line, cells, row + 1, 1, cut)) {
            return false;
        }
        if (auto extra = state.table.extraFields.find(row);
            extra != state.table.extraFields.end() &&
            !AppendFields(line, extra->second, row + 1, 1 + static_cast<int>(cells.size()), cut)) {
            return false;
        }
        line += kLineEnd;
        WriteText(file, line);
    }
    return FinishWriting(file);
}

// Writes the table into a new file beside its own, which then takes the place
// of the file the window's path names: at every moment that file holds the old
// table or the new one, whatever happened to the file first opened there. The
// window's file is open again afterwards. False, with the reason in failure,
// when the old table stays; or with a field in cut that would not read back
// the same, and then nothing was written.
bool ReplaceTableFile(std::string& failure, CutCell& cut) {
    AppState& state = State();
    std::string temporary;
    const FileNumber file = CreateBeside(state.table.tablePath, temporary);
    const bool written = file != 0 && WriteTable(file, cut);
    if (!written && cut.row < 0) {
        failure = FailureDetail(state.table.tablePath);
    }
    CloseFile(file);
    if (!written) {
        if (file != 0) {
            platform::RemoveFile(temporary);
        }
        return false;
    }
    // Windows replaces no file that is open.
    CloseFile(state.table.tableFile);
    const bool replaced = platform::PutInPlace(temporary, state.table.tablePath);
    if (!replaced) {
        failure = FailureDetail(state.table.tablePath);
    }
    state.table.tableFile = OpenForUpdate(state.table.tablePath);
    return replaced;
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
    if (state.table.chosenPath.empty()) {
        return true;
    }
    const platform::FileVersion source = platform::VersionOf(state.table.chosenPath);
    const platform::FileVersion existing = platform::VersionOf(target);
    if (source.exists && existing.exists && source.volume == existing.volume &&
        source.id == existing.id) {
        return true;
    }
    return platform::CopyFileOver(state.table.chosenPath, target);
}

}  // namespace

void SaveTable() {
    AppState& state = State();
    // No table was read: no confirmation of a save that wrote nothing.
    if (!state.table.tableLoaded) {
        return;
    }
    // A table read only in part would lose its unread rest.
    if (!state.table.tableReadFailure.empty()) {
        ShowLanguageMessage(messages::kTableNotSaved, state.table.tableReadFailure);
        return;
    }
    if (state.table.tableInUtf16) {
        ShowLanguageMessage(messages::kTableInUtf16, platform::DisplayPath(state.table.tablePath));
        return;
    }
    std::string failure;
    if (CutCell cut; !ReplaceTableFile(failure, cut)) {
        if (cut.row >= 0) {
            ShowLanguageMessage(
                messages::kTableCellCut, platform::DisplayPath(state.table.tablePath),
                {{"{row}", std::to_string(cut.row)}, {"{column}", std::to_string(cut.column)}});
        } else {
            ShowLanguageMessage(messages::kTableNotSaved, failure);
        }
        return;
    }
    ForgetChanges();
    state.table.tableFileEmpty = state.table.tableFileEmpty && state.table.headerWithoutFields &&
                                 tk::RowCount(Role(TableGrid)) == 0;
    // Saved, but the window could not open the new file again: the grid shows
    // what was saved, and later saves write beside it as this one did.
    const std::string notOpened =
        state.table.tableFile == 0 ? FailureDetail(state.table.tablePath) : "";
    if (tk::IsShown(Role(OpenButton))) {
        std::string target;
        if (!CopyIntoPublishFolder(target)) {
            ShowLanguageMessage(messages::kPublishIncomplete, FailureDetail(target));
            return;
        }
    }
    ShowLanguageMessage(messages::kTableSaved);
    if (!notOpened.empty()) {
        ShowLanguageMessage(messages::kTableNotReopened, notOpened);
    }
}
