// The settings compared with a day's backup of the settings file: a dialog
// over the main window that lists the settings that differ, with both values,
// and puts one or all of them back into the working values.
#pragma once

#include "toolkit/toolkit.h"

constexpr int kSettingsComparisonWindow = 4;

namespace ComparisonRole {
enum : int {
    SettingsComparisonWindow = tk::kWindowRole,
    DayLabel,
    DayList,
    CountLabel,
    SettingGrid,
    RestoreButton,
    RestoreAllButton,
    CloseButton,
};
}  // namespace ComparisonRole

inline tk::Control ComparisonControl(int role) {
    return {kSettingsComparisonWindow, role};
}

// Opens the dialog on the newest day whose backup holds the settings file;
// says so instead when there is none.
void CompareSettingsWithBackup();
// Compares the settings with the day chosen in DayList.
void ShowSettingsOfDay();
// Puts the backup's value of the selected setting, or of every listed one,
// into the working values; Save writes them as any edit.
void RestoreSetting();
void RestoreAllSettings();
