/*
 * Runs the program's start and end. StartProgram makes the program's folder current, resets the
 * state and the held tables, records the folder, registers ReleaseState for process exit, and then
 * opens the settings window. RunStartUp then chooses the language, fills the captions and setting
 * lists, claims the single-instance marker, builds the working profile and makes the daily backup,
 * in that order. ExitProgram releases the state itself before it ends the process.
 */
#include "app/start_up.h"

#include <cstdlib>

#include "backup/daily_backup.h"
#include "localisation/language_choice.h"
#include "localisation/language_file.h"
#include "platform/platform.h"
#include "settings/setting_catalogue.h"
#include "settings/settings_conversion.h"
#include "settings_window/main_window_texts.h"
#include "settings_window/settings_editor.h"
#include "settings_window/settings_window_layout.h"
#include "state/app_state.h"
#include "table_editor/held_tables.h"
#include "table_editor/table_window_state.h"
#include "text/byte_text.h"

namespace {

// A second running copy cannot claim this marker and stops at start-up.
constexpr const char* kInstanceMarker = "Brask NOLT";

void RegisterReleaseState() {
    // The flag makes sure ReleaseState is registered with atexit only once, even if StartProgram
    // runs again in the same process.
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(ReleaseState);
    }
}

}  // namespace

void StartProgram(const std::string& programFilePath) {
    // The folder is everything before the last backslash, so "C:\Games\brask.exe" gives
    // "C:\Games"; a path without a backslash gives the empty folder.
    const std::size_t separator = FindLastCharacter(programFilePath, '\\');
    const std::string programFolder =
        separator == std::string::npos ? std::string() : programFilePath.substr(0, separator);
    MakeProgramFolderCurrent(programFolder);
    // The state is reset before programFolder is stored, so the reset cannot clear it.
    ResetState();
    DropHeldTables();
    State().programFolder = programFolder;
    RegisterReleaseState();
    OpenSettingsEditorWindow(RunStartUp);
}

bool MakeProgramFolderCurrent(const std::string& programFolder) {
    // With the final separator, a drive's root ("D:", which alone names that
    // drive's current folder) or the file system's root (the empty folder) is
    // itself made current.
    return platform::SetCurrentFolder(programFolder + "\\");
}

int RunProgram(const std::string& programFilePath) {
    StartProgram(programFilePath);
    tk::RunMessageLoop();
    return 0;
}

void RunStartUp() {
    TableWindow().tableFile = 0;
    ChooseStartLanguage();
    ApplyMainCaptions();
    FillSettingLists();
    // The language is chosen first so that the refusal message is shown in it; on refusal the
    // settings window is destroyed and holdsInstance stays false.
    if (SingleInstanceGuard() == InstanceGuard::Refused) {
        ShowLanguageMessage(messages::kAnotherInstance);
        tk::DestroyWindow(kSettingsWindow);
        return;
    }
    State().holdsInstance = true;
    if (!BuildWorkingProfile()) {
        ShowLanguageMessage(messages::kSettingsFileMissing);
        // ExitProgram never returns, so the backup below runs only once a working profile is
        // built.
        ExitProgram(0);
    }
    MakeDailyBackup();
}

InstanceGuard SingleInstanceGuard() {
    return platform::ClaimInstanceMarker(kInstanceMarker) ? InstanceGuard::GoOn
                                                          : InstanceGuard::Refused;
}

void ExitProgram(int code) {
    ReleaseState();
    platform::EndProcess(code);
}
