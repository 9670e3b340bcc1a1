#include "table/table_writing.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/byte_text.h"

namespace table {
namespace {

// Lines are written in pieces of about this many bytes, each converted to the
// file's encoding in one go.
constexpr std::size_t kPiece = 1 << 20;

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

// Appends a changed or new row as its line: its cells, empty ones past its
// fields, and its fields beyond the cells. False, with the field in cut, at a
// field that would not read back the same.
bool AppendOwnRow(const RowStore& rows, int row, std::string& line, CutCell& cut) {
    const std::string_view text = rows.Text(row);
    const int fields = rows.FieldCount(row);
    const RowCells cells = rows.Cells(row);
    for (int field = 0; field < fields; ++field) {
        if (EndsInCutCharacter(cells.Cell(field))) {
            cut = {row + 1, field + 1};
            return false;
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

// The table's lines gathered and written a piece at a time in the file's
// encoding; the row each line came from is kept so that a character the
// encoding has no place for can be named.
class EncodedLines {
public:
    EncodedLines(const TableDocument& document, FileNumber file)
        : document_(document), file_(file) {}

    std::string& Text() { return text_; }
    // A line of the row (0 for the header) begins at the end of the text.
    void BeginLine(int row) { lines_.emplace_back(row, text_.size()); }
    bool WriteIfFull(CutCell& cut) { return text_.size() < kPiece || Write(cut); }

    bool Write(CutCell& cut) {
        const TableEncoding encoding = document_.Format().encoding;
        if (encoding == TableEncoding::Gbk) {
            WriteText(file_, text_);
        } else if (EncodeTable(text_, encoding, bytes_)) {
            WriteText(file_, bytes_);
        } else {
            cut = Unencodable(encoding);
            return false;
        }
        text_.clear();
        lines_.clear();
        return true;
    }

private:
    CutCell Unencodable(TableEncoding encoding) const {
        for (const auto& [row, begin] : lines_) {
            if (row == 0) {
                continue;
            }
            const RowCells cells = document_.Rows().Cells(row - 1);
            const int fields = document_.Rows().FieldCount(row - 1);
            for (int field = 0; field < fields; ++field) {
                if (!EncodingHolds(encoding, cells.Cell(field))) {
                    return {row, field + 1, true};
                }
            }
        }
        return {lines_.empty() ? 1 : lines_.front().first, 1, true};
    }

    const TableDocument& document_;
    FileNumber file_;
    std::string text_;
    std::string bytes_;
    std::vector<std::pair<int, std::size_t>> lines_;
};

}  // namespace

bool WriteTable(const TableDocument& document, FileNumber file, CutCell& cut) {
    const TableFormat& format = document.Format();
    const RowStore& rows = document.Rows();
    MoveToStart(file);
    // An empty file stays empty: it gave no header line to write back.
    if (format.empty && format.headerWithoutFields && rows.Count() == 0) {
        return FinishWriting(file);
    }
    const std::string_view tableLineEnd =
        format.lineEnd.empty() ? std::string_view("\r\n") : std::string_view(format.lineEnd);
    // A line that ends in a CR, or in the first byte of a two-byte character,
    // reads back the same only before CR LF: the reading takes one CR before
    // the LF as the line end's, and a first byte takes the byte after it.
    const auto lineEndAfter = [&](std::string_view line) {
        return line.ends_with('\r') || EndsInCutCharacter(line) ? std::string_view("\r\n")
                                                                : tableLineEnd;
    };
    const std::string_view bytes = rows.Bytes().View();
    const char* const fileEnd = bytes.data() + bytes.size();
    // The bytes between a line never changed and the line after it in the
    // file, when that line comes next: its line end and the empty lines after
    // it, which are no rows, kept as they were. Null when that is not so. At
    // the file's end a last CR may stand alone.
    const auto gapUntil = [&](const char* from, const char* to) -> std::optional<std::string_view> {
        if (from == nullptr || to < from || to > fileEnd) {
            return std::nullopt;
        }
        const std::string_view gap(from, static_cast<std::size_t>(to - from));
        for (std::size_t at = 0; at < gap.size(); ++at) {
            if (gap[at] == '\n') {
                continue;
            }
            if (gap[at] == '\r' && at + 1 < gap.size() && gap[at + 1] == '\n') {
                ++at;
                continue;
            }
            if (gap[at] == '\r' && at + 1 == gap.size() && to == fileEnd) {
                continue;
            }
            return std::nullopt;
        }
        return gap;
    };
    if (format.encoding != TableEncoding::Gbk &&
        format.byteOrderMark != TableFormat::ByteOrderMark::None) {
        static constexpr std::string_view kMarks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
        WriteText(file, std::string(kMarks[static_cast<int>(format.byteOrderMark)]));
    }
    EncodedLines lines(document, file);
    std::string& text = lines.Text();
    lines.BeginLine(0);
    text.append(format.headerLine);
    // The header line starts the file's bytes, a byte-order mark left out.
    const char* previousEnd = bytes.data() + format.headerLine.size();
    std::string_view previous = format.headerLine;
    for (int row = 0; row < rows.Count(); ++row) {
        const bool own = rows.IsOwn(row);
        const std::string_view line = own ? std::string_view() : rows.Text(row);
        const auto gap = own ? std::nullopt : gapUntil(previousEnd, line.data());
        text.append(gap && gap->find('\n') != std::string_view::npos ? *gap
                                                                     : lineEndAfter(previous));
        if (!lines.WriteIfFull(cut)) {
            return false;
        }
        lines.BeginLine(row + 1);
        if (own) {
            const std::size_t begin = text.size();
            if (!AppendOwnRow(rows, row, text, cut)) {
                return false;
            }
            previousEnd = nullptr;
            previous = std::string_view(text).substr(begin);
        } else {
            text.append(line);
            previousEnd = line.data() + line.size();
            previous = line;
        }
    }
    // The file's own end after its last line, or one as new rows have.
    if (const auto rest = gapUntil(previousEnd, fileEnd)) {
        text.append(*rest);
    } else if (format.finalLineEnd || (format.lineEnd.empty() && rows.Count() > 0)) {
        text.append(lineEndAfter(previous));
    } else if (format.finalCarriageReturn || previous.ends_with('\r')) {
        text.push_back('\r');
    }
    return lines.Write(cut) && FinishWriting(file);
}

}  // namespace table
