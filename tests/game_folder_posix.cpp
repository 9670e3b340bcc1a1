// Test support on Linux: paths cross in GB18030 and UTF-8, and the instance
// marker lives in the runtime folder the environment names.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"
#include "tests/game_folder.h"

std::filesystem::path SystemPathOf(const std::string& programPath) {
    return platform::SystemPath(programPath);
}

std::string ProgramPathOf(const std::filesystem::path& systemPath) {
    return platform::ProgramPath(systemPath.string());
}

void UseNewInstanceMarker(const std::filesystem::path& folder) {
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

namespace {
constexpr const char* kDiskOptions = "size=64k,mode=0755";
}

SmallDataDisk::SmallDataDisk(const GameFolder& folder)
    : data_(folder.At("data")),
      mounted_(mount("brask-test", data_.c_str(), "tmpfs", 0, kDiskOptions) == 0) {}

SmallDataDisk::~SmallDataDisk() {
    if (mounted_) {
        umount2(data_.c_str(), MNT_DETACH);
    }
}

void SmallDataDisk::Fill() const {
    if (!mounted_) {
        return;
    }
    const int fd = open((data_ / ".filling").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        return;
    }
    // Whole pages first, then single bytes for what is left of the last one.
    const char page[4096] = {};
    while (write(fd, page, sizeof page) > 0) {
    }
    while (write(fd, page, 1) > 0) {
    }
    close(fd);
}

void SmallDataDisk::Empty() const {
    if (mounted_) {
        unlink((data_ / ".filling").c_str());
    }
}

void SmallDataDisk::SetReadOnly(bool readOnly) const {
    if (mounted_) {
        mount(nullptr, data_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
              kDiskOptions);
    }
}

// Linux has no lock that keeps another program from opening a file.
LockedFile::LockedFile(const std::filesystem::path&) {}
LockedFile::~LockedFile() = default;
