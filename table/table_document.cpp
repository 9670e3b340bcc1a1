#include "table/table_document.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "text/byte_text.h"

namespace table {
namespace {

// The bytes a read asks the system for at most at once.
constexpr std::size_t kReadPiece = 1 << 20;

// Calls found(position) for each ";" and line feed of text from from on that
// starts a character, text being read character by character from its start:
// the byte right after a byte below 0x80 always does, one after bytes of 0x80
// and above when those are even in number. Separators alone in a word of
// eight bytes, each right after a byte below 0x80 as most are, go to
// separators(count, last position) together.
template <typename Found, typename Separators>
void ForEachLineMark(std::string_view text, std::size_t from, Found found, Separators separators) {
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    constexpr std::uint64_t kSemicolons = 0x0101010101010101ULL * ';';
    constexpr std::uint64_t kLineFeeds = 0x0101010101010101ULL * '\n';
    std::size_t at = from;
    std::uint64_t highBefore = at > 0 ? static_cast<unsigned char>(text[at - 1]) & 0x80 : 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        const std::uint64_t high = word & kHighs;
        const std::uint64_t afterHigh = (high << 8) | highBefore;
        highBefore = high >> 56;
        const std::uint64_t semicolons = EqualBytes(word, kSemicolons);
        const std::uint64_t lineFeeds = EqualBytes(word, kLineFeeds);
        if ((semicolons | lineFeeds) == 0) {
            continue;
        }
        if (lineFeeds == 0 && (semicolons & afterHigh) == 0) {
            const auto last = static_cast<std::size_t>((63 - std::countl_zero(semicolons)) / 8);
            // One high bit in each byte found: their count gathered in the top byte.
            const auto count = static_cast<int>(((semicolons >> 7) * 0x0101010101010101ULL) >> 56);
            separators(count, at + last);
            continue;
        }
        for (std::uint64_t marks = semicolons | lineFeeds; marks != 0; marks &= marks - 1) {
            const std::uint64_t bit = marks & -marks;
            const std::size_t position = at + static_cast<std::size_t>(std::countr_zero(bit) / 8);
            if ((afterHigh & bit) == 0 || StartsCharacter(text, position)) {
                found(position);
            }
        }
    }
    for (; at < text.size(); ++at) {
        if ((text[at] == ';' || text[at] == '\n') && StartsCharacter(text, at)) {
            found(at);
        }
    }
}

std::uint64_t Key(Cell cell) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.row)) << 32 |
           static_cast<std::uint32_t>(cell.column);
}

// ASCII without a zero byte: the same in GBK and UTF-8, and no UTF-16.
bool IsPlain(std::string_view bytes) {
    for (const char c : bytes) {
        if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Whether the first part of a file, not the whole, may be Unicode: it may
// still begin with a byte-order mark, holds a zero byte as UTF-16 does, or is
// UTF-8 beyond ASCII as far as it goes. A plain first part is read as GBK
// until a later byte says otherwise.
bool MayBeUnicode(std::string_view first) {
    for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        if (first.size() < mark.size() && mark.starts_with(first)) {
            return true;
        }
    }
    return !IsPlain(first) && (first.find('\0') != std::string_view::npos || MayBeUtf8(first));
}

TableFormat::ByteOrderMark MarkOf(std::string_view line) {
    using enum TableFormat::ByteOrderMark;
    if (line.starts_with("\xEF\xBB\xBF")) {
        return Utf8;
    }
    if (line.starts_with("\xFF\xFE")) {
        return Utf16LittleEndian;
    }
    if (line.starts_with("\xFE\xFF")) {
        return Utf16BigEndian;
    }
    return None;
}

}  // namespace

void TableDocument::Clear() {
    rows_.Clear();
    rows_.SetColumns(0);
    keys_.clear();
    format_ = {};
    history_.Clear();
    kinds_.Clear();
    reading_ = {};
}

void TableDocument::StartReading(platform::FileNumber file, std::size_t bytes,
                                 std::optional<TableEncoding> encoding) {
    Clear();
    if (file == 0) {
        // No file: no header fields and no rows, nothing to read.
        format_.headerWithoutFields = true;
        return;
    }
    reading_.file = file;
    platform::SeekTo(file, 0);
    // One block for the whole file: nothing moves as it is read.
    const std::int64_t size = platform::SizeOfFile(file);
    if (!rows_.Bytes().Reserve(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)) + 1)) {
        reading_.failed = true;
        StopReading();
        return;
    }
    const bool atEnd = TakeEncoding(encoding, ReadPieces(bytes));
    TakeRead(atEnd, 0, 0);
}

bool TableDocument::ReadMore(std::size_t bytes) {
    if (reading_.file == 0) {
        return false;
    }
    const int rowsBefore = RowCount();
    const int columnsBefore = ColumnCount();
    bool atEnd = ReadPieces(bytes);
    if (reading_.plainSoFar) {
        TakeLateEncoding(atEnd);
    }
    TakeRead(atEnd, rowsBefore, columnsBefore);
    return !atEnd && !reading_.failed;
}

bool TableDocument::ReadPieces(std::size_t bytes) {
    FileBytes& buffer = rows_.Bytes();
    bool atEnd = false;
    for (std::size_t read = 0; read < bytes && !atEnd && !reading_.failed;) {
        // A file grown since its size was asked makes the block grow.
        if (buffer.Room() == 0 && !buffer.Reserve(buffer.Size() * 2 + kReadPiece)) {
            reading_.failed = true;
            break;
        }
        const std::size_t piece = std::min({kReadPiece, bytes - read, buffer.Room()});
        const long got = platform::ReadBytes(reading_.file, buffer.End(), static_cast<long>(piece));
        buffer.Grow(static_cast<std::size_t>(std::max(got, 0L)));
        reading_.failed = got < 0;
        atEnd = got <= 0;
        read += piece;
    }
    return atEnd;
}

bool TableDocument::TakeEncoding(std::optional<TableEncoding> chosen, bool atEnd) {
    using enum TableEncoding;
    FileBytes& buffer = rows_.Bytes();
    const auto readRest = [&] {
        while (!atEnd && !reading_.failed) {
            atEnd = ReadPieces(std::size_t{1} << 24);
        }
        return !reading_.failed;
    };
    // Only a first part that could still be Unicode needs the rest to decide:
    // GBK's Chinese is no valid UTF-8 a few bytes in.
    TableEncoding encoding = Gbk;
    if (chosen) {
        encoding = *chosen;
    } else if (const std::string_view first = buffer.View();
               DecideEncoding(first) != Gbk || (!atEnd && MayBeUnicode(first))) {
        encoding = readRest() ? DecideEncoding(buffer.View()) : Gbk;
    }
    if (encoding != Gbk && readRest()) {
        const std::string_view bytes = buffer.View();
        const bool marked = ByteOrderMarkLength(bytes, encoding) > 0;
        if (std::string text; DecodeTable(bytes, encoding, text) && buffer.ReplaceFrom(0, text)) {
            format_.encoding = encoding;
            using Mark = TableFormat::ByteOrderMark;
            format_.byteOrderMark = !marked                         ? Mark::None
                                    : encoding == Utf8              ? Mark::Utf8
                                    : encoding == Utf16LittleEndian ? Mark::Utf16LittleEndian
                                                                    : Mark::Utf16BigEndian;
            return atEnd;
        }
    }
    format_.byteOrderMark = MarkOf(buffer.View());
    if (!chosen && !atEnd && IsPlain(buffer.View())) {
        reading_.plainSoFar = true;
        reading_.plainChecked = buffer.Size();
    }
    return atEnd;
}

void TableDocument::TakeLateEncoding(bool& atEnd) {
    FileBytes& buffer = rows_.Bytes();
    const std::string_view fresh = buffer.View().substr(reading_.plainChecked);
    reading_.plainChecked = buffer.Size();
    if (IsPlain(fresh)) {
        return;
    }
    reading_.plainSoFar = false;
    while (!atEnd && !reading_.failed) {
        atEnd = ReadPieces(std::size_t{1} << 24);
    }
    if (reading_.failed || DecideEncoding(buffer.View()) != TableEncoding::Utf8) {
        return;
    }
    // Every line taken so far is ASCII, the same in both encodings.
    const std::string_view rest = buffer.View().substr(reading_.lineStart);
    if (std::string text; DecodeTable(rest, TableEncoding::Utf8, text) &&
                          buffer.ReplaceFrom(reading_.lineStart, text)) {
        format_.encoding = TableEncoding::Utf8;
        reading_.scanned = reading_.separators = 0;
        reading_.fieldStart = reading_.lineStart;
    }
}

void TableDocument::TakeRead(bool atEnd, int rowsBefore, int columnsBefore) {
    FileBytes& buffer = rows_.Bytes();
    // The line a read error cut short is given up with the rest of the file.
    TakeLines(atEnd && !reading_.failed);
    // The kinds come from the cells as the file holds them: the rows read
    // now are taken before anything can change them.
    if (kindsWanted_) {
        kinds_.Take(rows_, rowsBefore, RowCount());
    }
    // The rows read so far tell how many the whole file holds.
    if (rowsBefore == 0 && RowCount() > 0 && !atEnd) {
        const std::size_t read = buffer.Size();
        const std::size_t whole = read + buffer.Room();
        rows_.Reserve(static_cast<std::size_t>(RowCount()) * (whole / read + 1));
    }
    if (atEnd || reading_.failed) {
        StopReading();
    }
    if (observer_ != nullptr) {
        if (ColumnCount() != columnsBefore) {
            observer_->ColumnsAdded();
        }
        if (RowCount() != rowsBefore) {
            observer_->RowsRead();
        }
    }
}

void TableDocument::ReadToEnd() {
    while (ReadMore(std::size_t{1} << 24)) {
    }
}

void TableDocument::StopReading() {
    reading_.file = 0;
    if (kindsWanted_ && !kinds_.Decided()) {
        kinds_.Decide();
    }
}

std::vector<Cell> TableDocument::UnfitCells(std::size_t limit) const {
    std::vector<Cell> unfit;
    if (!kinds_.Decided()) {
        return unfit;
    }
    for (int row = 0; row < RowCount() && unfit.size() < limit; ++row) {
        if (!rows_.IsOwn(row)) {
            continue;
        }
        for (int column = 1; column < ColumnCount() && unfit.size() < limit; ++column) {
            if (!Fits(row, column)) {
                unfit.push_back({row, column});
            }
        }
    }
    return unfit;
}

void TableDocument::TakeLines(bool atEnd) {
    const std::string_view buffer = rows_.Bytes().View();
    // One pass over the bytes finds both the line ends and the separators
    // that start a character, eight bytes a step.
    ForEachLineMark(
        buffer, reading_.lineStart + reading_.scanned,
        [&](std::size_t at) {
            if (buffer[at] == ';') {
                ++reading_.separators;
                reading_.fieldStart = at + 1;
                return;
            }
            TakeLine(reading_.lineStart, at, true);
            reading_.lineStart = at + 1;
            reading_.fieldStart = at + 1;
            reading_.separators = 0;
        },
        [&](int count, std::size_t last) {
            reading_.separators += static_cast<std::uint32_t>(count);
            reading_.fieldStart = last + 1;
        });
    reading_.scanned = buffer.size() - reading_.lineStart;
    if (atEnd && (reading_.lineStart < buffer.size() || !reading_.headerRead)) {
        // The rest of the file is the last line.
        TakeLine(reading_.lineStart, buffer.size(), false);
        reading_.lineStart = reading_.fieldStart = buffer.size();
        reading_.scanned = reading_.separators = 0;
    }
}

void TableDocument::TakeLine(std::size_t begin, std::size_t end, bool lineEndFollows) {
    const std::string_view buffer = rows_.Bytes().View();
    // A CR just before the line end belongs to the line end.
    const bool carriageReturn = end > begin && buffer[end - 1] == '\r';
    if (carriageReturn) {
        --end;
    }
    const std::string_view line(buffer.data() + begin, end - begin);
    format_.finalLineEnd = lineEndFollows;
    format_.finalCarriageReturn = !lineEndFollows && carriageReturn;
    if (!reading_.headerRead) {
        reading_.headerRead = true;
        // A file of a byte-order mark alone held bytes all the same.
        format_.empty = buffer.empty() && format_.encoding == TableEncoding::Gbk;
        format_.lineEnd = !lineEndFollows ? "" : carriageReturn ? "\r\n" : "\n";
        format_.headerLine = line;
        std::size_t start = 0;
        ForEachCharacter(line, ';', 0, [&](std::size_t separator) {
            keys_.emplace_back(line.substr(start, separator - start));
            start = separator + 1;
            return true;
        });
        if (start < line.size()) {
            keys_.emplace_back(line.substr(start));
        }
        format_.headerWithoutFields = keys_.empty();
        rows_.SetColumns(static_cast<int>(keys_.size()));
        return;
    }
    // A field after the last separator counts when it holds a byte.
    const std::uint32_t fields = reading_.separators + (reading_.fieldStart < end ? 1 : 0);
    if (fields == 0) {
        return;
    }
    // Without header fields the rows make the columns, so that none is lost.
    if (format_.headerWithoutFields && static_cast<int>(fields) > rows_.Columns()) {
        rows_.SetColumns(static_cast<int>(fields));
        keys_.resize(fields);
    }
    rows_.AppendFileRow(begin, static_cast<std::uint32_t>(line.size()), fields);
}

void TableDocument::EditCells(std::span<const NewText> texts) {
    // A cell named twice gets the later text: one edit, whose text before is
    // the cell's text before the step. Cells given in order, as a block's
    // are, cannot be named twice.
    const bool inOrder =
        std::adjacent_find(texts.begin(), texts.end(), [](const NewText& a, const NewText& b) {
            return Key(a.cell) >= Key(b.cell);
        }) == texts.end();
    std::unordered_map<std::uint64_t, std::size_t> last;
    for (std::size_t i = 0; !inOrder && i < texts.size(); ++i) {
        last[Key(texts[i].cell)] = i;
    }
    std::vector<CellEdit> edits;
    edits.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const NewText& text = texts[i];
        if (!inOrder && last.size() < texts.size() && last[Key(text.cell)] != i) {
            continue;
        }
        const Cell cell = text.cell;
        if (cell.row < 0 || cell.row >= RowCount() || cell.column < 0 ||
            cell.column >= ColumnCount()) {
            continue;
        }
        const std::string_view before = CellText(cell.row, cell.column);
        if (before == text.text) {
            continue;
        }
        CellEdit& edit = edits.emplace_back();
        edit.cell = cell;
        edit.before = before;
        edit.after = text.text;
    }
    EditKnownCells(std::move(edits));
}

void TableDocument::EditKnownCells(std::vector<CellEdit> edits) {
    if (edits.empty()) {
        return;
    }
    ApplyCells(edits, false);
    history_.Add({std::move(edits), {}, {}});
    TellUnsaved();
}

void TableDocument::EditRows(RowChange rows) {
    rows.first = std::clamp(rows.first, 0, RowCount());
    if (!rows.puts) {
        rows.count = std::min(rows.count, RowCount() - rows.first);
    }
    if (rows.count <= 0) {
        return;
    }
    ApplyRows(rows, false);
    history_.Add({{}, std::move(rows), {}});
    TellUnsaved();
}

void TableDocument::EditInParts(std::vector<EditStep> parts) {
    std::erase_if(parts, [](const EditStep& part) {
        return part.cells.empty() && part.rows.count <= 0 && part.parts.empty();
    });
    if (parts.empty()) {
        return;
    }
    EditStep step;
    step.parts = std::move(parts);
    ReplayPart(step, false);
    history_.Add(std::move(step));
    TellUnsaved();
}

CellBlock TableDocument::ApplyCells(const std::vector<CellEdit>& edits, bool toBefore) {
    CellBlock block{edits.front().cell, edits.front().cell};
    for (const CellEdit& edit : edits) {
        const auto [row, column] = edit.cell;
        const std::string& text = toBefore ? edit.before : edit.after;
        const std::string& now = toBefore ? edit.after : edit.before;
        // Marked while it differs from the text it had at the last load or
        // save; unmarked again once it is back to that.
        const std::string* saved = rows_.SavedText(row, column);
        if (text == (saved != nullptr ? *saved : now)) {
            rows_.SetSavedText(row, column, nullptr);
        } else if (saved == nullptr) {
            rows_.SetSavedText(row, column, &now);
        }
        rows_.Set(row, column, text);
        block.first = {std::min(block.first.row, row), std::min(block.first.column, column)};
        block.last = {std::max(block.last.row, row), std::max(block.last.column, column)};
    }
    if (observer_ != nullptr) {
        observer_->CellsChanged(block);
    }
    return block;
}

StepPlace TableDocument::ApplyRows(RowChange& rows, bool undo) {
    const bool putIn = rows.puts != undo;
    if (putIn) {
        rows_.Put(rows.first, rows.rows);
    } else {
        rows.rows = rows_.Take(rows.first, rows.count);
    }
    if (observer_ != nullptr) {
        observer_->RowsMoved(rows.first, rows.count, putIn);
    }
    return {true, putIn, rows.first, rows.count, {}};
}

void TableDocument::TellUnsaved() {
    if (observer_ != nullptr) {
        observer_->UnsavedChanged();
    }
}

StepPlace TableDocument::ReplayPart(EditStep& step, bool undo) {
    StepPlace place;
    if (!step.parts.empty()) {
        // Undone from the last part back, each finds the table as it left it.
        if (undo) {
            for (auto part = step.parts.rbegin(); part != step.parts.rend(); ++part) {
                place = ReplayPart(*part, true);
            }
        } else {
            for (EditStep& part : step.parts) {
                place = ReplayPart(part, false);
            }
        }
    } else if (step.rows.count > 0) {
        place = ApplyRows(step.rows, undo);
    } else if (!step.cells.empty()) {
        place.cells = ApplyCells(step.cells, undo);
    }
    return place;
}

StepPlace TableDocument::Replay(EditStep& step, bool undo) {
    const StepPlace place = ReplayPart(step, undo);
    TellUnsaved();
    return place;
}

std::optional<StepPlace> TableDocument::Undo() {
    EditStep* step = history_.Undo();
    if (step == nullptr) {
        return std::nullopt;
    }
    return Replay(*step, true);
}

std::optional<StepPlace> TableDocument::Redo() {
    EditStep* step = history_.Redo();
    if (step == nullptr) {
        return std::nullopt;
    }
    return Replay(*step, false);
}

namespace {

void ForgetSavedTextsOfRows(EditStep& step) {
    RowStore::ForgetSavedTexts(step.rows.rows);
    for (EditStep& part : step.parts) {
        ForgetSavedTextsOfRows(part);
    }
}

}  // namespace

bool TableDocument::HasChanges() const {
    return rows_.ChangedCellCount() > 0 || history_.RowsDifferFromFile();
}

void TableDocument::MarkSaved() {
    const bool marked = rows_.ChangedCellCount() > 0;
    rows_.ForgetSavedTexts();
    // Rows out of the table now differ from the file as a whole, not by cell.
    for (auto* steps : {&history_.UndoSteps(), &history_.RedoSteps()}) {
        for (EditStep& step : *steps) {
            ForgetSavedTextsOfRows(step);
        }
    }
    history_.MarkSaved();
    if (observer_ != nullptr) {
        if (marked && RowCount() > 0 && ColumnCount() > 0) {
            observer_->CellsChanged({{0, 0}, {RowCount() - 1, ColumnCount() - 1}});
        }
        observer_->UnsavedChanged();
    }
}

}  // namespace table
