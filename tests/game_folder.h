// A temporary game folder for tests, and the bytes of the files in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

class GameFolder {
public:
    GameFolder();
    // A game folder whose own name ends in name, such as a name of another language.
    explicit GameFolder(std::u8string_view name);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path At(const std::string& relative) const { return root_ / relative; }

    // The folder as the program names it: GB18030 with "\" between folders.
    std::string ProgramFolder() const;
    // The path of a program file in the folder, as StartProgram takes it.
    std::string ProgramFile() const { return ProgramFolder() + "\\brask-tools"; }

    void Write(const std::string& relative, const std::string& bytes) const;
    // Writes a file at a path of the system, such as one under a day's folder
    // of toolsbak, whose name no narrow text holds on every system.
    static void WriteAt(const std::filesystem::path& path, const std::string& bytes);
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    // Copies the built language file in.
    void AddLanguageFile() const;

private:
    std::filesystem::path root_;
};

// The game folder's data folder as a small file system of its own, to fill
// or make read-only: a tmpfs on Linux, where the test may mount one (as root).
// Where it cannot be had, Available() is false and the rest does nothing.
class SmallDataDisk {
public:
    explicit SmallDataDisk(const GameFolder& folder);
    ~SmallDataDisk();
    SmallDataDisk(const SmallDataDisk&) = delete;
    SmallDataDisk& operator=(const SmallDataDisk&) = delete;

    bool Available() const { return mounted_; }
    void Fill() const;   // takes every free byte
    void Empty() const;  // gives them back
    void SetReadOnly(bool readOnly) const;

private:
    std::filesystem::path data_;
    bool mounted_ = false;
};

// A file held open by another program that shares it with nobody, as long as
// this lives: on Windows. Held() is false where the system has no such lock.
class LockedFile {
public:
    explicit LockedFile(const std::filesystem::path& path);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    bool Held() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};

std::string ReadBytes(const std::filesystem::path& path);

// Whether a warning's text is the message's own text, then the file that
// failed as the user writes its path, and the system's reason.
testing::AssertionResult NamesFailure(const std::string& text, const std::string& messageText,
                                      const std::string& programPath);

// The operating-system half, one file per system.

// A name or path as the program forms it (code page bytes, "\" between
// folders) as a path of the system, and back.
std::filesystem::path SystemPathOf(const std::string& programPath);
std::string ProgramPathOf(const std::filesystem::path& systemPath);

// Makes the next start of the program in this process claim an instance marker
// of its own, as if every earlier instance had ended; folder may hold it.
void UseNewInstanceMarker(const std::filesystem::path& folder);
