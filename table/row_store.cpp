/*
 * Keeps the table's rows as spans of one shared buffer of file bytes until a row is changed; then
 * the row gets its own text, its field ends and the saved texts of its changed cells. A file row
 * is split only when read, into a one-row cache known by the Row's address, which every call that
 * adds, removes or moves rows resets. changedCells_ follows every mark put or taken away,
 * including marks carried out by Take and back in by Put. Snapshots share the byte buffer, and
 * Clear replaces the buffer rather than emptying it.
 */
#include "table/row_store.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

#include "text/byte_text.h"

namespace table {

std::size_t RowCells::Begin(int field) const {
    // With no fields every bound is 0, and field 0 begins at 0; a later field begins one past the
    // end before it. For text "7;x" with ends {1,3}, field 1 runs from 2 to 3.
    if (field <= 0 || fields_ == 0) {
        return 0;
    }
    if (field >= fields_) {
        return text_.size();
    }
    return ends_[field - 1] + 1;
}

std::size_t RowCells::End(int field) const {
    if (field < 0) {
        return 0;
    }
    return field < fields_ ? ends_[field] : text_.size();
}

// Only fields the row has are read; a cell past them is the empty text, though Begin and End place
// it at the end of the text.
std::string_view RowCells::Cell(int field) const {
    if (field < 0 || field >= fields_) {
        return {};
    }
    const std::size_t begin = Begin(field);
    return text_.substr(begin, End(field) - begin);
}

void* AllocateLargeBlock(std::size_t bytes) {
    return platform::AllocateFileMemory(bytes);
}

void FreeLargeBlock(void* memory, std::size_t bytes) {
    platform::FreeFileMemory(static_cast<char*>(memory), bytes);
}

FileBytes::~FileBytes() {
    platform::FreeFileMemory(data_, capacity_);
}

// Growing copies the held bytes into a new block and frees the old one, so earlier pointers from
// Data() or End() are stale. On failure the old block stays as it was.
bool FileBytes::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
        return true;
    }
    char* block = platform::AllocateFileMemory(capacity);
    if (block == nullptr) {
        return false;
    }
    if (size_ > 0) {
        std::memcpy(block, data_, size_);
    }
    platform::FreeFileMemory(data_, capacity_);
    data_ = block;
    capacity_ = capacity;
    return true;
}

bool FileBytes::ReplaceFrom(std::size_t offset, std::string_view bytes) {
    // An offset past the held bytes keeps them all and appends. The cut to offset is made before
    // the reserve, which asks for one byte more than the new bytes need.
    size_ = std::min(size_, offset);
    if (!Reserve(size_ + bytes.size() + 1)) {
        return false;
    }
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    return true;
}

RowStore::RowStore() : bytes_(std::make_shared<FileBytes>()) {}
RowStore::~RowStore() = default;
RowStore::RowStore(RowStore&&) noexcept = default;
RowStore& RowStore::operator=(RowStore&&) noexcept = default;

void RowStore::SetColumns(int columns) {
    columns_ = columns;
}

void RowStore::AppendFileRow(std::uint64_t begin, std::uint32_t length, std::uint32_t fields) {
    // push_back may move every Row, and the split cache knows its row only by address, so a row
    // later at that address would read stale ends.
    splitRow_ = nullptr;
    rows_.push_back({begin, length, fields, nullptr});
}

void RowStore::AppendRow(const std::vector<std::string_view>& fields) {
    splitRow_ = nullptr;
    Row row;
    row.own = std::make_unique<OwnRow>();
    for (const std::string_view field : fields) {
        row.own->text.append(field);
        row.own->ends.push_back(static_cast<std::uint32_t>(row.own->text.size()));
        row.own->text.push_back(';');
    }
    rows_.push_back(std::move(row));
}

const RowStore::Row* RowStore::RowAt(int row) const {
    return row >= 0 && row < Count() ? &rows_[static_cast<std::size_t>(row)] : nullptr;
}

RowCells RowStore::Split(int row) const {
    const Row* at = RowAt(row);
    if (at == nullptr) {
        return {};
    }
    if (at->own) {
        return {at->own->text, at->own->ends.data(), static_cast<int>(at->own->ends.size()),
                columns_};
    }
    const std::string_view text(bytes_->Data() + at->begin, at->length);
    if (splitRow_ != at) {
        splitEnds_.clear();
        std::size_t start = 0;
        // Each ";" that ForEachCharacter reports ends a field, and text after the last one is one
        // more field. "a;b" gives ends {1,3}, and so does "a;b;".
        ForEachCharacter(text, ';', 0, [&](std::size_t separator) {
            splitEnds_.push_back(static_cast<std::uint32_t>(separator));
            start = separator + 1;
            return true;
        });
        if (start < text.size()) {
            splitEnds_.push_back(static_cast<std::uint32_t>(text.size()));
        }
        splitRow_ = at;
    }
    return {text, splitEnds_.data(), static_cast<int>(splitEnds_.size()), columns_};
}

std::string_view RowStore::Cell(int row, int column) const {
    if (column < 0 || column >= columns_) {
        return {};
    }
    return Split(row).Cell(column);
}

RowCells RowStore::Cells(int row) const {
    return Split(row);
}

std::string_view RowStore::Text(int row) const {
    const Row* at = RowAt(row);
    if (at == nullptr) {
        return {};
    }
    return at->own ? std::string_view(at->own->text)
                   : std::string_view(bytes_->Data() + at->begin, at->length);
}

int RowStore::FieldCount(int row) const {
    const Row* at = RowAt(row);
    if (at == nullptr) {
        return 0;
    }
    return at->own ? static_cast<int>(at->own->ends.size()) : static_cast<int>(at->fields);
}

bool RowStore::IsOwn(int row) const {
    const Row* at = RowAt(row);
    return at != nullptr && at->own != nullptr;
}

void RowStore::MakeOwn(Row& row) const {
    if (row.own) {
        return;
    }
    auto own = std::make_unique<OwnRow>();
    const std::string_view text(bytes_->Data() + row.begin, row.length);
    // The row is usually split already: its old text was just asked for.
    if (splitRow_ == &row) {
        own->ends = splitEnds_;
    } else {
        own->ends.reserve(row.fields);
        ForEachCharacter(text, ';', 0, [&](std::size_t separator) {
            own->ends.push_back(static_cast<std::uint32_t>(separator));
            return true;
        });
        // As in Split, a last field with no separator after it ends at the text's end. "a;b" gives
        // {1,3}, "a;b;" also {1,3}, and "" gives none.
        if (own->ends.empty() ? !text.empty() : own->ends.back() + 1 < text.size()) {
            own->ends.push_back(static_cast<std::uint32_t>(text.size()));
        }
    }
    own->text.reserve(text.size() + 1);
    own->text.assign(text);
    // In own text every field is followed by ";", so "a;b" becomes "a;b;", while "a;b;" stays as
    // it is.
    if (!own->ends.empty() && own->ends.back() == text.size()) {
        own->text.push_back(';');
    }
    row.own = std::move(own);
}

void RowStore::Set(int row, int column, std::string_view text) {
    if (row < 0 || row >= Count() || column < 0) {
        return;
    }
    Row& at = rows_[static_cast<std::size_t>(row)];
    MakeOwn(at);
    splitRow_ = nullptr;
    OwnRow& own = *at.own;
    // A column past the row's fields is reached by adding empty fields. Own text "a;" with ends
    // {1}, set at column 2 to "z", is padded to "a;;;" with ends {1,2,3}, and the replace then
    // gives "a;;z;".
    while (static_cast<int>(own.ends.size()) <= column) {
        own.ends.push_back(static_cast<std::uint32_t>(own.text.size()));
        own.text.push_back(';');
    }
    const auto field = static_cast<std::size_t>(column);
    const std::size_t begin = field == 0 ? 0 : own.ends[field - 1] + 1;
    const std::size_t end = own.ends[field];
    own.text.replace(begin, end - begin, text);
    const auto grown =
        static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(end - begin);
    // This field's end and every later end shift by the change in length. A negative change wraps
    // in the unsigned sum and still lands right. In the example above, grown is 1, so the ends
    // become {1,2,4}.
    if (grown != 0) {
        for (std::size_t i = field; i < own.ends.size(); ++i) {
            own.ends[i] = static_cast<std::uint32_t>(own.ends[i] + grown);
        }
    }
}

const std::string* RowStore::SavedText(int row, int column) const {
    const Row* at = RowAt(row);
    if (at == nullptr || !at->own) {
        return nullptr;
    }
    for (const auto& [savedColumn, text] : at->own->saved) {
        if (savedColumn == column) {
            return &text;
        }
    }
    return nullptr;
}

void RowStore::SetSavedText(int row, int column, const std::string* saved) {
    if (row < 0 || row >= Count()) {
        return;
    }
    Row& at = rows_[static_cast<std::size_t>(row)];
    // Unmarking a row with no own text has nothing to remove. Marking such a row first gives it
    // its own text, since marks are kept only there.
    if (!at.own) {
        if (saved == nullptr) {
            return;
        }
        MakeOwn(at);
        splitRow_ = nullptr;
    }
    SavedTexts& texts = at.own->saved;
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [column](const auto& entry) { return entry.first == column; });
    // The count moves only when a mark is added or removed; a new text for an existing mark leaves
    // it as it is.
    if (saved == nullptr) {
        if (found != texts.end()) {
            texts.erase(found);
            --changedCells_;
        }
    } else if (found != texts.end()) {
        found->second = *saved;
    } else {
        texts.emplace_back(column, *saved);
        ++changedCells_;
    }
}

void RowStore::ForgetSavedTexts() {
    // With no marks, the walk over every row is skipped. The static overload clears rows held
    // elsewhere, such as in edit steps, and leaves this count alone.
    if (changedCells_ == 0) {
        return;
    }
    ForgetSavedTexts(rows_);
    changedCells_ = 0;
}

void RowStore::ForgetSavedTexts(Rows& rows) {
    for (Row& row : rows) {
        if (row.own) {
            row.own->saved.clear();
        }
    }
}

std::size_t RowStore::MarksOf(const Rows& rows) {
    std::size_t marks = 0;
    for (const Row& row : rows) {
        marks += row.own ? row.own->saved.size() : 0;
    }
    return marks;
}

RowStore::Rows RowStore::Take(int first, int count) {
    splitRow_ = nullptr;
    // A request past the rows shrinks to the rows there are: Take(5, 10) on 8 rows takes rows 5 to
    // 7.
    first = std::clamp(first, 0, Count());
    count = std::clamp(count, 0, Count() - first);
    const auto begin = rows_.begin() + first;
    Rows taken(std::make_move_iterator(begin), std::make_move_iterator(begin + count));
    rows_.erase(begin, begin + count);
    changedCells_ -= MarksOf(taken);
    return taken;
}

void RowStore::Put(int at, Rows& rows) {
    splitRow_ = nullptr;
    at = std::clamp(at, 0, Count());
    changedCells_ += MarksOf(rows);
    rows_.insert(rows_.begin() + at, std::make_move_iterator(rows.begin()),
                 std::make_move_iterator(rows.end()));
    rows.clear();
}

RowStore::Rows RowStore::EmptyRows(int count) const {
    Rows rows(static_cast<std::size_t>(std::max(count, 0)));
    for (Row& row : rows) {
        row.own = std::make_unique<OwnRow>();
    }
    return rows;
}

RowStore::Rows RowStore::CopyRows(int first, int count) const {
    Rows rows;
    rows.reserve(static_cast<std::size_t>(std::clamp(count, 0, Count())));
    // The first row outside the store ends the copy, so a negative first yields nothing. Copied
    // file rows still point into the shared bytes.
    for (int row = first; row < first + count; ++row) {
        const Row* at = RowAt(row);
        if (at == nullptr) {
            break;
        }
        Row copy{at->begin, at->length, at->fields, nullptr};
        if (at->own) {
            copy.own = std::make_unique<OwnRow>(OwnRow{at->own->text, at->own->ends, {}});
        }
        rows.push_back(std::move(copy));
    }
    return rows;
}

RowStore::Rows RowStore::DetachedRows(int first, int count) const {
    Rows rows = CopyRows(first, count);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        MakeOwn(rows[i]);
    }
    return rows;
}

RowStore RowStore::Snapshot(int first, int count) const {
    RowStore copy;
    // Sharing the pointer keeps these bytes alive for the snapshot after this store clears or
    // loads another file.
    copy.bytes_ = bytes_;
    copy.columns_ = columns_;
    copy.rows_ = CopyRows(first, count);
    return copy;
}

void RowStore::Clear() {
    splitRow_ = nullptr;
    rows_.clear();
    // A copy made for the clipboard may still read the old bytes.
    bytes_ = std::make_shared<FileBytes>();
    changedCells_ = 0;
}

}  // namespace table
