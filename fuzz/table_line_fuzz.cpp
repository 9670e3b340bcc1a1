// ReadLine and SplitFields on any file: reading ends, no line holds a line
// feed that starts a character, and a line's fields give the line back. The
// same bytes as clipboard text: split into rows of cells as spreadsheets
// write them, the cells written out again split into the same rows. And as a
// grid row searched for a text, and its cells with the text replaced: the
// same columns and texts as a plain character-by-character model.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "table_editor/cell_search.h"
#include "table_editor/tab_text.h"
#include "table_editor/table_file.h"
#include "toolkit/grid_rows.h"

namespace {

void CheckTabText(std::string_view bytes) {
    const std::vector<std::vector<std::string>> rows = SplitTabText(bytes);
    std::size_t cells = 0;
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        fuzz::Check(!row.empty(), "every row has a cell");
        cells += row.size();
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                text += '\t';
            }
            AppendTabCell(text, row[c]);
        }
        text += "\r\n";
    }
    fuzz::Check(cells <= bytes.size() + 1, "no more cells than the text has room for");
    fuzz::Check(SplitTabText(text) == rows, "the cells written out split into the same rows");
}

// Whether the needle's characters are the cell's from character start at on:
// the same lengths, one-byte ones equal but for the case of ASCII letters.
bool ModelMatchesAt(std::string_view cell, std::size_t at, std::string_view needle) {
    const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < needle.size();) {
        const std::size_t length = fuzz::ModelCharLength(needle, i);
        if (at >= cell.size() || fuzz::ModelCharLength(cell, at) != length) {
            return false;
        }
        for (std::size_t b = 0; b < length; ++b) {
            if (length == 1 ? folded(cell[at]) != folded(needle[i])
                            : cell[at + b] != needle[i + b]) {
                return false;
            }
        }
        i += length;
        at += length;
    }
    return !needle.empty();
}

// The first byte gives the needle's length, the next bytes the needle, the
// rest the row's cells as the table's reading bounds them: ended by each ";"
// that is a character of its own, so that a byte of 0x80 or above keeps the
// ";" after it in its cell. The needle goes in as replacement too.
void CheckSearch(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const std::size_t length = std::min<std::size_t>(bytes[0] & 7, bytes.size() - 1);
    const std::string_view needle = bytes.substr(1, length);
    const std::string_view rest = bytes.substr(1 + length);
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t at = 0; at < rest.size(); at += fuzz::ModelCharLength(rest, at)) {
        if (rest[at] == ';') {
            cells.push_back(rest.substr(start, at - start));
            start = at + 1;
        }
    }
    cells.push_back(rest.substr(start));
    tk::GridRows row;
    row.Append(cells);
    const std::string replacement = std::string(needle) + "|";
    for (int first = 0; first <= static_cast<int>(cells.size()); ++first) {
        int expected = -1;
        for (std::size_t c = static_cast<std::size_t>(first); c < cells.size() && expected < 0;
             ++c) {
            for (std::size_t at = 0; at < cells[c].size();
                 at += fuzz::ModelCharLength(cells[c], at)) {
                if (ModelMatchesAt(cells[c], at, needle)) {
                    expected = static_cast<int>(c);
                    break;
                }
            }
        }
        if (needle.find(';') != std::string_view::npos) {
            expected = -1;
        }
        std::string_view found;
        fuzz::Check(FindInRow(row.Row(0), needle, first, &found) == expected,
                    "a row's search finds the model's column");
        fuzz::Check(expected < 0 || found == cells[static_cast<std::size_t>(expected)],
                    "the cell found is that column's");
    }
    for (const std::string_view cell : cells) {
        std::string model;
        for (std::size_t at = 0; at < cell.size();) {
            if (ModelMatchesAt(cell, at, needle)) {
                model.append(replacement);
                at += needle.size();
            } else {
                const std::size_t step = fuzz::ModelCharLength(cell, at);
                model.append(cell.substr(at, step));
                at += step;
            }
        }
        fuzz::Check(ReplaceInCell(cell, needle, replacement) == model,
                    "a replacement is the model's");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckTabText(bytes);
    CheckSearch(bytes);
    fuzz::WriteFile("t.txt", bytes);
    const FileNumber file = OpenForUpdate(fuzz::ProgramFolder() + "\\t.txt");
    fuzz::Check(file != 0, "the file opens");
    std::size_t lines = 0;
    std::size_t read = 0;
    std::string line;
    std::vector<std::string_view> fields;
    while (!AtEnd(file)) {
        fuzz::Check(++lines <= size + 1, "reading ends");
        ReadLine(file, line);
        read += line.size();
        for (std::size_t pos = 0; pos < line.size(); pos += fuzz::ModelCharLength(line, pos)) {
            fuzz::Check(line[pos] != '\n', "a line feed that starts a character ends the line");
        }
        SplitFields(line, fields);
        std::string joined;
        for (const std::string_view field : fields) {
            joined.append(field).push_back(';');
        }
        // The text after the last ";" is a field only when it is not empty.
        const bool endsWithSeparator = joined.size() > line.size();
        if (endsWithSeparator) {
            joined.pop_back();
        }
        fuzz::Check(joined == line || joined + ";" == line, "the fields give the line back");
        fuzz::Check(SplitFields(line).size() == fields.size(), "both splits agree");
    }
    fuzz::Check(read <= size, "no byte is read twice");
    fuzz::Check(!ReadFailed(file), "no read error");
    CloseFile(file);
    return 0;
}
