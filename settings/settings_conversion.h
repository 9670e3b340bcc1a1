// The settings file data\ini.txt ("key;value" lines) and the working profile
// data\nolt.ini (an "[ini]" section of "key=value" lines) that stands in for it
// while the program runs.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

// The rest of an open file, up to its first character that is a zero byte or
// 0x1A. False when a read failed: text then holds only what came before.
bool ReadWholeText(platform::FileNumber file, std::string& text);
// Cuts text at its first character that is a zero byte or 0x1A.
void CutAtEndMarker(std::string& text);

// The working profile's text for the text of a settings file: an "[ini]"
// heading, then every ";" turned into "=".
std::string ProfileTextOf(std::string_view settingsText);

// Replaces the file at path by bytes, atomically. False when nothing was written.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

// Makes the working profile from the settings file, and warns when it cannot
// be read. False, with nothing written, when the settings file is missing.
bool BuildWorkingProfile();

// Writes one setting's value into the working profile and remembers it for
// Save, and as unsaved while it differs from the value it had at start-up or
// the last Save that worked.
void StoreSettingValue(const std::string& key, const std::string& value);

// Turns the working profile back into the settings file. False, with the file
// and the reason in failure, when the settings file was not written; it then
// keeps its old content.
bool WriteBackSettings(std::string& failure);

void DeleteWorkingProfile();
