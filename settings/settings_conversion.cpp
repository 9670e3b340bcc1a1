#include "settings/settings_conversion.h"

#include <algorithm>

#include "app/app_state.h"
#include "localisation/language_file.h"
#include "settings/profile_access.h"
#include "text/byte_text.h"

namespace {

constexpr std::string_view kHeading = "[ini]\r\n";

std::string ProfileTextOf(std::string_view settingsText) {
    std::string text(kHeading);
    text += ReplaceText(settingsText, ";", "=", 0, kAllReplacements, true);
    return text;
}

std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    }
    return hash;
}

// Remembers what the program last wrote into the working profile, so that a
// change from outside shows.
void RememberWorkingProfile(std::string_view bytes) {
    State().workingProfileSize = bytes.size();
    State().workingProfileChecksum = Checksum(bytes);
}

// Remembers the working profile as it now is on disk. False when it cannot be read.
bool RememberWorkingProfileOnDisk() {
    std::string bytes;
    if (!platform::ReadWholeFile(WorkingProfilePath(), bytes)) {
        return false;
    }
    RememberWorkingProfile(bytes);
    return true;
}

// Whether the working profile on disk is the one the program last wrote.
bool WorkingProfileUnchanged() {
    const AppState& state = State();
    std::string bytes;
    return platform::ReadWholeFile(WorkingProfilePath(), bytes) && bytes.starts_with(kHeading) &&
           bytes.size() == state.workingProfileSize &&
           Checksum(bytes) == state.workingProfileChecksum;
}

// Reads the settings file into loadText as working-profile text. False, with
// the reason in failure, when the file cannot be opened or read to its end;
// loadText then holds the heading alone, as nothing is built from part of a file.
bool LoadSettingsFile(std::string& failure) {
    AppState& state = State();
    state.conversionFile = platform::OpenForUpdate(SettingsFilePath());
    std::string text;
    const bool loaded = state.conversionFile != 0 && ReadWholeText(state.conversionFile, text);
    if (!loaded) {
        failure = FailureDetail(SettingsFilePath());
        text.clear();
    }
    state.loadText = ProfileTextOf(text);
    return loaded;
}

// Closes the settings file a conversion holds open and empties loadText.
void EndLoading() {
    AppState& state = State();
    platform::CloseFile(state.conversionFile);
    state.conversionFile = 0;
    state.loadText.clear();
}

// Writes loadText as the working profile, then closes the settings file,
// which stays open meanwhile, and empties loadText.
bool WriteLoadedProfile(std::string& failure) {
    const std::string& text = State().loadText;
    const bool written = WriteWholeFile(WorkingProfilePath(), text);
    if (written) {
        RememberWorkingProfile(text);
    } else {
        failure = FailureDetail(WorkingProfilePath());
    }
    EndLoading();
    return written;
}

// Makes the working profile whole again when it is not the one the program
// wrote (removed or changed from outside, a store into it failed, or it never
// came from the whole settings file): built anew from the settings file, with
// every value stored during the run put back. False, with the reason in
// failure, when that cannot be done.
bool RestoreWorkingProfile(std::string& failure) {
    AppState& state = State();
    if (state.workingProfileIntact && WorkingProfileUnchanged()) {
        return true;
    }
    state.workingProfileIntact = false;
    if (!LoadSettingsFile(failure)) {
        EndLoading();
        return false;
    }
    if (!WriteLoadedProfile(failure)) {
        return false;
    }
    for (const auto& [key, value] : state.storedValues) {
        if (!WriteProfileValue(WorkingProfilePath(), "ini", key, value)) {
            failure = FailureDetail(WorkingProfilePath());
            return false;
        }
    }
    if (!RememberWorkingProfileOnDisk()) {
        failure = FailureDetail(WorkingProfilePath());
        return false;
    }
    state.workingProfileIntact = true;
    return true;
}

}  // namespace

bool ReadWholeText(platform::FileNumber file, std::string& text) {
    text.clear();
    char buffer[65536];
    long n;
    while ((n = platform::ReadBytes(file, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        if (text[pos] == '\0' || text[pos] == '\x1A') {
            text.resize(pos);
            break;
        }
    }
    return n == 0;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes) {
    return platform::ReplaceWholeFile(path, bytes);
}

bool BuildWorkingProfile() {
    if (!platform::PathExists(SettingsFilePath())) {
        return false;
    }
    // A settings file that cannot be opened or read in full gives a profile
    // that holds the heading alone, and a profile that cannot be written shows
    // no values; either way Save reads the settings file again.
    std::string readFailure;
    std::string writeFailure;
    const bool loaded = LoadSettingsFile(readFailure);
    const bool written = WriteLoadedProfile(writeFailure);
    State().workingProfileIntact = loaded && written;
    if (!loaded) {
        ShowLanguageMessage(messages::kSettingsFileUnreadable, readFailure);
    } else if (!written) {
        ShowLanguageMessage(messages::kWorkingProfileUnwritable, writeFailure);
    }
    return true;
}

void StoreSettingValue(const std::string& key, const std::string& value) {
    AppState& state = State();
    // A profile changed or removed from outside, or one a store could not
    // write, is rebuilt by Save; the value is remembered for that.
    if (state.workingProfileIntact && !WorkingProfileUnchanged()) {
        state.workingProfileIntact = false;
    }
    if (!WriteProfileValue(WorkingProfilePath(), "ini", key, value)) {
        state.workingProfileIntact = false;
    } else if (state.workingProfileIntact && !RememberWorkingProfileOnDisk()) {
        state.workingProfileIntact = false;
    }
    auto stored = std::find_if(state.storedValues.begin(), state.storedValues.end(),
                               [&](const auto& entry) { return entry.first == key; });
    if (stored == state.storedValues.end()) {
        state.storedValues.emplace_back(key, value);
    } else {
        stored->second = value;
    }
}

bool WriteBackSettings(std::string& failure) {
    AppState& state = State();
    if (!RestoreWorkingProfile(failure)) {
        return false;
    }
    state.conversionFile = platform::OpenForUpdate(WorkingProfilePath());
    const bool read =
        state.conversionFile != 0 && ReadWholeText(state.conversionFile, state.saveText);
    if (!read) {
        failure = FailureDetail(WorkingProfilePath());
    }
    platform::CloseFile(state.conversionFile);
    state.conversionFile = 0;
    if (!read) {
        state.saveText.clear();
        return false;
    }
    state.saveText = ReplaceText(state.saveText, "=", ";", 0, kAllReplacements, true);
    state.saveText = ReplaceText(state.saveText, "[ini]", "", 0, kAllReplacements, true);
    // The blank lines at the very top go, all in one step.
    std::size_t blank = 0;
    while (state.saveText.compare(blank, 2, "\r\n") == 0) {
        blank += 2;
    }
    state.saveText.erase(0, blank);
    const bool written = WriteWholeFile(SettingsFilePath(), state.saveText);
    if (!written) {
        failure = FailureDetail(SettingsFilePath());
    }
    state.saveText.clear();
    return written;
}

void DeleteWorkingProfile() {
    platform::RemoveFile(WorkingProfilePath());
}
