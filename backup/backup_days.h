// The days of toolsbak: which days' folders hold a copy of a file, newest
// first, so that a table or the settings can be compared with one of them.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

struct BackupDay {
    platform::Date date;
    // The day's folder as InProgramFolder takes it, "\toolsbak\" and its name.
    std::string folder;
};

// The days whose folder in toolsbak holds relative (such as "\data\ini.txt"
// or "\genres1.txt"), newest first. A folder of the name an earlier version
// gave a day on a system of another code page counts as that day's.
std::vector<BackupDay> BackupDaysHolding(const std::string& relative);
