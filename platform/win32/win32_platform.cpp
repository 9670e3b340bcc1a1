// The platform services on Windows: thin calls into the system's wide
// functions. The program's texts cross as UTF-16 converted explicitly
// (wide_text.h), never through the system's code page, so that they mean the
// same on every Windows and a path of any language fits.
#include <windows.h>

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/file_numbers.h"
#include "platform/hooks.h"
#include "platform/platform.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"
#include "text/byte_text.h"

namespace platform {
namespace {

// Open files by number, each with its handle; null once closed.
FileNumbers<HANDLE>& OpenFiles() {
    static FileNumbers<HANDLE> files(nullptr);
    return files;
}

HANDLE Handle(FileNumber file) {
    return OpenFiles().Find(file);
}

// Handles of the instance marker this process made or was refused by; kept
// for the life of the process. Claims may come from several threads at once,
// so the list is only touched under its lock: a handle lost from it would
// hold the marker after its release.
std::vector<HANDLE>& InstanceMarkers() {
    static std::vector<HANDLE> markers;
    return markers;
}

std::mutex& InstanceMarkersLock() {
    static std::mutex lock;
    return lock;
}

void KeepInstanceMarker(HANDLE marker) {
    const std::lock_guard<std::mutex> held(InstanceMarkersLock());
    InstanceMarkers().push_back(marker);
}

// Why the last file service that failed did so: a system error code.
DWORD lastFailure = 0;

// Each system call of the file services goes through one of these. A failure
// is recorded as the reason the user is told; a failure a test asked for
// fails the way the system would, with a reason of the system's.
bool Failed(DWORD error) {
    lastFailure = error;
    return false;
}

bool Injected(FileCall call, DWORD error) {
    if (!hooks::Fails(call)) {
        return false;
    }
    SetLastError(error);
    return true;
}

HANDLE OpenFile(const std::wstring& path, DWORD access, DWORD share, DWORD creation, DWORD flags) {
    if (Injected(FileCall::Open, ERROR_ACCESS_DENIED)) {
        Failed(GetLastError());
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle =
        CreateFileW(path.c_str(), access, share, nullptr, creation, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Failed(GetLastError());
    }
    return handle;
}

// The number of bytes read, 0 at the end, -1 on an error.
long ReadSome(HANDLE handle, char* buffer, DWORD size) {
    DWORD read = 0;
    if (Injected(FileCall::Read, ERROR_READ_FAULT) ||
        !ReadFile(handle, buffer, size, &read, nullptr)) {
        Failed(GetLastError());
        return -1;
    }
    return static_cast<long>(read);
}

// WriteFile takes at most a DWORD's worth at once; a short write is retried.
bool WriteAll(HANDLE handle, std::string_view bytes) {
    if (Injected(FileCall::Write, ERROR_DISK_FULL)) {
        return Failed(GetLastError());
    }
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
            return Failed(GetLastError());
        }
        if (written == 0) {
            return Failed(ERROR_DISK_FULL);
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool Flush(HANDLE handle) {
    if (Injected(FileCall::Flush, ERROR_WRITE_FAULT) || !FlushFileBuffers(handle)) {
        return Failed(GetLastError());
    }
    return true;
}

// The handle is closed whatever happens, as the end of a process closes it.
bool Close(HANDLE handle) {
    const bool injected = Injected(FileCall::Close, ERROR_WRITE_FAULT);
    if (!CloseHandle(handle) || injected) {
        return Failed(injected ? ERROR_WRITE_FAULT : GetLastError());
    }
    return true;
}

bool Remove(const std::wstring& path) {
    if (Injected(FileCall::Remove, ERROR_ACCESS_DENIED) || !DeleteFileW(path.c_str())) {
        return Failed(GetLastError());
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t separator = FindLastCharacter(path, '\\');
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

// A new, empty file of a unique name in the folder of path, opened with access
// and shared with nobody; its name in temporary. INVALID_HANDLE_VALUE on failure.
HANDLE MakeFileBeside(const std::string& path, DWORD access, std::string& temporary) {
    wchar_t name[MAX_PATH];
    if (Injected(FileCall::Open, ERROR_ACCESS_DENIED) ||
        GetTempFileNameW(WideText(FolderOf(path)).c_str(), L"brk", 0, name) == 0) {
        Failed(GetLastError());
        return INVALID_HANDLE_VALUE;
    }
    temporary = ProgramText(name);
    const HANDLE handle = OpenFile(name, access, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD cause = lastFailure;
        Remove(name);
        Failed(cause);
    }
    return handle;
}

// Moves temporary over path in one step; the temporary file goes when that
// fails. A read-only file is never replaced.
bool MoveInPlace(const std::string& temporary, const std::string& path) {
    const std::wstring from = WideText(temporary);
    const std::wstring to = WideText(path);
    const DWORD attributes = GetFileAttributesW(to.c_str());
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    DWORD cause = ERROR_ACCESS_DENIED;
    if (!readOnly) {
        if (!Injected(FileCall::Replace, ERROR_ACCESS_DENIED) &&
            MoveFileExW(from.c_str(), to.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        cause = GetLastError();
    }
    Remove(from);
    return Failed(cause);
}

}  // namespace

std::string LastFailure() {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, lastFailure, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length > 0 ? ProgramText(std::wstring_view(text, length))
                                    : "error " + std::to_string(lastFailure);
    LocalFree(text);
    // The system's texts end with a line end and often a full stop.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason;
}

std::string DisplayPath(const std::string& path) {
    return path;
}

std::string SystemPath(const std::string& path) {
    return path;
}

std::string ProgramPath(std::string systemPath) {
    return systemPath;
}

std::string EarlierSystemName(std::string_view name) {
    return SystemCodePageReading(name);
}

FileNumber OpenForUpdate(const std::string& path) {
    if (path.empty()) {
        return Failed(ERROR_PATH_NOT_FOUND), 0;
    }
    // Other programs may go on reading and writing the file meanwhile.
    const HANDLE handle =
        OpenFile(WideText(path), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    return handle == INVALID_HANDLE_VALUE ? 0 : OpenFiles().Add(handle);
}

long ReadBytes(FileNumber file, char* buffer, long size) {
    const HANDLE handle = Handle(file);
    return handle == nullptr ? 0 : ReadSome(handle, buffer, static_cast<DWORD>(size));
}

bool SeekTo(FileNumber file, std::int64_t offset) {
    const HANDLE handle = Handle(file);
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return handle != nullptr && SetFilePointerEx(handle, distance, nullptr, FILE_BEGIN);
}

char* AllocateFileMemory(std::size_t size) {
    return static_cast<char*>(
        VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void FreeFileMemory(char* memory, std::size_t) {
    if (memory != nullptr) {
        VirtualFree(memory, 0, MEM_RELEASE);
    }
}

std::int64_t SizeOfFile(FileNumber file) {
    const HANDLE handle = Handle(file);
    LARGE_INTEGER size;
    return handle != nullptr && GetFileSizeEx(handle, &size) ? size.QuadPart : -1;
}

bool WriteBytes(FileNumber file, std::string_view bytes) {
    const HANDLE handle = Handle(file);
    return handle != nullptr && WriteAll(handle, bytes);
}

bool EndFileHere(FileNumber file) {
    const HANDLE handle = Handle(file);
    if (handle == nullptr) {
        return false;
    }
    if (!SetEndOfFile(handle)) {
        return Failed(GetLastError());
    }
    return Flush(handle);
}

void CloseFile(FileNumber file) {
    const HANDLE handle = Handle(file);
    if (handle != nullptr) {
        Close(handle);
        OpenFiles().Forget(file);
    }
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (path.empty()) {
        return Failed(ERROR_PATH_NOT_FOUND);
    }
    const HANDLE handle =
        OpenFile(WideText(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size;
    if (GetFileSizeEx(handle, &size)) {
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char buffer[65536];
    long n;
    while ((n = ReadSome(handle, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    // Only what was read counts; the close of a file read whole changes nothing.
    Close(handle);
    if (n < 0) {
        bytes.clear();
        return Failed(lastFailure);
    }
    return true;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return Failed(ERROR_PATH_NOT_FOUND);
    }
    // The new content goes into a file of its own beside the target, reaches
    // the disk, and only then takes the target's name in one step.
    std::string temporary;
    const HANDLE handle = MakeFileBeside(path, GENERIC_WRITE, temporary);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool ok = WriteAll(handle, bytes) && Flush(handle);
    ok = Close(handle) && ok;
    if (!ok) {
        const DWORD cause = lastFailure;
        Remove(WideText(temporary));
        return Failed(cause);
    }
    return MoveInPlace(temporary, path);
}

FileNumber CreateFileBeside(const std::string& path, std::string& temporary) {
    if (path.empty()) {
        return Failed(ERROR_PATH_NOT_FOUND), 0;
    }
    const HANDLE handle = MakeFileBeside(path, GENERIC_READ | GENERIC_WRITE, temporary);
    return handle == INVALID_HANDLE_VALUE ? 0 : OpenFiles().Add(handle);
}

bool PutInPlace(const std::string& temporary, const std::string& path) {
    if (temporary.empty() || path.empty()) {
        return Failed(ERROR_PATH_NOT_FOUND);
    }
    return MoveInPlace(temporary, path);
}

FileVersion VersionOf(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    const HANDLE handle = CreateFileW(WideText(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!known) {
        return {};
    }
    const auto wide = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    return {
        true, info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow),
        wide(info.nFileSizeHigh, info.nFileSizeLow),
        // 100-nanosecond ticks
        static_cast<std::int64_t>(
            wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime) * 100)};
}

bool PathExists(const std::string& path) {
    return !path.empty() && GetFileAttributesW(WideText(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> FolderNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(WideText(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") {
            names.push_back(ProgramText(name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool MakeFolder(const std::string& path) {
    if (path.empty()) {
        return Failed(ERROR_PATH_NOT_FOUND);
    }
    if (Injected(FileCall::MakeFolder, ERROR_ACCESS_DENIED) ||
        !CreateDirectoryW(WideText(path).c_str(), nullptr)) {
        return Failed(GetLastError());
    }
    return true;
}

bool CopyFileOver(const std::string& source, const std::string& target) {
    std::string bytes;
    return ReadWholeFile(source, bytes) && ReplaceWholeFile(target, bytes);
}

bool RemoveFile(const std::string& path) {
    return path.empty() ? Failed(ERROR_PATH_NOT_FOUND) : Remove(WideText(path));
}

std::string ProgramFilePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            return {};
        }
        if (n < buffer.size()) {
            return ProgramText(std::wstring_view(buffer.data(), n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool SetCurrentFolder(const std::string& path) {
    return !path.empty() && SetCurrentDirectoryW(WideText(path).c_str());
}

std::string CurrentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) {
        return {};
    }
    std::wstring folder(size, L'\0');
    folder.resize(GetCurrentDirectoryW(size, folder.data()));
    return ProgramText(folder);
}

Date LocalDate() {
    if (Date date; hooks::TakeNextDate(date)) {
        return date;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

bool ClaimInstanceMarker(const std::string& name) {
    // An event of that name that can be opened belongs to a running instance.
    // The handle stays open: this process ends soon after.
    const std::wstring wideName = WideText(name);
    if (const HANDLE running = OpenEventW(EVENT_ALL_ACCESS, FALSE, wideName.c_str())) {
        KeepInstanceMarker(running);
        return false;
    }
    // Of two instances that both found no event, the one whose creation finds
    // it made already is the second: exactly one goes on.
    const HANDLE made = CreateEventW(nullptr, FALSE, FALSE, wideName.c_str());
    if (made == nullptr) {
        return true;
    }
    const bool madeAlready = GetLastError() == ERROR_ALREADY_EXISTS;
    KeepInstanceMarker(made);
    return !madeAlready;
}

void ReleaseInstanceMarkerForTest() {
    const std::lock_guard<std::mutex> held(InstanceMarkersLock());
    for (HANDLE marker : InstanceMarkers()) {
        CloseHandle(marker);
    }
    InstanceMarkers().clear();
}

void EndProcess(int code) {
    hooks::ProcessEnds(code);
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(code));
}

std::string FileBrowserCommandLine(const std::string& folder) {
    return "explorer " + folder;
}

void StartFileBrowser(const std::string& folder) {
    if (hooks::RecordedBrowserStart(folder)) {
        return;
    }
    std::wstring command = WideText(FileBrowserCommandLine(folder));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        // Ready for input, or a second at most; the browser is never waited for to end.
        WaitForInputIdle(process.hProcess, 1000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

}  // namespace platform
