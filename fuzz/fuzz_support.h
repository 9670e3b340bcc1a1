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
#include "table/table_encoding.h"
#include "table/table_file.h"
#include "table/table_writing.h"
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

// ---------------------------------------------------------------------------
// The encoding a table is read in, and the bytes a save writes

// ASCII without a zero byte: the same in GBK and UTF-8, and no UTF-16.
inline bool ModelPlain(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(),
                        [](char c) { return c == '\0' || static_cast<unsigned char>(c) >= 0x80; });
}

// Whether a file's first part may still be Unicode: a beginning of a
// byte-order mark, a zero byte, or UTF-8 beyond ASCII as far as it goes.
inline bool ModelMayBeUnicode(std::string_view first) {
    for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (first.size() < mark.size() && mark.starts_with(first)) {
            return true;
        }
    }
    return !ModelPlain(first) &&
           (first.find('\0') != std::string_view::npos || table::MayBeUtf8(first));
}

// The encoding a document ends up reading a file in when it reads its first
// firstBytes bytes at once and the rest later. The rule decides on the whole
// file when the first part may be Unicode (or is not GBK by the rule itself);
// other first parts are GBK, but a plain ASCII one only until a later byte
// other than plain ASCII comes, and then the whole file decides whether it
// is UTF-8. A file whose conversion would not give its bytes back is GBK.
inline table::TableEncoding ModelReadEncoding(std::string_view file,
                                              std::size_t firstBytes = std::string_view::npos) {
    using enum table::TableEncoding;
    const std::string_view first = file.substr(0, std::min(firstBytes, file.size()));
    table::TableEncoding encoding = Gbk;
    if (table::DecideEncoding(first) != Gbk || ModelMayBeUnicode(first)) {
        encoding = table::DecideEncoding(file);
    } else if (ModelPlain(first) && table::DecideEncoding(file) == Utf8) {
        encoding = Utf8;
    }
    std::string text;
    return encoding == Gbk || table::DecodeTable(file, encoding, text) ? encoding : Gbk;
}

// The file's bytes as a document holds them once read in encoding: in the
// program's text, a byte-order mark left out, unless the table is GBK.
inline std::string ModelProgramText(std::string_view file, table::TableEncoding encoding) {
    std::string text;
    if (encoding == table::TableEncoding::Gbk || !table::DecodeTable(file, encoding, text)) {
        return std::string(file);
    }
    return text;
}

// A table file's lines as its reading finds them, each a view of the file's
// bytes without its line end: the header line, and the lines that hold fields,
// which are the rows; and how the lines end.
struct ModelFile {
    std::string_view bytes;
    std::string_view header;
    std::vector<std::string_view> rows;
    // The first line's end: "\r\n", "\n", or none in a file of one line.
    std::string lineEnd;
    // The file ends with a line end; or, without one, with a CR after its
    // last line's bytes.
    bool finalLineEnd = false;
    bool finalCarriageReturn = false;
};

inline ModelFile ReadModelFile(std::string_view file) {
    ModelFile model;
    model.bytes = file;
    const std::vector<std::string_view> lines = ModelLines(file);
    std::size_t lineEnds = 0;
    for (std::size_t at = 0; at < file.size(); at += ModelCharLength(file, at)) {
        lineEnds += file[at] == '\n' ? 1 : 0;
    }
    model.finalLineEnd = lineEnds == lines.size();
    // The last line's bytes, its CR left out, end where the file does.
    const std::string_view last = lines.back();
    model.finalCarriageReturn =
        !model.finalLineEnd && last.data() + last.size() < file.data() + file.size();
    if (lineEnds > 0) {
        const std::string_view first = lines[0];
        model.lineEnd =
            file[static_cast<std::size_t>(first.data() - file.data()) + first.size()] == '\r'
                ? "\r\n"
                : "\n";
    }
    model.header = lines[0];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!ModelFields(lines[i]).empty()) {
            model.rows.push_back(lines[i]);
        }
    }
    return model;
}

// A field whose last character is a lone first byte of a two-byte character:
// the ";" written after it would become its second byte.
inline bool ModelEndsInCutCharacter(std::string_view field) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < field.size(); at += ModelCharLength(field, at)) {
        last = at;
    }
    return !field.empty() && last + 1 == field.size() &&
           static_cast<unsigned char>(field[last]) >= 0x80;
}

// A row as a save finds it: one of the file's rows, never changed (its index
// among them), or a row changed or put in (-1) with its fields, its empty
// cells up to the columns included.
struct ModelSavedRow {
    int fileRow = -1;
    std::vector<std::string> fields;
};

// The first field a save cannot write: its row (1 for the first) and column.
struct ModelCut {
    int row = -1;
    int column = 0;
};

// What a save writes: its bytes, or nothing and the first field of a changed
// or new row that cannot be written.
struct ModelSaved {
    std::string bytes;
    ModelCut cut;
};

// The bytes a save writes, in GBK: the header line as read; each row never
// changed as its line was read, each changed or new one as its fields with a
// ";" after each. A line never changed followed by the row after it in the
// file keeps the bytes between them as they were (its line end and the empty
// lines after it); every other line ends with the file's first line end, or
// CR LF in a file of one line, or CR LF after a line never changed that ends
// in a CR or in a cut character, which reads back the same only before one.
// After the last line, the file's own end when
// that line is the file's last row (or its header, for a file without rows);
// else a line end when the file's last line had one, or when rows now follow
// the single line of a file, else a CR when the file ended in one. Nothing
// for a file that stays empty; nothing either, with the field in cut, when a
// changed or new row has a field that ends in a cut character.
inline ModelSaved ModelSave(const ModelFile& file, const std::vector<ModelSavedRow>& rows,
                            bool staysEmpty) {
    ModelSaved saved;
    if (staysEmpty) {
        return saved;
    }
    std::string& bytes = saved.bytes;
    const std::string_view tableLineEnd =
        file.lineEnd.empty() ? std::string_view("\r\n") : std::string_view(file.lineEnd);
    const auto lineOf = [&file](int fileRow) {
        return fileRow < 0 ? file.header : file.rows[static_cast<std::size_t>(fileRow)];
    };
    const auto offset = [&file](const char* at) {
        return static_cast<std::size_t>(at - file.bytes.data());
    };
    // The file row the line written last was, -1 for the header; kNone after
    // a changed or new row.
    constexpr int kNone = -2;
    int previous = -1;
    // The rule's own line end after the line written last.
    const auto ruleEnd = [&]() -> std::string_view {
        if (previous != kNone) {
            const std::string_view line = lineOf(previous);
            if (line.ends_with('\r') || ModelEndsInCutCharacter(line)) {
                return "\r\n";
            }
        }
        return tableLineEnd;
    };
    bytes.append(file.header);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ModelSavedRow& row = rows[r];
        if (row.fileRow >= 0 && previous != kNone && row.fileRow == previous + 1) {
            const std::string_view before = lineOf(previous);
            const std::size_t from = offset(before.data()) + before.size();
            bytes.append(file.bytes.substr(from, offset(lineOf(row.fileRow).data()) - from));
        } else {
            bytes.append(ruleEnd());
        }
        if (row.fileRow >= 0) {
            bytes.append(lineOf(row.fileRow));
            previous = row.fileRow;
            continue;
        }
        for (std::size_t f = 0; f < row.fields.size(); ++f) {
            if (ModelEndsInCutCharacter(row.fields[f])) {
                saved.cut = {static_cast<int>(r) + 1, static_cast<int>(f) + 1};
                saved.bytes.clear();
                return saved;
            }
            bytes.append(row.fields[f]).push_back(';');
        }
        previous = kNone;
    }
    if (previous != kNone && previous + 1 == static_cast<int>(file.rows.size())) {
        const std::string_view last = lineOf(previous);
        bytes.append(file.bytes.substr(offset(last.data()) + last.size()));
    } else if (file.finalLineEnd || (file.lineEnd.empty() && !rows.empty())) {
        bytes.append(ruleEnd());
    } else if (file.finalCarriageReturn ||
               (previous != kNone && lineOf(previous).ends_with('\r'))) {
        bytes.push_back('\r');
    }
    return saved;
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

// A document holding a table as it was read from bytes, written into a file
// of its own: those bytes again.
inline void CheckWrittenUnchanged(const table::TableDocument& document, std::string_view bytes) {
    WriteFile("unchanged.txt", "");
    const FileNumber file = OpenForUpdate(ProgramFolder() + "\\unchanged.txt");
    Check(file != 0, "the file to write opens");
    table::CutCell cut;
    Check(table::WriteTable(document, file, cut), "a table as read is written");
    CloseFile(file);
    Check(ReadFile("unchanged.txt") == bytes, "a table as read is written back byte for byte");
}

}  // namespace fuzz
