// What the fuzz targets share: one temporary game folder for the process, on
// a memory file system when there is one, and small reference models of the
// byte-text rules that the targets check the program against.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "state/app_state.h"
#include "table/table_document.h"
#include "toolkit/headless/headless.h"

namespace fuzz {

// The fuzzer's input, taken a byte at a time; zero bytes past its end.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }
    unsigned Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int Below(int count) { return count <= 0 ? 0 : static_cast<int>(Byte() % unsigned(count)); }
    template <std::size_t N>
    std::string_view Pick(const std::string_view (&texts)[N]) {
        return texts[Byte() % N];
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Pieces of the table file's fields: letters and digits, GBK characters, a
// lone first byte of one, such a byte with the ";" that it takes as its second
// byte, a character whose second byte is "A", a four-byte GB18030 character,
// a first byte with a CR, a zero byte, and bytes the clipboard quotes.
inline constexpr std::string_view kFilePieces[] = {"a",        "B",
                                                   "7",        "x",
                                                   "\xB6\xAF", "\xD7\xF7",
                                                   "\xD2",     "\xD2;",
                                                   "\x81\x41", " ",
                                                   "\t",       "\"",
                                                   "A",        "\x95\x30\x83\x36",
                                                   "\xD2\r",   std::string_view("\0", 1)};

// count pieces of a list, one after the other.
template <std::size_t N>
std::string Pieces(Input& in, const std::string_view (&pieces)[N], int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += in.Pick(pieces);
    }
    return text;
}

// A table file of up to six lines, mostly as the game writes them: fields
// each followed by ";" and CR LF line ends; now and then a line without its
// last ";", with a LF or no line end, or a blank one. Or no bytes at all.
inline std::string TableFile(Input& in) {
    const unsigned shape = in.Byte();
    if (shape % 16 == 15) {
        return {};
    }
    std::string file;
    const unsigned lines = 1 + shape % 6;
    for (unsigned line = 0; line < lines; ++line) {
        const unsigned flags = in.Byte();
        const unsigned fields = flags % 5;
        for (unsigned field = 0; field < fields; ++field) {
            file += Pieces(in, kFilePieces, in.Below(3));
            if (field + 1 < fields || (flags & 0x08) == 0) {
                file += ';';
            }
        }
        const unsigned end = (flags >> 4) % 8;
        file += end < 5 ? "\r\n" : end == 5 ? "\n" : end == 6 ? "" : "\r\n\r\n";
    }
    return file;
}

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

// The fields beyond the columns of each row of a document that has some.
inline std::map<int, std::vector<std::string>> ExtraFields(const table::TableDocument& document) {
    std::map<int, std::vector<std::string>> extra;
    for (int row = 0; row < document.RowCount(); ++row) {
        const table::RowCells cells = document.Rows().Cells(row);
        for (int field = cells.Count(); field < cells.FieldCount(); ++field) {
            extra[row].emplace_back(cells.Cell(field));
        }
    }
    return extra;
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

// A table line's fields: each ends at a ";" that is a character of its own,
// and the text after the last one is a field only when there is some.
inline std::vector<std::string_view> ModelFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size(); at += ModelCharLength(line, at)) {
        if (line[at] == ';') {
            fields.push_back(line.substr(start, at - start));
            start = at + 1;
        }
    }
    if (start < line.size()) {
        fields.push_back(line.substr(start));
    }
    return fields;
}

// A table file's lines without their line ends: each ends at a line feed that
// is a character of its own, a CR right before it going with it; the header
// line is there even in an empty file, and the rest after the last line feed
// is a line when it holds anything.
inline std::vector<std::string_view> ModelLines(std::string_view file) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < file.size(); at += ModelCharLength(file, at)) {
        if (file[at] == '\n') {
            lines.push_back(file.substr(start, at - start));
            start = at + 1;
        }
    }
    if (start < file.size() || lines.empty()) {
        lines.push_back(file.substr(start));
    }
    for (std::string_view& line : lines) {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
    }
    return lines;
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

// A model's edit history as a tree: each step's parent and whether it puts
// rows in or takes them out, and the step the table was last loaded or saved
// at (0: none).
struct ModelHistory {
    std::map<int, std::pair<int, bool>> steps;
    int savedAt = 0;

    // Whether the way through the history from the state last loaded or
    // saved to the state after step now (up from the one to where it meets
    // the other's ancestors, down to the other) passes a step of rows.
    bool RowsDifferFromFile(int now) const {
        const auto up = [this](int step) {
            std::vector<int> way;
            for (; step != 0; step = steps.at(step).first) {
                way.push_back(step);
            }
            return way;
        };
        std::vector<int> fromSaved = up(savedAt);
        std::vector<int> fromNow = up(now);
        while (!fromSaved.empty() && !fromNow.empty() && fromSaved.back() == fromNow.back()) {
            fromSaved.pop_back();
            fromNow.pop_back();
        }
        const auto changesRows = [this](int step) { return steps.at(step).second; };
        return std::any_of(fromSaved.begin(), fromSaved.end(), changesRows) ||
               std::any_of(fromNow.begin(), fromNow.end(), changesRows);
    }
};

}  // namespace fuzz
