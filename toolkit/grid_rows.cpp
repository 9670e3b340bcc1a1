#include "toolkit/grid_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace tk {
namespace {

// A row block: one byte giving the width w of the numbers (2 or 4 bytes), the
// number of cells, the end of each cell counted from the start of the cell
// bytes, then the cell bytes, each cell followed by one byte that is not part
// of it. Cells that lie in one text with one byte between them, as the fields
// of a line do, are so copied in one piece.
std::size_t Number(const char* block, std::size_t index) {
    const unsigned width = static_cast<unsigned char>(block[0]);
    const char* at = block + 1 + index * width;
    if (width == 2) {
        std::uint16_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Where the cell bytes of a block start.
const char* CellBytes(const char* block) {
    return block + 1 + (Number(block, 0) + 1) * static_cast<unsigned char>(block[0]);
}

// Writes the number of cells and the end of each cell as numbers of type Number.
template <typename Number>
char* PutEnds(char* at, std::span<const std::string_view> cells) {
    auto number = static_cast<Number>(cells.size());
    std::memcpy(at, &number, sizeof number);
    at += sizeof number;
    Number end = 0;
    for (const std::string_view cell : cells) {
        end = static_cast<Number>(end + cell.size());
        std::memcpy(at, &end, sizeof end);
        at += sizeof end;
        ++end;
    }
    return at;
}

std::unique_ptr<char[]> MakeBlock(std::span<const std::string_view> cells) {
    std::size_t total = 0;
    for (const std::string_view cell : cells) {
        total += cell.size() + 1;
    }
    const unsigned width = total < 0xFFFF && cells.size() < 0xFFFF ? 2 : 4;
    // Not filled first: every byte is written below.
    std::unique_ptr<char[]> block(new char[1 + (cells.size() + 1) * width + total]);
    char* at = block.get();
    *at++ = static_cast<char>(width);
    at = width == 2 ? PutEnds<std::uint16_t>(at, cells) : PutEnds<std::uint32_t>(at, cells);
    for (std::size_t first = 0; first < cells.size();) {
        // The run of cells from first on that follow each other with one byte between.
        std::size_t last = first;
        while (last + 1 < cells.size() && cells[last].data() != nullptr &&
               cells[last + 1].data() == cells[last].data() + cells[last].size() + 1 &&
               cells[last].data()[cells[last].size()] == ';') {
            ++last;
        }
        const char* from = cells[first].data();
        const auto length =
            static_cast<std::size_t>(cells[last].data() + cells[last].size() - from);
        if (length > 0) {  // an empty view may hold no address at all
            std::memcpy(at, from, length);
        }
        at[length] = ';';
        at += length + 1;
        first = last + 1;
    }
    return block;
}

}  // namespace

int RowCells::Count() const {
    return block_ == nullptr ? 0 : static_cast<int>(Number(block_, 0));
}

std::string_view RowCells::Text() const {
    const int cells = Count();
    // Every cell is followed by one byte: the last end plus one.
    return {block_ == nullptr ? nullptr : CellBytes(block_),
            cells == 0 ? 0 : Number(block_, static_cast<std::size_t>(cells)) + 1};
}

std::size_t RowCells::Begin(int column) const {
    if (column <= 0 || column >= Count()) {
        return 0;
    }
    return Number(block_, static_cast<std::size_t>(column)) + 1;
}

std::size_t RowCells::End(int column) const {
    if (column < 0 || column >= Count()) {
        return 0;
    }
    return Number(block_, static_cast<std::size_t>(column) + 1);
}

std::string_view RowCells::Cell(int column) const {
    if (column < 0 || column >= Count()) {
        return {};
    }
    const std::size_t begin = Begin(column);
    return {CellBytes(block_) + begin, End(column) - begin};
}

RowCells GridRows::Row(int row) const {
    if (row < 0 || row >= Count()) {
        return {};
    }
    return RowCells(rows_[static_cast<std::size_t>(row)].get());
}

int GridRows::CellCount(int row) const {
    return Row(row).Count();
}

std::string_view GridRows::Cell(int row, int column) const {
    return Row(row).Cell(column);
}

void GridRows::ReadRow(int row, int count, std::vector<std::string_view>& cells) const {
    cells.assign(static_cast<std::size_t>(count), std::string_view());
    if (row < 0 || row >= Count()) {
        return;
    }
    const char* block = rows_[static_cast<std::size_t>(row)].get();
    const char* bytes = CellBytes(block);
    const std::size_t stored = Number(block, 0);
    std::size_t begin = 0;
    for (std::size_t c = 0; c < stored && c < cells.size(); ++c) {
        const std::size_t end = Number(block, c + 1);
        cells[c] = std::string_view(bytes + begin, end - begin);
        begin = end + 1;
    }
}

GridRows GridRows::Take(int first, int count) {
    GridRows taken;
    first = std::clamp(first, 0, Count());
    count = std::clamp(count, 0, Count() - first);
    const auto begin = rows_.begin() + first;
    taken.rows_.assign(std::make_move_iterator(begin), std::make_move_iterator(begin + count));
    rows_.erase(begin, begin + count);
    MoveMarks(first, -count);
    return taken;
}

void GridRows::Put(int at, GridRows& rows) {
    at = std::clamp(at, 0, Count());
    MoveMarks(at, rows.Count());
    rows_.insert(rows_.begin() + at, std::make_move_iterator(rows.rows_.begin()),
                 std::make_move_iterator(rows.rows_.end()));
    rows.Clear();
}

void GridRows::MoveMarks(int first, int delta) {
    std::set<std::pair<int, int>> moved;
    for (auto at = marked_.lower_bound({first, 0}); at != marked_.end();) {
        const auto [row, column] = *at;
        at = marked_.erase(at);
        if (row + delta >= first) {
            moved.insert({row + delta, column});
        }
    }
    marked_.merge(moved);
}

void GridRows::Append(std::span<const std::string_view> cells) {
    rows_.push_back(MakeBlock(cells));
}

void GridRows::Set(int row, int column, std::string_view text) {
    if (row < 0 || row >= Count() || column < 0) {
        return;
    }
    // A text of the same length goes in place (the bytes are this object's
    // own, not constant); otherwise the row is rebuilt.
    if (const std::string_view old = Cell(row, column);
        column < CellCount(row) && old.size() == text.size()) {
        std::copy(text.begin(), text.end(), const_cast<char*>(old.data()));
        return;
    }
    const int count = std::max(CellCount(row), column + 1);
    std::vector<std::string_view> cells;
    ReadRow(row, count, cells);
    cells[static_cast<std::size_t>(column)] = text;
    rows_[static_cast<std::size_t>(row)] = MakeBlock(cells);
}

void GridRows::SetMarked(int row, int column, bool marked) {
    if (marked) {
        // Cells marked in a run come row by row: the end is the usual place.
        marked_.insert(marked_.end(), {row, column});
    } else {
        marked_.erase({row, column});
    }
}

}  // namespace tk
