#include "table/table_writing.h"

#include <string>
#include <string_view>

#include "text/byte_text.h"

namespace table {
namespace {

constexpr const char* kLineEnd = "\r\n";

// Whether a field's last character is the first byte of a two-byte character
// standing alone: followed by ";" it would take the ";" as its second byte and
// read back as a different field.
bool EndsInCutCharacter(std::string_view field) {
    if (field.empty() || static_cast<unsigned char>(field.back()) < 0x80) {
        return false;
    }
    std::size_t last = 0;
    for (std::size_t pos = 0; pos < field.size(); pos += CharLength(field, pos)) {
        last = pos;
    }
    return last == field.size() - 1;
}

// Appends a row as its line: its cells, empty ones past its fields, and its
// fields beyond the cells. False, with the field in cut, at a field that would
// not read back the same.
bool AppendRow(const RowStore& rows, int row, std::string& line, CutCell& cut) {
    const std::string_view text = rows.Text(row);
    const int fields = rows.FieldCount(row);
    // A field inside the bytes as read ends right before a ";" that starts a
    // character, so only a last byte of 0x80 or above, or a changed row, can
    // hold a field that would not read back the same: those are split.
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) {
        const RowCells cells = rows.Cells(row);
        for (int field = 0; field < fields; ++field) {
            if (EndsInCutCharacter(cells.Cell(field))) {
                cut = {row + 1, field + 1};
                return false;
            }
        }
    } else if (rows.IsOwn(row)) {
        const RowCells cells = rows.Cells(row);
        for (int field = 0; field < fields; ++field) {
            const std::string_view cell = cells.Cell(field);
            if (!cell.empty() && static_cast<unsigned char>(cell.back()) >= 0x80 &&
                EndsInCutCharacter(cell)) {
                cut = {row + 1, field + 1};
                return false;
            }
        }
    }
    line.append(text);
    // The last field of a line as read may have no ";" after it.
    if (fields > 0 && !(text.ends_with(';') && StartsCharacter(text, text.size() - 1))) {
        line.push_back(';');
    }
    for (int cell = fields; cell < rows.Columns(); ++cell) {
        line.push_back(';');
    }
    return true;
}

}  // namespace

bool WriteTable(const TableDocument& document, FileNumber file, CutCell& cut) {
    const TableFormat& format = document.Format();
    const RowStore& rows = document.Rows();
    MoveToStart(file);
    // An empty file stays empty: it gave no header line to write back.
    if (format.empty && format.headerWithoutFields && rows.Count() == 0) {
        return FinishWriting(file);
    }
    std::string line;
    if (!format.headerWithoutFields) {
        int column = 1;
        for (const std::string& key : document.ColumnKeys()) {
            if (EndsInCutCharacter(key)) {
                cut = {0, column};
                return false;
            }
            line.append(key).push_back(';');
            ++column;
        }
    }
    line += kLineEnd;
    WriteText(file, line);
    for (int row = 0; row < rows.Count(); ++row) {
        line.clear();
        if (!AppendRow(rows, row, line, cut)) {
            return false;
        }
        line += kLineEnd;
        WriteText(file, line);
    }
    return FinishWriting(file);
}

}  // namespace table
