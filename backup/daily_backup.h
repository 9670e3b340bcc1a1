// The day's backup of the game's editable files under toolsbak, once a day.
#pragma once

#include <string>

#include "platform/platform.h"

// The date as year 年 month 月 day 日 in GBK bytes, without leading zeros.
std::string DayStamp(platform::Date date);
std::string DayStamp();

// The day's folder of toolsbak for stamp, as InProgramFolder takes it:
// "\toolsbak\" stamp, or the folder of the name an earlier version gave it on
// a system of another code page (platform::EarlierSystemName) when only that
// one exists, so that a day keeps one folder whichever version made it.
std::string DayBackupFolder(const std::string& stamp);

// The name in a day's folder of toolsbak of the copy of a game's file
// (relative to the program folder, such as "\data\genres1_en.txt"); the
// empty text for a file the daily backup does not copy.
std::string DailyCopyName(const std::string& relative);

// Copies the game's files into today's folder of toolsbak unless today's
// backup exists, then says so.
void MakeDailyBackup();
