// The settings compared with an earlier copy of the settings file, such as a
// day's backup: which of them differ, with both values.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SettingDifference {
    std::size_t index;  // the setting's place in the setting lists
    std::string key;    // its settings-file key
    std::string copyValue;
    std::string workingValue;
};

// Reads a copy of the settings file as the working profile would hold it.
// False, with the reason in failure, when it cannot be opened or read to its
// end.
bool ReadSettingsCopy(const std::string& path, std::string& profileText, std::string& failure);

// The settings of keys (settings-file keys, in list order) whose value in the
// copy differs from their working value. A setting the copy lacks is not
// listed: there is nothing of it to put back.
std::vector<SettingDifference> CompareSettings(std::string_view copyProfileText,
                                               std::span<const std::string> keys);
