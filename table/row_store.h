// The table's rows in file order, kept close to the file's own bytes: a row
// that was never changed is a line of the file as read, split into its fields
// only when asked; a changed row holds its fields itself, with the texts its
// changed cells had at the last load or save. A row of fields beyond the
// columns keeps them after its cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace table {

// One row's fields back to back, one separator byte after each but perhaps
// the last, and where each field ends. The fields keep the bounds the table's
// reading gave them whatever bytes they hold (a ";" can be the second byte of
// a two-byte character), so a row is searched by these bounds, never by
// looking for ";". Cells past the row's fields are empty. Valid until the
// store next changes or is asked for another row.
class RowCells {
public:
    RowCells() = default;
    RowCells(std::string_view text, const std::uint32_t* ends, int fields, int cells)
        : text_(text), ends_(ends), fields_(fields), cells_(cells) {}
    // The cells, the columns of the table.
    int Count() const { return cells_; }
    // Fields, the cells and those beyond the columns.
    int FieldCount() const { return fields_; }
    std::string_view Text() const { return text_; }
    // Where a field begins and ends in Text(); a cell past the fields lies at
    // the end of the text.
    std::size_t Begin(int field) const;
    std::size_t End(int field) const;
    std::string_view Cell(int field) const;

private:
    std::string_view text_;
    const std::uint32_t* ends_ = nullptr;
    int fields_ = 0;
    int cells_ = 0;
};

// The bytes of a table file as read: one block that does not move while it
// is filled, as long as the file is no bigger than the block was made for.
class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    // Room for capacity bytes in all, the bytes held kept; false when the
    // memory could not be had.
    bool Reserve(std::size_t capacity);
    // Holds bytes instead of what it held from offset on; false when the
    // memory could not be had.
    bool ReplaceFrom(std::size_t offset, std::string_view bytes);
    std::size_t Size() const { return size_; }
    std::size_t Room() const { return capacity_ - size_; }
    const char* Data() const { return data_; }
    std::string_view View() const { return {data_, size_}; }
    // Where bytes read go, and how many came.
    char* End() { return data_ + size_; }
    void Grow(std::size_t added) { size_ += added; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The text each changed cell of a row had at the last load or save, by column.
using SavedTexts = std::vector<std::pair<int, std::string>>;

// A row's fields of its own: each followed by ";" in text, ends[i] where
// field i ends; and the texts its changed cells had at the last load or save.
struct OwnRow {
    std::string text;
    std::vector<std::uint32_t> ends;
    SavedTexts saved;
};

// Blocks of this size and more come from the system in large pages.
constexpr std::size_t kLargeRowBlock = std::size_t{1} << 20;
void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* memory, std::size_t bytes);

// Memory for many rows: a block of a million rows takes large pages from the
// system, as the file's bytes do, so that filling it costs few page faults.
template <typename T>
struct RowAllocator {
    using value_type = T;
    RowAllocator() = default;
    template <typename U>
    RowAllocator(const RowAllocator<U>&) {}
    T* allocate(std::size_t count);
    void deallocate(T* memory, std::size_t count);
    friend bool operator==(const RowAllocator&, const RowAllocator&) { return true; }
};

class RowStore {
public:
    // A row as the store keeps it; moved in and out whole, never copied.
    struct Row {
        std::uint64_t begin = 0;   // a line of the file bytes, when own is empty
        std::uint32_t length = 0;  //
        std::uint32_t fields = 0;  // the line's field count
        std::unique_ptr<OwnRow> own;
    };
    using Rows = std::vector<Row, RowAllocator<Row>>;

    RowStore();
    ~RowStore();
    RowStore(RowStore&&) noexcept;
    RowStore& operator=(RowStore&&) noexcept;

    int Count() const { return static_cast<int>(rows_.size()); }
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    // The file's bytes, which rows read from the file lie in. Bytes may be
    // added at the end while rows are being read.
    FileBytes& Bytes() { return *bytes_; }
    const FileBytes& Bytes() const { return *bytes_; }
    // Adds a row at the bottom: the line at begin, of length bytes and
    // fields fields.
    void AppendFileRow(std::uint64_t begin, std::uint32_t length, std::uint32_t fields);
    // Keeps room for rows rows in all, so that appending them moves none.
    void Reserve(std::size_t rows) { rows_.reserve(rows); }
    // Adds a row at the bottom with the given fields.
    void AppendRow(const std::vector<std::string_view>& fields);

    // The cell's bytes; the empty text outside the row or the table.
    std::string_view Cell(int row, int column) const;
    // The row's fields and their bounds; no cells outside the table.
    RowCells Cells(int row) const;
    // The row's bytes, all its fields with a separator after each but
    // perhaps the last; the empty text outside the table.
    std::string_view Text(int row) const;
    int FieldCount(int row) const;
    // Whether the row holds its fields itself: it was changed, or made by
    // the program rather than read.
    bool IsOwn(int row) const;

    // Gives the cell a new text. Outside the table nothing changes.
    void Set(int row, int column, std::string_view text);

    // The text a changed cell had at the last load or save, or none.
    const std::string* SavedText(int row, int column) const;
    // Marks the cell changed with the text it had then, or (saved null)
    // unmarked.
    void SetSavedText(int row, int column, const std::string* saved);
    // Cells marked in the rows in the store.
    std::size_t ChangedCellCount() const { return changedCells_; }
    // Unmarks every cell, of the store's rows and of the rows given.
    void ForgetSavedTexts();
    static void ForgetSavedTexts(Rows& rows);

    // Moves count rows from first on out, with their fields and marks; the
    // rows below move up.
    Rows Take(int first, int count);
    // Moves rows in before row at; the rows from at on move down. rows is
    // left empty.
    void Put(int at, Rows& rows);
    // count empty rows, not yet in the store.
    Rows EmptyRows(int count) const;
    // Copies of count rows from first on, without their marks.
    Rows CopyRows(int first, int count) const;
    // The same, each holding its fields itself, so that they can go into
    // another store whose file's bytes are not these.
    Rows DetachedRows(int first, int count) const;

    // count rows from first on as a store of their own, as they are now
    // whatever happens to this one later; the file's bytes are shared, not
    // copied.
    RowStore Snapshot(int first, int count) const;

    // Forgets every row and the file's bytes.
    void Clear();

private:
    const Row* RowAt(int row) const;
    // The row's fields with their bounds in the split cache.
    RowCells Split(int row) const;
    void MakeOwn(Row& row) const;
    static std::size_t MarksOf(const Rows& rows);

    // Shared with the copies made of rows, which outlive a new load.
    std::shared_ptr<FileBytes> bytes_;
    Rows rows_;
    int columns_ = 0;
    std::size_t changedCells_ = 0;
    // The last row split: the cells of one row are asked for in a run.
    mutable const Row* splitRow_ = nullptr;
    mutable std::vector<std::uint32_t> splitEnds_;
};

template <typename T>
T* RowAllocator<T>::allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kLargeRowBlock) {
        return std::allocator<T>().allocate(count);
    }
    void* memory = AllocateLargeBlock(bytes);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<T*>(memory);
}

template <typename T>
void RowAllocator<T>::deallocate(T* memory, std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kLargeRowBlock) {
        std::allocator<T>().deallocate(memory, count);
    } else {
        FreeLargeBlock(memory, bytes);
    }
}

}  // namespace table
