// AppState: the one program-wide state record, and the names of the program's
// fixed files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

struct AppState {
    std::string programFolder;  // the program file's folder, without a final "\"
    std::string languageSection;

    // The file last chosen in the table window's open dialog, kept when the
    // window goes.
    std::string openedFileName;
    std::string openedFolderName;
    // Every table file chosen in that dialog this session, each path once:
    // the search over all tables looks in them too.
    std::vector<std::string> chosenTables;

    // Whether this instance passed the single-instance guard and so owns the
    // working profile it deletes at the end.
    bool holdsInstance = false;
    // Whether the working profile on disk is still the one start-up built from
    // the settings file, with every stored value in it.
    bool workingProfileIntact = false;
    // The size and checksum of what the program last wrote into the working
    // profile: anything else found there was changed from outside.
    std::uint64_t workingProfileSize = 0;
    std::uint64_t workingProfileChecksum = 0;
    // Every settings value stored during the run, latest value per key, in the
    // order first stored: what Save puts back into a rebuilt working profile.
    std::vector<std::pair<std::string, std::string>> storedValues;
    // Each setting stored with a new value since start-up or the last Save
    // that worked, with the value it had then: what a Save has yet to write.
    std::map<std::string, std::string> unsavedSettings;
};

AppState& State();

// Gives every field its initial value.
void ResetState();

// Gives back the memory the state holds.
void ReleaseState();

// ProgramFolder followed by a relative path that starts with "\".
std::string InProgramFolder(std::string_view relative);

std::string SettingsFilePath();    // data\ini.txt
std::string WorkingProfilePath();  // data\nolt.ini
std::string LanguageFilePath();    // language.ini
