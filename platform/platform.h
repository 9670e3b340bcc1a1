// The few operating-system services the program uses. Paths are byte texts in
// the program's code page (GB18030) with "\" between folders, as the program
// forms them; each platform layer turns them into the system's own form.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A number naming an open file; 0 names no file. Every operation accepts 0 or a
// closed number and then does nothing.
using FileNumber = int;

// Opens an existing file for reading and writing without denying others either,
// positioned at its start. Never creates or empties the file. 0 on failure.
FileNumber OpenForUpdate(const std::string& path);

// Reads up to size bytes from the current position. Returns the number read
// (0 at the end of the file), or -1 on a read error.
long ReadBytes(FileNumber file, char* buffer, long size);

// Moves the position of an open file to offset bytes from its start.
bool SeekTo(FileNumber file, std::int64_t offset);

// The size of an open file in bytes; -1 when it cannot be told.
std::int64_t SizeOfFile(FileNumber file);

// Writes all of bytes at the current position, overwriting and extending the
// file. False when not all could be written.
bool WriteBytes(FileNumber file, std::string_view bytes);

// Makes the file end at the current position and puts its content on the disk.
bool EndFileHere(FileNumber file);

void CloseFile(FileNumber file);

// Memory for a whole file's bytes, asked of the system in one piece and in
// large pages where it has them, so that filling it costs few page faults;
// null when there is none. Given back with FreeFileMemory and the same size.
char* AllocateFileMemory(std::size_t size);
void FreeFileMemory(char* memory, std::size_t size);

// Reads a whole file for reading only. False when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces a file's content by bytes, creating the file when missing. The file
// on disk holds the old content or the new one at every moment, never a part.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes);

// The two halves of such a replace, for a file written piece by piece: a new,
// empty file of a unique name in the folder of the file that path names, open
// for reading and writing (0 on failure, with its name in temporary); then,
// once it is written, flushed and closed, that file put in place of path in one
// step. A read-only file is never replaced, and a symbolic link keeps leading
// to the file replaced. Windows cannot replace a file that is open.
FileNumber CreateFileBeside(const std::string& path, std::string& temporary);
bool PutInPlace(const std::string& temporary, const std::string& path);

// What changes whenever a file is replaced or written: lets readers keep a
// parsed copy of a file while its version holds.
struct FileVersion {
    bool exists = false;
    std::uint64_t volume = 0;
    std::uint64_t id = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};
FileVersion VersionOf(const std::string& path);

bool PathExists(const std::string& path);  // a file or a folder
// The names of the folders inside folder, in no order; none when it cannot be read.
std::vector<std::string> FolderNamesIn(const std::string& folder);
bool MakeFolder(const std::string& path);  // one level; false when it exists
bool CopyFileOver(const std::string& source, const std::string& target);
bool RemoveFile(const std::string& path);

std::string ProgramFilePath();
bool SetCurrentFolder(const std::string& path);
std::string CurrentFolder();

struct Date {
    int year;
    int month;
    int day;
};
Date LocalDate();

// Takes the system-wide marker of that name for the life of this process.
// False only when another running process holds it; a marker that cannot be
// made at all lets this process run.
bool ClaimInstanceMarker(const std::string& name);

[[noreturn]] void EndProcess(int code);

// Opens folder in the desktop's file browser without waiting for the browser.
// Nothing happens when there is none.
void StartFileBrowser(const std::string& folder);

// The system's own words for why the last file service that failed did so,
// such as "No space left on device", in the program's code page.
std::string LastFailure();

// A path as the user of the system writes it: on Linux with "/" between folders.
std::string DisplayPath(const std::string& path);

// Texts between the program's code page (GB18030 on both systems) and UTF-8,
// the desktop's text on Linux. Bytes that do not form a character of the
// source code page become "?".
std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);
// As Utf8ToAnsi, but false, instead of a "?", where text is no UTF-8 (GB18030
// has a place for every character).
bool Utf8ToAnsiExactly(std::string_view text, std::string& converted);

// The code pages a table may come in besides Unicode, converted exactly to
// and from UTF-8: false at the first byte that forms no character, or the
// first character that has no place in the code page. GB18030 is the
// program's own text.
enum class CodePage { Gb18030, Big5 };
bool ToUtf8Exactly(CodePage page, std::string_view bytes, std::string& utf8);
bool FromUtf8Exactly(CodePage page, std::string_view utf8, std::string& bytes);

// A program path as the system's file functions take it, and back: on Linux
// UTF-8 with "/" (converted first: a "\" may be the second byte of a
// character), on Windows the path itself.
std::string SystemPath(const std::string& path);
std::string ProgramPath(std::string systemPath);

// The name an earlier version, which handed the program's bytes to the
// system's ANSI functions, gave a file or folder of this name: on Windows the
// bytes read in the system's code page (the same name where that is 936), on
// Linux the name itself, which earlier versions already converted.
std::string EarlierSystemName(std::string_view name);

// For tests: lets go of the instance marker this process holds, as its end
// would, so that the program can start again in the same process.
void ReleaseInstanceMarkerForTest();

}  // namespace platform
