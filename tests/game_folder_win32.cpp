// Test support on Windows: paths cross as the program's GB18030 converted to
// UTF-16, as the platform layer converts them, and the instance marker is a
// named event of the whole session, which the process lets go.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"
#include "tests/game_folder.h"

std::filesystem::path SystemPathOf(const std::string& programPath) {
    return platform::WideText(programPath);
}

std::string ProgramPathOf(const std::filesystem::path& systemPath) {
    return platform::ProgramText(systemPath.lexically_normal().make_preferred().wstring());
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
