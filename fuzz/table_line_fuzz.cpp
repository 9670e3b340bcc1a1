// The table document's reading of any file, in pieces of the input's sizes:
// it ends, and gives the same header keys, rows, fields and format facts as
// reading in one go and as a plain model of the line rules; its rows searched
// for a text find the model's columns. The same bytes as clipboard text: split
// into rows of cells as spreadsheets write them, the cells written out again
// split into the same rows. And as a row of a table, searched for a text, and
// its cells with the text replaced: the same columns and texts as a plain
// character-by-character model.
#include <algorithm>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "table/cell_search.h"
#include "table/tab_text.h"
#include "table/table_document.h"
#include "table/table_file.h"

namespace {

using fuzz::Check;
using fuzz::ModelCharLength;

void CheckTabText(std::string_view bytes) {
    const std::vector<std::vector<std::string>> rows = table::SplitTabText(bytes);
    std::size_t cells = 0;
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        Check(!row.empty(), "every row has a cell");
        cells += row.size();
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) {
                text += '\t';
            }
            table::AppendTabCell(text, row[c]);
        }
        text += "\r\n";
    }
    Check(cells <= bytes.size() + 1, "no more cells than the text has room for");
    Check(table::SplitTabText(text) == rows, "the cells written out split into the same rows");
}

// Whether the needle's characters are the cell's from character start at on:
// the same lengths, one-byte ones equal but for the case of ASCII letters.
bool ModelMatchesAt(std::string_view cell, std::size_t at, std::string_view needle) {
    const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < needle.size();) {
        const std::size_t length = ModelCharLength(needle, i);
        if (at >= cell.size() || ModelCharLength(cell, at) != length) {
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

// Whether a search finds the needle in the cell: at a character's start. A
// needle holding a ";" byte is no text of one cell.
bool ModelHolds(std::string_view cell, std::string_view needle) {
    if (needle.find(';') != std::string_view::npos) {
        return false;
    }
    for (std::size_t at = 0; at < cell.size(); at += ModelCharLength(cell, at)) {
        if (ModelMatchesAt(cell, at, needle)) {
            return true;
        }
    }
    return false;
}

std::string_view Needle(std::string_view bytes) {
    return bytes.empty() ? bytes
                         : bytes.substr(1, std::min<std::size_t>(bytes[0] & 7, bytes.size() - 1));
}

// The first byte gives the needle's length, the next bytes the needle, the
// rest the row's cells as the table's reading bounds them: ended by each ";"
// that is a character of its own, so that a byte of 0x80 or above keeps the
// ";" after it in its cell. The needle goes in as replacement too.
void CheckSearch(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const std::string_view needle = Needle(bytes);
    const std::string_view rest = bytes.substr(1 + needle.size());
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t at = 0; at < rest.size(); at += ModelCharLength(rest, at)) {
        if (rest[at] == ';') {
            cells.push_back(rest.substr(start, at - start));
            start = at + 1;
        }
    }
    cells.push_back(rest.substr(start));
    table::RowStore rows;
    rows.SetColumns(static_cast<int>(cells.size()));
    rows.AppendRow(cells);
    const std::string replacement = std::string(needle) + "|";
    // The first column from each on whose cell holds the needle.
    std::vector<int> next(cells.size() + 1, -1);
    for (std::size_t c = cells.size(); c-- > 0;) {
        next[c] = ModelHolds(cells[c], needle) ? static_cast<int>(c) : next[c + 1];
    }
    for (int first = 0; first <= static_cast<int>(cells.size()); ++first) {
        const int expected = next[static_cast<std::size_t>(first)];
        std::string_view found;
        Check(table::FindInRow(rows.Cells(0), needle, first, &found) == expected,
              "a row's search finds the model's column");
        Check(expected < 0 || found == cells[static_cast<std::size_t>(expected)],
              "the cell found is that column's");
        found = {};
        Check(table::FindInRow(rows, 0, needle, first, &found) == expected,
              "a search of the store's row finds the model's column");
        Check(expected < 0 || found == cells[static_cast<std::size_t>(expected)],
              "the store's cell found is that column's");
    }
    for (const std::string_view cell : cells) {
        std::string model;
        for (std::size_t at = 0; at < cell.size();) {
            if (ModelMatchesAt(cell, at, needle)) {
                model.append(replacement);
                at += needle.size();
            } else {
                const std::size_t step = ModelCharLength(cell, at);
                model.append(cell.substr(at, step));
                at += step;
            }
        }
        Check(table::ReplaceInCell(cell, needle, replacement) == model,
              "a replacement is the model's");
    }
}

// ---------------------------------------------------------------------------
// Reading a table file

struct ModelTable {
    std::vector<std::string_view> keys;
    int columns = 0;
    std::vector<std::string_view> rows;  // each row's line, without its line end
    table::TableFormat format;
};

// Lines end at a line feed that is a character of its own, a CR before it
// going with it; the header line is there even in an empty file, and the rest
// after the last line feed is a line when it holds anything. Lines without
// fields are no rows. Without header fields the rows make the columns, whose
// keys are empty. The lines are those of the file's bytes in the program's
// text, as the document holds them: read in GBK, the bytes themselves.
ModelTable ReadModel(std::string_view file, table::TableEncoding encoding, std::string_view text) {
    std::vector<std::string_view> lines;
    bool lineEndLast = false;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); at += ModelCharLength(text, at)) {
        lineEndLast = text[at] == '\n';
        if (lineEndLast) {
            lines.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    const bool oneLine = lines.empty();
    if (start < text.size() || lines.empty()) {
        lines.push_back(text.substr(start));
    }
    ModelTable table;
    table.format.encoding = encoding;
    // A file of a byte-order mark alone held bytes all the same.
    table.format.empty = file.empty();
    table.format.lineEnd = oneLine ? "" : lines[0].ends_with('\r') ? "\r\n" : "\n";
    table.format.finalLineEnd = lineEndLast;
    table.format.finalCarriageReturn = !lineEndLast && lines.back().ends_with('\r');
    for (std::string_view& line : lines) {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
    }
    // Read in GBK, a byte-order mark is the header line's; converted, it is
    // the file's, and only the encoding's own counts.
    using Mark = table::TableFormat::ByteOrderMark;
    using enum table::TableEncoding;
    const std::string_view marked = encoding == Gbk ? lines[0] : file;
    const auto markOf = [&](std::string_view bytes, table::TableEncoding own) {
        return marked.starts_with(bytes) && (encoding == Gbk || encoding == own);
    };
    table.format.byteOrderMark = markOf("\xEF\xBB\xBF", Utf8)            ? Mark::Utf8
                                 : markOf("\xFF\xFE", Utf16LittleEndian) ? Mark::Utf16LittleEndian
                                 : markOf("\xFE\xFF", Utf16BigEndian)    ? Mark::Utf16BigEndian
                                                                         : Mark::None;
    table.format.headerLine = lines[0];
    table.keys = fuzz::ModelFields(lines[0]);
    table.format.headerWithoutFields = table.keys.empty();
    std::size_t columns = table.keys.size();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t fields = fuzz::ModelFields(lines[i]).size();
        if (fields == 0) {
            continue;
        }
        if (table.format.headerWithoutFields) {
            columns = std::max(columns, fields);
        }
        table.rows.push_back(lines[i]);
    }
    table.keys.resize(columns);
    table.columns = static_cast<int>(columns);
    return table;
}

bool SameFormat(const table::TableFormat& a, const table::TableFormat& b) {
    return a.empty == b.empty && a.headerWithoutFields == b.headerWithoutFields &&
           a.byteOrderMark == b.byteOrderMark && a.headerLine == b.headerLine &&
           a.lineEnd == b.lineEnd && a.finalLineEnd == b.finalLineEnd &&
           a.finalCarriageReturn == b.finalCarriageReturn && a.encoding == b.encoding;
}

// Counts what the document tells its observer while it reads.
struct Told final : table::DocumentObserver {
    int rows = 0;
    int columns = 0;
    void CellsChanged(table::CellBlock) override { Check(false, "reading changes no cell"); }
    void RowsChanged() override { ++rows; }
    void ColumnsAdded() override { ++columns; }
    void UnsavedChanged() override { Check(false, "reading leaves the table unchanged"); }
};

void CheckAgainstModel(const table::TableDocument& document, const ModelTable& model) {
    Check(document.ReadThrough() && !document.ReadFailed(), "reading ends, without a read error");
    Check(SameFormat(document.Format(), model.format), "the format facts as the model finds them");
    Check(document.ColumnKeys() == std::vector<std::string>(model.keys.begin(), model.keys.end()),
          "the header keys as the model reads them");
    Check(document.ColumnCount() == model.columns, "the columns as the model reads them");
    Check(document.RowCount() == static_cast<int>(model.rows.size()),
          "the rows as the model reads them");
    Check(!document.HasChanges() && !document.CanUndo() && !document.CanRedo(),
          "a table read is unchanged");
    const table::RowStore& rows = document.Rows();
    for (int r = 0; r < document.RowCount(); ++r) {
        const std::string_view line = model.rows[static_cast<std::size_t>(r)];
        const std::vector<std::string_view> fields = fuzz::ModelFields(line);
        Check(rows.Text(r) == line, "a row's bytes are its line's");
        Check(rows.FieldCount(r) == static_cast<int>(fields.size()), "a row's fields");
        const table::RowCells cells = rows.Cells(r);
        Check(
            cells.Count() == model.columns && cells.FieldCount() == static_cast<int>(fields.size()),
            "a row's cells and fields");
        for (std::size_t f = 0; f < fields.size(); ++f) {
            Check(cells.Cell(static_cast<int>(f)) == fields[f], "each field as the model's");
        }
        for (int c = 0; c < model.columns; ++c) {
            const auto field = static_cast<std::size_t>(c);
            Check(document.CellText(r, c) == (field < fields.size() ? fields[field] : ""),
                  "each cell as the model's, empty past the row's fields");
            Check(!document.IsChanged(r, c), "no cell marked");
        }
        Check(document.CellText(r, model.columns).empty() && document.CellText(r, -1).empty(),
              "no cell beside the columns");
    }
    Check(document.CellText(document.RowCount(), 0).empty() && document.CellText(-1, 0).empty(),
          "no cell beside the rows");
}

bool SameRows(const table::TableDocument& a, const table::TableDocument& b) {
    if (a.RowCount() != b.RowCount()) {
        return false;
    }
    for (int r = 0; r < a.RowCount(); ++r) {
        if (a.Rows().Text(r) != b.Rows().Text(r) ||
            a.Rows().FieldCount(r) != b.Rows().FieldCount(r)) {
            return false;
        }
    }
    return true;
}

// The first byte gives the number of piece sizes, one to eight; each of the
// next bytes one size, which may be 0; the rest is the file. The file is
// read in one go, and in pieces of those sizes in turn; each reading written
// back unchanged gives the file's bytes.
void CheckReading(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const std::size_t count = std::min<std::size_t>(1 + (bytes[0] & 7), bytes.size() - 1);
    std::vector<std::size_t> sizes;
    for (std::size_t i = 0; i < count; ++i) {
        sizes.push_back(static_cast<unsigned char>(bytes[1 + i]));
    }
    if (std::all_of(sizes.begin(), sizes.end(), [](std::size_t s) { return s == 0; })) {
        sizes.assign(1, 1);
    }
    const std::string_view file = bytes.substr(1 + count);
    fuzz::WriteFile("t.txt", file);
    const FileNumber number = OpenForUpdate(fuzz::ProgramFolder() + "\\t.txt");
    Check(number != 0, "the file opens");
    // Read in one go the whole file decides the encoding; in pieces its first
    // piece may decide it alone. Either way the document holds the bytes in
    // the program's text, the bytes themselves for GBK.
    const table::TableEncoding wholeEncoding = fuzz::ModelReadEncoding(file);
    const table::TableEncoding piecesEncoding = fuzz::ModelReadEncoding(file, sizes[0]);
    const std::string wholeText = fuzz::ModelProgramText(file, wholeEncoding);
    const std::string piecesText = fuzz::ModelProgramText(file, piecesEncoding);
    const ModelTable wholeModel = ReadModel(file, wholeEncoding, wholeText);
    const ModelTable model = ReadModel(file, piecesEncoding, piecesText);
    const bool alike = wholeEncoding == piecesEncoding;

    table::TableDocument whole;
    whole.StartReading(number, file.size() + 1);
    whole.ReadToEnd();
    CheckAgainstModel(whole, wholeModel);

    table::TableDocument pieces;
    Told told;
    pieces.SetObserver(&told);
    pieces.StartReading(number, sizes[0]);
    // Each turn of the sizes reads a byte at least.
    const std::size_t mostReads = sizes.size() * (file.size() + 2);
    int rowsBefore = pieces.RowCount();
    int columnsBefore = pieces.ColumnCount();
    for (std::size_t read = 1; !pieces.ReadThrough(); ++read) {
        Check(read <= mostReads, "reading in pieces ends");
        const int rowsTold = told.rows;
        const int columnsTold = told.columns;
        const bool more = pieces.ReadMore(sizes[read % sizes.size()]);
        Check(more == !pieces.ReadThrough(), "ReadMore says whether some is left");
        Check(pieces.RowCount() >= rowsBefore && pieces.ColumnCount() >= columnsBefore,
              "reading only adds rows and columns");
        Check(told.rows - rowsTold == (pieces.RowCount() > rowsBefore ? 1 : 0),
              "rows read are told, once");
        Check(told.columns - columnsTold == (pieces.ColumnCount() > columnsBefore ? 1 : 0),
              "columns read are told, once");
        rowsBefore = pieces.RowCount();
        columnsBefore = pieces.ColumnCount();
        Check(!alike || pieces.RowCount() <= whole.RowCount(), "no more rows than in one go");
    }
    Check(!pieces.ReadMore(1), "nothing is left to read once read through");
    CheckAgainstModel(pieces, model);
    Check(!alike || SameRows(pieces, whole), "the same rows in pieces as in one go");
    // Each row read searched from its first column on, then on from each
    // column found: the columns the model finds.
    const std::string_view needle = Needle(bytes);
    for (int r = 0; r < pieces.RowCount(); ++r) {
        const std::vector<std::string_view> fields =
            fuzz::ModelFields(model.rows[static_cast<std::size_t>(r)]);
        for (int first = 0;;) {
            int expected = -1;
            for (int c = first; c < model.columns && expected < 0; ++c) {
                const auto field = static_cast<std::size_t>(c);
                expected = field < fields.size() && ModelHolds(fields[field], needle) ? c : -1;
            }
            std::string_view found;
            const int column = table::FindInRow(pieces.Rows(), r, needle, first, &found);
            Check(column == expected, "a search of a row read finds the model's column");
            if (column < 0) {
                break;
            }
            Check(found == fields[static_cast<std::size_t>(column)],
                  "the cell found in a row read is that column's");
            first = column + 1;
        }
    }
    CloseFile(number);
    // Whatever the encoding, a table read and written unchanged is its bytes.
    fuzz::CheckWrittenUnchanged(whole, file);
    fuzz::CheckWrittenUnchanged(pieces, file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckTabText(bytes);
    CheckSearch(bytes);
    CheckReading(bytes);
    return 0;
}
