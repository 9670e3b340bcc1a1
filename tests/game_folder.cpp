/*
 * Makes a folder of its own under the system's temporary folder, with a data folder in it, and
 * removes the folder and everything in it when the object goes. Files are read and written as raw
 * bytes at paths relative to that folder. NamesFailure checks that a warning names the failed file
 * and gives a reason.
 */
#include "tests/game_folder.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/platform.h"

namespace fs = std::filesystem;

GameFolder::GameFolder() : GameFolder(u8"") {}

// Each pass tries a new random number; create_directory returns false while the name is already
// taken.
GameFolder::GameFolder(std::u8string_view name) {
    std::random_device random;
    do {
        const std::string number = std::to_string(random());
        std::u8string own = u8"brask-test-";
        own.append(number.begin(), number.end()).append(name);
        root_ = fs::temp_directory_path() / own;
    } while (!fs::create_directory(root_));
    // The data folder exists from the start, so SmallDataDisk has a folder to mount onto.
    fs::create_directories(root_ / "data");
}

GameFolder::~GameFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string GameFolder::ProgramFolder() const {
    return ProgramPathOf(root_);
}

void GameFolder::Write(const std::string& relative, const std::string& bytes) const {
    WriteAt(At(relative), bytes);
}

void GameFolder::WriteAt(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string GameFolder::Read(const std::string& relative) const {
    return ReadBytes(At(relative));
}

bool GameFolder::Exists(const std::string& relative) const {
    return fs::exists(At(relative));
}

void GameFolder::AddLanguageFile() const {
    fs::copy_file(BRASK_LANGUAGE_FILE, At("language.ini"), fs::copy_options::overwrite_existing);
}

testing::AssertionResult NamesFailure(const std::string& text, const std::string& messageText,
                                      const std::string& programPath) {
    // For example, the message, a blank line, then "<display path>: ".
    const std::string named = messageText + "\r\n\r\n" + platform::DisplayPath(programPath) + ": ";
    if (text.rfind(named, 0) != 0) {
        return testing::AssertionFailure()
               << testing::PrintToString(text) << " does not start with "
               << testing::PrintToString(named);
    }
    const std::string reason = text.substr(named.size());
    // The reason must be non-empty and contain no CR or LF.
    if (reason.empty() || reason.find_first_of("\r\n") != std::string::npos) {
        return testing::AssertionFailure()
               << "no reason on one line: " << testing::PrintToString(reason);
    }
    return testing::AssertionSuccess();
}

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps every "\r\n" exactly as it is on disk.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
