#include "settings/settings_conversion.h"

#include <algorithm>

#include "ini/profile_access.h"
#include "localisation/language_file.h"
#include "state/app_state.h"
#include "text/byte_text.h"

namespace {

constexpr std::string_view kHeading = "[ini]\r\n";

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

// A conversion from the settings file to the working profile: the settings
// file, open until the profile is written, and the profile's text.
struct Loading {
    platform::FileNumber settingsFile = 0;
    std::string profileText;
    Loading() = default;
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;
    ~Loading() { platform::CloseFile(settingsFile); }
};

// Reads the settings file as working-profile text. False, with the reason in
// failure, when the file cannot be opened or read to its end; the text then
// holds the heading alone, as nothing is built from part of a file.
bool LoadSettingsFile(Loading& loading, std::string& failure) {
    loading.settingsFile = platform::OpenForUpdate(SettingsFilePath());
    std::string text;
    const bool loaded = loading.settingsFile != 0 && ReadWholeText(loading.settingsFile, text);
    if (!loaded) {
        failure = FailureDetail(SettingsFilePath());
        text.clear();
    }
    loading.profileText = ProfileTextOf(text);
    return loaded;
}

// Writes the loaded text as the working profile, then closes the settings
// file, which stays open meanwhile.
bool WriteLoadedProfile(Loading& loading, std::string& failure) {
    const bool written = WriteWholeFile(WorkingProfilePath(), loading.profileText);
    if (written) {
        RememberWorkingProfile(loading.profileText);
    } else {
        failure = FailureDetail(WorkingProfilePath());
    }
    platform::CloseFile(loading.settingsFile);
    loading.settingsFile = 0;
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
    Loading loading;
    if (!LoadSettingsFile(loading, failure) || !WriteLoadedProfile(loading, failure)) {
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
    CutAtEndMarker(text);
    return n == 0;
}

void CutAtEndMarker(std::string& text) {
    for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) {
        if (text[pos] == '\0' || text[pos] == '\x1A') {
            text.resize(pos);
            break;
        }
    }
}

std::string ProfileTextOf(std::string_view settingsText) {
    std::string text(kHeading);
    text += ReplaceInText(settingsText, ";", "=", 0, kAllReplacements, true);
    return text;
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
    Loading loading;
    const bool loaded = LoadSettingsFile(loading, readFailure);
    const bool written = WriteLoadedProfile(loading, writeFailure);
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
    // A value stored as it was changes nothing a Save would write.
    const std::string before = ReadProfileValue(WorkingProfilePath(), "ini", key);
    if (before != value) {
        const auto saved = state.unsavedSettings.try_emplace(key, before).first;
        if (saved->second == value) {
            state.unsavedSettings.erase(saved);
        }
    }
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
    if (!RestoreWorkingProfile(failure)) {
        return false;
    }
    const platform::FileNumber profile = platform::OpenForUpdate(WorkingProfilePath());
    std::string text;
    const bool read = profile != 0 && ReadWholeText(profile, text);
    if (!read) {
        failure = FailureDetail(WorkingProfilePath());
    }
    platform::CloseFile(profile);
    if (!read) {
        return false;
    }
    text = ReplaceInText(text, "=", ";", 0, kAllReplacements, true);
    text = ReplaceInText(text, "[ini]", "", 0, kAllReplacements, true);
    // The blank lines at the very top go, all in one step.
    std::size_t blank = 0;
    while (text.compare(blank, 2, "\r\n") == 0) {
        blank += 2;
    }
    text.erase(0, blank);
    const bool written = WriteWholeFile(SettingsFilePath(), text);
    if (written) {
        State().unsavedSettings.clear();
    } else {
        failure = FailureDetail(SettingsFilePath());
    }
    return written;
}

void DeleteWorkingProfile() {
    platform::RemoveFile(WorkingProfilePath());
}
