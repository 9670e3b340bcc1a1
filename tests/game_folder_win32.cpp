// Test support on Windows: paths cross in the ANSI code page, and the instance
// marker is a named event of the whole session, which the process lets go.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "tests/game_folder.h"

std::filesystem::path SystemPathOf(const std::string& programPath) {
    const int size = MultiByteToWideChar(CP_ACP, 0, programPath.data(),
                                         static_cast<int>(programPath.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, programPath.data(), static_cast<int>(programPath.size()),
                        wide.data(), size);
    return wide;
}

std::string ProgramPathOf(const std::filesystem::path& systemPath) {
    const std::wstring wide = systemPath.lexically_normal().make_preferred().wstring();
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string path(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), path.data(), size,
                        nullptr, nullptr);
    return path;
}

void UseNewInstanceMarker(const std::filesystem::path&) {
    platform::ReleaseInstanceMarkerForTest();
}

// Windows has no file system a test can make small or read-only on its own.
SmallDataDisk::SmallDataDisk(const GameFolder& folder) : data_(folder.At("data")) {}
SmallDataDisk::~SmallDataDisk() = default;
void SmallDataDisk::Fill() const {}
void SmallDataDisk::Empty() const {}
void SmallDataDisk::SetReadOnly(bool) const {}

LockedFile::LockedFile(const std::filesystem::path& path) {
    const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    handle_ = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

LockedFile::~LockedFile() {
    if (handle_ != nullptr) {
        CloseHandle(handle_);
    }
}
