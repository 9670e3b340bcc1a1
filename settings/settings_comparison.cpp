/*
 * Reads an earlier copy of the settings file and compares it with the working profile, setting by
 * setting. ReadSettingsCopy turns the copy into working-profile text, so CompareSettings can look
 * up a key in the "ini" section of both texts in the same way.
 */
#include "settings/settings_comparison.h"

#include <algorithm>

#include "ini/ini_service.h"
#include "ini/profile_access.h"
#include "localisation/language_file.h"
#include "settings/settings_conversion.h"
#include "state/app_state.h"

bool ReadSettingsCopy(const std::string& path, std::string& profileText, std::string& failure) {
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        failure = FailureDetail(path);
        profileText.clear();
        return false;
    }
    // The copy is cut at its first zero byte or 0x1A before conversion, so nothing after that
    // marker is compared as a setting.
    CutAtEndMarker(text);
    profileText = ProfileTextOf(text);
    return true;
}

std::vector<SettingDifference> CompareSettings(std::string_view copyProfileText,
                                               std::span<const std::string> keys) {
    std::vector<SettingDifference> differences;
    const std::string profile = WorkingProfilePath();
    for (std::size_t index = 0; index < keys.size(); ++index) {
        std::string copyValue;
        if (!FindIniValueInText(copyProfileText, "ini", keys[index], copyValue)) {
            continue;
        }
        // Cut as a read of the working profile cuts its values.
        copyValue.resize(std::min(copyValue.size(), kProfileBufferSize - 1));
        std::string workingValue = ReadProfileValue(profile, "ini", keys[index]);
        if (copyValue != workingValue) {
            differences.push_back(
                {index, keys[index], std::move(copyValue), std::move(workingValue)});
        }
    }
    return differences;
}
