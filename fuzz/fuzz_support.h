// What the fuzz targets share: one temporary game folder for the process, on
// a memory file system when there is one, and small reference models of the
// byte-text rules that the targets check the program against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "state/app_state.h"
#include "toolkit/headless/headless.h"

namespace fuzz {

// Ends the run with a finding when a property does not hold.
inline void Check(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// The game folder: data\ beneath it; the same for every run of the process.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const char* shm = "/dev/shm";
        std::filesystem::path base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        std::string name = (base / "brask-fuzz-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            std::abort();
        }
        std::filesystem::create_directories(std::filesystem::path(name) / "data");
        return std::filesystem::path(name);
    }();
    return folder;
}

inline std::string ProgramFolder() {
    return platform::ProgramPath(Folder().string());
}

// A run starts from the state a new process has, in the game folder.
inline void StartFresh() {
    ResetState();
    tk::headless::Reset();
    State().programFolder = ProgramFolder();
}

inline void WriteFile(const std::string& relative, std::string_view bytes) {
    std::ofstream(Folder() / relative, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::string& relative) {
    std::ifstream in(Folder() / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The character rule, written the plain way: a byte of 0x80 or above and the
// byte after it are one character, unless that byte is the last or zero.
inline std::size_t ModelCharLength(std::string_view text, std::size_t pos) {
    if (static_cast<unsigned char>(text[pos]) < 0x80 || pos + 1 >= text.size() ||
        text[pos + 1] == '\0') {
        return 1;
    }
    return 2;
}

// Replaces every find that starts a character, left to right, exactly.
inline std::string ModelReplaceAll(std::string_view text, std::string_view find,
                                   std::string_view replacement) {
    std::string result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.size() - pos >= find.size() && text.compare(pos, find.size(), find) == 0) {
            result.append(replacement);
            pos += find.size();
        } else {
            const std::size_t length = ModelCharLength(text, pos);
            result.append(text.substr(pos, length));
            pos += length;
        }
    }
    return result;
}

}  // namespace fuzz
