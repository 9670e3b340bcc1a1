#include "table_editor/table_choice.h"

#include <algorithm>

#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "table/table_file.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"
#include "text/byte_text.h"

namespace {

// The text after the last "\"; all of it when there is none.
std::string AfterLastSeparator(const std::string& path) {
    const std::size_t separator = FindLastCharacter(path, '\\');
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Keeps the file as it was before any edit, once a day: a copy already in
// the day's folder is the day's first and stays. The day's folder is made when
// missing (a program running since before midnight). False, with the reason
// in failure, when the copy failed.
bool BackUpChosenFile(const std::string& path, std::string& failure) {
    const AppState& state = State();
    const std::string dayFolder = InProgramFolder(DayBackupFolder(DayStamp()));
    const bool inData = state.openedFolderName == "data";
    const std::string target = dayFolder + ChosenTableCopyName();
    if (platform::PathExists(target)) {
        return true;
    }
    platform::MakeFolder(InProgramFolder("\\toolsbak"));
    platform::MakeFolder(dayFolder);
    if (!inData) {
        platform::MakeFolder(dayFolder + "\\" + state.openedFolderName);
    }
    if (!platform::CopyFileOver(path, target)) {
        failure = FailureDetail(target);
        return false;
    }
    return true;
}

}  // namespace

std::string ChosenTableCopyName() {
    const AppState& state = State();
    const bool inData = state.openedFolderName == "data";
    return (inData ? "" : "\\" + state.openedFolderName) + "\\" + state.openedFileName;
}

void ChooseTableFile() {
    std::string path = TableWindow().chosenPath;
    if (tk::RunOpenDialog(kTableWindow, ReadLanguageText("24"), State().programFolder, path)) {
        OpenChosenFile(path);
    }
}

void OpenChosenFile(const std::string& path) {
    AppState& state = State();
    TableWindowState& table = TableWindow();
    table.chosenPath = path;
    if (std::find(state.chosenTables.begin(), state.chosenTables.end(), path) ==
        state.chosenTables.end()) {
        state.chosenTables.push_back(path);
    }
    // The file chosen before is of no further use.
    Document().StopReading();
    CloseFile(table.tableFile);
    table.tableLoaded = false;
    table.tablePath = path;
    table.tableFile = OpenForUpdate(path);
    const std::string notOpened = table.tableFile == 0 ? FailureDetail(path) : "";
    state.openedFileName = AfterLastSeparator(path);
    state.openedFolderName = AfterLastSeparator(path.substr(0, FindLastCharacter(path, '\\')));
    std::string backupFailure;
    if (!BackUpChosenFile(path, backupFailure)) {
        ShowLanguageMessage(messages::kBackupIncomplete, backupFailure);
    }
    if (!notOpened.empty()) {
        ShowLanguageMessage(messages::kTableNotOpened, notOpened);
    }
}
