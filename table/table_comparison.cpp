#include "table/table_comparison.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace table {
namespace {

// The row's name: its bytes up to its first separator, by the pair rule (a
// byte of 0x80 or above takes the next with it), without splitting the row.
std::string_view NameOf(std::string_view row) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        const auto byte = static_cast<unsigned char>(row[i]);
        if (byte == ';') {
            return row.substr(0, i);
        }
        if (byte >= 0x80) {
            ++i;
        }
    }
    return row;
}

std::uint64_t HashOf(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

// How many rows ahead the slot of a name is fetched: the slots lie anywhere
// in a table far larger than the caches.
constexpr int kFetchAhead = 16;

// The hashes of a store's names from some row on, each worked out a few rows
// before it is needed, so that its slot can be fetched meanwhile.
class HashesAhead {
public:
    explicit HashesAhead(const RowStore& store) : store_(store) {
        for (int row = 0; row < kFetchAhead; ++row) {
            ring_[row] = HashAt(row);
        }
    }
    // The hash of row's name; row + kFetchAhead's is worked out and given to
    // fetch. Rows are asked for in order from 0.
    template <typename Fetch>
    std::uint64_t Next(int row, Fetch fetch) {
        const std::uint64_t hash = ring_[row % kFetchAhead];
        const std::uint64_t ahead = HashAt(row + kFetchAhead);
        ring_[row % kFetchAhead] = ahead;
        if (row + kFetchAhead < store_.Count()) {
            fetch(ahead);
        }
        return hash;
    }

private:
    std::uint64_t HashAt(int row) const {
        return row < store_.Count() ? HashOf(NameOf(store_.Text(row))) : 0;
    }
    const RowStore& store_;
    std::uint64_t ring_[kFetchAhead] = {};
};

// The copy's rows by name: an open-addressed table of the names, each with
// the next of its rows not yet paired; the rows of one name chained in order.
class NameIndex {
public:
    explicit NameIndex(const RowStore& copy) : copy_(copy) {
        // Two slots for every three names: probes stay short, and the slots
        // the rows touch stay few.
        slots_.assign(static_cast<std::size_t>(copy.Count()) * 3 / 2 + 16, Slot{});
        next_.assign(static_cast<std::size_t>(copy.Count()), -1);
        HashesAhead hashes(copy);
        for (int row = 0; row < copy.Count(); ++row) {
            const std::uint64_t hash = hashes.Next(row, [this](std::uint64_t h) { Fetch(h); });
            Slot& slot = slots_[Find(NameOf(copy.Text(row)), hash)];
            if (slot.first < 0) {
                slot = {Tag(hash), row, row, row};
            } else {
                if (slot.head < 0) {
                    slot.head = row;
                } else {
                    next_[static_cast<std::size_t>(slot.tail)] = row;
                }
                slot.tail = row;
            }
        }
    }

    // Asks for the slot of a name's hash before it is needed.
    void Fetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[Home(hash)]); }
    // Once the slot is in, asks for the bytes of the row whose name it
    // stands for, which the name is checked against and compared with.
    void FetchRow(std::uint64_t hash) const {
        const Slot& slot = slots_[Home(hash)];
        if (slot.first >= 0) {
            __builtin_prefetch(copy_.Text(slot.head >= 0 ? slot.head : slot.first).data());
        }
    }

    // The next row of the name not yet paired, taken; -1 for none.
    int Take(std::string_view name, std::uint64_t hash) {
        Slot& slot = slots_[Find(name, hash)];
        const int row = slot.head;
        if (row >= 0) {
            slot.head = next_[static_cast<std::size_t>(row)];
        }
        return row;
    }

private:
    struct Slot {
        std::uint32_t tag = 0;  // the hash's high half
        int first = -1;         // the name's first row, whose name the slot stands for; -1: free
        int head = -1;          // the next row not yet paired, -1 for none
        int tail = -1;          // the name's last row so far
    };
    static std::uint32_t Tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    // The hash's first slot: its low half scaled to the slots.
    std::size_t Home(std::uint64_t hash) const {
        return static_cast<std::size_t>(((hash & 0xFFFFFFFFU) * slots_.size()) >> 32);
    }

    // The slot of the name, or the free one where it would go.
    std::size_t Find(std::string_view name, std::uint64_t hash) const {
        for (std::size_t at = Home(hash);; at = at + 1 == slots_.size() ? 0 : at + 1) {
            const Slot& slot = slots_[at];
            if (slot.first < 0) {
                return at;
            }
            if (slot.tag == Tag(hash) && NameOf(copy_.Text(slot.first)) == name) {
                return at;
            }
        }
    }

    const RowStore& copy_;
    std::vector<Slot> slots_;
    std::vector<int> next_;
};

void CompareCells(const RowStore& table, int row, const RowStore& copy, int copyRow,
                  std::vector<Cell>& changed) {
    // Rows whose bytes agree have no cell that differs.
    if (table.Text(row) == copy.Text(copyRow)) {
        return;
    }
    const RowCells cells = table.Cells(row);
    const RowCells copyCells = copy.Cells(copyRow);
    const int columns =
        std::max({table.Columns(), table.FieldCount(row), copy.FieldCount(copyRow)});
    for (int column = 0; column < columns; ++column) {
        if (cells.Cell(column) != copyCells.Cell(column)) {
            changed.push_back({row, column});
        }
    }
}

}  // namespace

std::size_t Comparison::AddedCount() const {
    return static_cast<std::size_t>(std::count(copyRow.begin(), copyRow.end(), -1));
}

Comparison CompareTables(const RowStore& table, const RowStore& copy) {
    NameIndex names(copy);
    Comparison comparison;
    comparison.copyRow.assign(static_cast<std::size_t>(table.Count()), -1);
    std::vector<bool> paired(static_cast<std::size_t>(copy.Count()), false);
    HashesAhead hashes(table);
    // The hashes of the rows between the one fetched and the one taken.
    std::uint64_t fetched[kFetchAhead] = {};
    for (int row = 0; row < table.Count(); ++row) {
        const std::uint64_t hash = hashes.Next(row, [&](std::uint64_t h) {
            names.Fetch(h);
            fetched[row % kFetchAhead] = h;
        });
        // Half way, the slot is in: the row it points to is asked for.
        if (row + kFetchAhead / 2 < table.Count()) {
            names.FetchRow(fetched[(row + kFetchAhead / 2) % kFetchAhead]);
        }
        const int copyRow = names.Take(NameOf(table.Text(row)), hash);
        if (copyRow < 0) {
            continue;
        }
        comparison.copyRow[static_cast<std::size_t>(row)] = copyRow;
        paired[static_cast<std::size_t>(copyRow)] = true;
        CompareCells(table, row, copy, copyRow, comparison.changed);
    }
    for (int row = 0; row < copy.Count(); ++row) {
        if (!paired[static_cast<std::size_t>(row)]) {
            comparison.missing.push_back(row);
        }
    }
    return comparison;
}

void CompareRowsAgain(const RowStore& table, const RowStore& copy, int first, int last,
                      Comparison& comparison) {
    std::vector<Cell>& changed = comparison.changed;
    const auto byRow = [](const Cell& cell, int row) { return cell.row < row; };
    const auto begin = std::lower_bound(changed.begin(), changed.end(), first, byRow);
    const auto end = std::lower_bound(begin, changed.end(), last + 1, byRow);
    std::vector<Cell> again;
    for (int row = std::max(first, 0); row <= last && row < table.Count(); ++row) {
        if (const int copyRow = comparison.copyRow[static_cast<std::size_t>(row)]; copyRow >= 0) {
            CompareCells(table, row, copy, copyRow, again);
        }
    }
    const auto at = changed.erase(begin, end);
    changed.insert(at, again.begin(), again.end());
}

}  // namespace table
