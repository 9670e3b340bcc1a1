// The table file, written over in place through a buffer, so that a table of
// many rows costs few system calls. The table document reads the file itself.
#pragma once

#include <string>

#include "platform/platform.h"

using platform::FileNumber;

// Opens an existing file for reading and writing at its start; 0 on failure.
FileNumber OpenForUpdate(const std::string& path);
// Creates a new file beside path, its name in temporary, to be written and then
// put in path's place; 0 on failure.
FileNumber CreateBeside(const std::string& path, std::string& temporary);
void MoveToStart(FileNumber file);
// Writes text at the current position, overwriting and extending the file.
// After a write has failed, nothing more until the next MoveToStart.
void WriteText(FileNumber file, const std::string& text);
void CloseFile(FileNumber file);

// Puts everything written since the file was moved to its start on the disk and
// makes the file end where the writing ended. False when any of that writing failed.
bool FinishWriting(FileNumber file);
