// The platform services on Linux. Paths arrive as GB18030 with "\" separators
// and go to the system as UTF-8 with "/"; paths handed back take the reverse way.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/file_numbers.h"
#include "platform/hooks.h"
#include "platform/platform.h"
#include "text/byte_text.h"

namespace platform {
namespace {

// Open files by number, each with its descriptor; -1 once closed.
FileNumbers<int>& OpenFiles() {
    static FileNumbers<int> files(-1);
    return files;
}

int Descriptor(FileNumber file) {
    return OpenFiles().Find(file);
}

// The descriptors that hold this process's instance marker.
std::vector<int>& InstanceMarkers() {
    static std::vector<int> markers;
    return markers;
}

// Why the last file service that failed did so: an errno value.
int lastFailure = 0;

// Each system call of the file services goes through one of these. A failure
// is recorded as the reason the user is told; a failure a test asked for
// fails the way the system would, with a reason of the system's.
bool Failed(int error) {
    lastFailure = error;
    return false;
}

bool Injected(FileCall call, int error) {
    if (!hooks::Fails(call)) {
        return false;
    }
    errno = error;
    return true;
}

int OpenFile(const std::string& systemPath, int flags) {
    if (Injected(FileCall::Open, EACCES)) {
        return Failed(errno), -1;
    }
    const int fd = open(systemPath.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        Failed(errno);
    }
    return fd;
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    if (Injected(FileCall::Read, EIO)) {
        return Failed(errno), -1;
    }
    for (;;) {
        const ssize_t n = read(fd, buffer, size);
        if (n >= 0) {
            return n;
        }
        if (errno != EINTR) {
            return Failed(errno), -1;
        }
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    if (Injected(FileCall::Write, ENOSPC)) {
        return Failed(errno);
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Flush(int fd) {
    if (Injected(FileCall::Flush, EIO) || fsync(fd) != 0) {
        return Failed(errno);
    }
    return true;
}

// The descriptor is closed whatever happens, as the end of a process closes it.
bool Close(int fd) {
    const bool injected = Injected(FileCall::Close, EIO);
    if (close(fd) != 0 || injected) {
        return Failed(injected ? EIO : errno);
    }
    return true;
}

bool Rename(const std::string& from, const std::string& to) {
    if (Injected(FileCall::Replace, EACCES) || rename(from.c_str(), to.c_str()) != 0) {
        return Failed(errno);
    }
    return true;
}

bool Unlink(const std::string& systemPath) {
    if (Injected(FileCall::Remove, EACCES) || unlink(systemPath.c_str()) != 0) {
        return Failed(errno);
    }
    return true;
}

std::string FolderOf(const std::string& systemPath) {
    const std::size_t slash = systemPath.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : systemPath.substr(0, slash);
}

// The file a whole-file replace puts the new content in: a symbolic link
// stays a link, and the file it leads to is replaced.
bool ReplaceTarget(const std::string& path, std::string& target) {
    target = SystemPath(path);
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return true;
    }
    char* resolved = realpath(target.c_str(), nullptr);
    if (resolved == nullptr) {
        return Failed(errno);
    }
    target = resolved;
    std::free(resolved);
    return true;
}

// A new file of a unique name beside target, open for reading and writing;
// -1 on failure. It takes target's permissions when target is a file, else the
// usual ones of a new file.
int MakeFileBeside(const std::string& target, std::string& temporary) {
    temporary = FolderOf(target) + "/.brask-XXXXXX";
    if (Injected(FileCall::Open, EACCES)) {
        return Failed(errno), -1;
    }
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return Failed(errno), -1;
    }
    struct stat info {};
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        fchmod(fd, info.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

// Renames temporary over target in one step; the temporary file goes when that
// fails. A file that nobody may write is left alone, as Windows leaves a
// read-only file, even where the user's rights would allow the rename.
bool MoveInPlace(const std::string& temporary, const std::string& target) {
    struct stat info {};
    const bool readOnly =
        stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
    if (!readOnly && Rename(temporary, target)) {
        return true;
    }
    const int cause = readOnly ? EACCES : lastFailure;
    Unlink(temporary);
    return Failed(cause);
}

}  // namespace

std::string LastFailure() {
    char buffer[256];
    // The GNU strerror_r gives its text in the locale's character set, UTF-8 on
    // every current desktop.
    return Utf8ToAnsi(strerror_r(lastFailure, buffer, sizeof buffer));
}

std::string DisplayPath(const std::string& path) {
    std::string shown = path;
    ForEachCharacter(path, '\\', 0, [&shown](std::size_t at) {
        shown[at] = '/';
        return true;
    });
    return shown;
}

std::string EarlierSystemName(std::string_view name) {
    return std::string(name);
}

FileNumber OpenForUpdate(const std::string& path) {
    if (path.empty()) {
        return Failed(ENOENT), 0;
    }
    const int fd = OpenFile(SystemPath(path), O_RDWR);
    return fd < 0 ? 0 : OpenFiles().Add(fd);
}

long ReadBytes(FileNumber file, char* buffer, long size) {
    const int fd = Descriptor(file);
    return fd < 0 ? 0 : static_cast<long>(ReadSome(fd, buffer, static_cast<std::size_t>(size)));
}

bool SeekTo(FileNumber file, std::int64_t offset) {
    const int fd = Descriptor(file);
    return fd >= 0 && lseek(fd, static_cast<off_t>(offset), SEEK_SET) == offset;
}

namespace {

// Large pages are this big, and are used for memory aligned to them.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t InLargePages(std::size_t size) {
    return (size + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

char* AllocateFileMemory(std::size_t size) {
    // A small file takes ordinary pages: a large one would be cleared whole
    // at its first byte.
    if (size < kLargePage) {
        void* memory =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return memory == MAP_FAILED ? nullptr : static_cast<char*>(memory);
    }
    // Asked for one large page more, then cut to start on a large page.
    const std::size_t mapped = InLargePages(size) + kLargePage;
    void* memory =
        mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned > start) {
        munmap(memory, aligned - start);
    }
    const std::size_t tail = start + mapped - (aligned + InLargePages(size));
    if (tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + InLargePages(size)), tail);
    }
    // A system without large pages, or that refuses them here, still gives
    // ordinary ones.
    madvise(reinterpret_cast<void*>(aligned), InLargePages(size), MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
}

void FreeFileMemory(char* memory, std::size_t size) {
    if (memory != nullptr) {
        munmap(memory, size < kLargePage ? size : InLargePages(size));
    }
}

std::int64_t SizeOfFile(FileNumber file) {
    const int fd = Descriptor(file);
    struct stat info {};
    return fd >= 0 && fstat(fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

bool WriteBytes(FileNumber file, std::string_view bytes) {
    const int fd = Descriptor(file);
    return fd >= 0 && WriteAll(fd, bytes);
}

bool EndFileHere(FileNumber file) {
    const int fd = Descriptor(file);
    if (fd < 0) {
        return false;
    }
    const off_t position = lseek(fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(fd, position) != 0) {
        return Failed(errno);
    }
    return Flush(fd);
}

void CloseFile(FileNumber file) {
    const int fd = Descriptor(file);
    if (fd >= 0) {
        Close(fd);
        OpenFiles().Forget(file);
    }
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (path.empty()) {
        return Failed(ENOENT);
    }
    const int fd = OpenFile(SystemPath(path), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    ssize_t n;
    while ((n = ReadSome(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    // Only what was read counts; the close of a file read whole changes nothing.
    Close(fd);
    if (n < 0) {
        bytes.clear();
        return Failed(lastFailure);
    }
    return true;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes) {
    std::string target;
    if (path.empty()) {
        return Failed(ENOENT);
    }
    if (!ReplaceTarget(path, target)) {
        return false;
    }
    std::string temporary;
    const int fd = MakeFileBeside(target, temporary);
    if (fd < 0) {
        return false;
    }
    bool ok = WriteAll(fd, bytes) && Flush(fd);
    ok = Close(fd) && ok;
    if (!ok) {
        const int cause = lastFailure;
        Unlink(temporary);
        return Failed(cause);
    }
    return MoveInPlace(temporary, target);
}

FileNumber CreateFileBeside(const std::string& path, std::string& temporary) {
    std::string target;
    if (path.empty()) {
        return Failed(ENOENT), 0;
    }
    if (!ReplaceTarget(path, target)) {
        return 0;
    }
    std::string systemTemporary;
    const int fd = MakeFileBeside(target, systemTemporary);
    if (fd < 0) {
        return 0;
    }
    temporary = ProgramPath(systemTemporary);
    return OpenFiles().Add(fd);
}

bool PutInPlace(const std::string& temporary, const std::string& path) {
    std::string target;
    if (temporary.empty() || path.empty()) {
        return Failed(ENOENT);
    }
    if (!ReplaceTarget(path, target)) {
        const int cause = lastFailure;
        Unlink(SystemPath(temporary));
        return Failed(cause);
    }
    return MoveInPlace(SystemPath(temporary), target);
}

FileVersion VersionOf(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(SystemPath(path).c_str(), &info) != 0) {
        return {};
    }
    return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(SystemPath(path).c_str(), &info) == 0;
}

std::vector<std::string> FolderNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    const std::string system = SystemPath(folder);
    DIR* entries = opendir(system.c_str());
    if (entries == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name != "." && name != ".." && stat((system + "/" + name).c_str(), &info) == 0 &&
            S_ISDIR(info.st_mode)) {
            names.push_back(ProgramPath(name));
        }
    }
    closedir(entries);
    return names;
}

bool MakeFolder(const std::string& path) {
    if (path.empty()) {
        return Failed(ENOENT);
    }
    if (Injected(FileCall::MakeFolder, EACCES) || mkdir(SystemPath(path).c_str(), 0777) != 0) {
        return Failed(errno);
    }
    return true;
}

bool CopyFileOver(const std::string& source, const std::string& target) {
    std::string bytes;
    return ReadWholeFile(source, bytes) && ReplaceWholeFile(target, bytes);
}

bool RemoveFile(const std::string& path) {
    return path.empty() ? Failed(ENOENT) : Unlink(SystemPath(path));
}

std::string ProgramFilePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return ProgramPath(std::string(buffer.data(), static_cast<std::size_t>(n)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool SetCurrentFolder(const std::string& path) {
    return !path.empty() && chdir(SystemPath(path).c_str()) == 0;
}

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return ProgramPath(buffer.data());
}

Date LocalDate() {
    if (Date date; hooks::TakeNextDate(date)) {
        return date;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool ClaimInstanceMarker(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = runtime && *runtime       ? runtime
                               : temporary && *temporary ? temporary
                                                         : "/tmp";
    // The descriptor stays open for the life of the process: the kernel drops
    // the lock when the process ends, however it ends.
    const int fd = open((folder + "/" + name).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        InstanceMarkers().push_back(fd);
        return true;
    }
    const bool heldElsewhere = errno == EWOULDBLOCK;
    close(fd);
    return !heldElsewhere;
}

void ReleaseInstanceMarkerForTest() {
    for (const int fd : InstanceMarkers()) {
        close(fd);
    }
    InstanceMarkers().clear();
}

void EndProcess(int code) {
    hooks::ProcessEnds(code);
    std::fflush(nullptr);
    std::_Exit(code);
}

void StartFileBrowser(const std::string& folder) {
    if (hooks::RecordedBrowserStart(folder)) {
        return;
    }
    const std::string path = SystemPath(folder);
    // The browser is started from a short-lived child, so that it is never
    // this program's child to wait for, and nothing of this program stays
    // blocked on it: the child only forks and ends.
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", path.c_str(), static_cast<char*>(nullptr));
        }
        _exit(0);
    }
    if (child > 0) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace platform
