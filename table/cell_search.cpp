#include "table/cell_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/byte_text.h"

namespace table {
namespace {

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetter(char c) {
    return Folded(c) >= 'a' && Folded(c) <= 'z';
}

// The first two bytes of a needle as a filter on eight bytes at once: a byte
// fits when, with 0x20 set for a letter, it equals the needle's byte so set.
struct FirstBytes {
    std::uint64_t pattern[2];
    std::uint64_t fold[2];
    bool two;

    explicit FirstBytes(std::string_view needle) : two(needle.size() > 1) {
        for (std::size_t i = 0; i < 2; ++i) {
            const char c = i < needle.size() ? needle[i] : '\0';
            const auto letterBit = static_cast<unsigned char>(IsLetter(c) ? 0x20 : 0);
            pattern[i] = 0x0101010101010101ULL * (static_cast<unsigned char>(c) | letterBit);
            fold[i] = 0x0101010101010101ULL * letterBit;
        }
    }
    bool Fits(const char* at, std::size_t i) const {
        const auto byte = static_cast<unsigned char>(*at);
        return static_cast<unsigned char>(byte | (fold[i] & 0xFF)) == (pattern[i] & 0xFF);
    }
};

// The first position at or after at whose bytes fit the needle's first two:
// where a match can start. Most bytes are passed over eight at a time.
const char* NextCandidate(const char* at, const char* end, const FirstBytes& first) {
    for (; end - at >= 9; at += 8) {
        std::uint64_t word[2];
        std::memcpy(&word[0], at, 8);
        std::memcpy(&word[1], at + 1, 8);
        std::uint64_t fits = EqualBytes(word[0] | first.fold[0], first.pattern[0]);
        if (first.two) {
            fits &= EqualBytes(word[1] | first.fold[1], first.pattern[1]);
        }
        if (fits != 0) {
            return at + std::countr_zero(fits) / 8;
        }
    }
    for (; at < end; ++at) {
        if (first.Fits(at, 0) && (!first.two || (at + 1 < end && first.Fits(at + 1, 1)))) {
            return at;
        }
    }
    return end;
}

// Whether the byte at at starts a character of text, read from its start.
bool IsCharacterStart(std::string_view text, std::size_t at) {
    // A zero byte ends the character before it whatever that is: counted
    // the long way, as every byte of 0x80 and above.
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte != 0 && byte < 0x80) {
        return StartsCharacter(text, at);
    }
    std::size_t position = 0;
    while (position < at) {
        position += CharLength(text, position);
    }
    return position == at;
}

}  // namespace

bool MatchesAt(std::string_view cell, std::size_t at, std::string_view needle) {
    std::size_t i = 0;
    while (i < needle.size()) {
        const std::size_t length = CharLength(needle, i);
        if (at >= cell.size() || CharLength(cell, at) != length) {
            return false;
        }
        if (length == 1 ? Folded(cell[at]) != Folded(needle[i])
                        : cell.compare(at, length, needle.substr(i, length)) != 0) {
            return false;
        }
        i += length;
        at += length;
    }
    return !needle.empty();
}

bool CellHolds(std::string_view cell, std::string_view needle) {
    if (needle.empty()) {
        return true;
    }
    const FirstBytes first(needle);
    const char* const end = cell.data() + cell.size();
    for (const char* at = cell.data();; ++at) {
        at = NextCandidate(at, end, first);
        if (at == end) {
            return false;
        }
        const auto offset = static_cast<std::size_t>(at - cell.data());
        if (IsCharacterStart(cell, offset) && MatchesAt(cell, offset, needle)) {
            return true;
        }
    }
}

int FindInRow(const RowCells& row, std::string_view needle, int first, std::string_view* found) {
    if (needle.empty() || first < 0 || first >= row.Count() ||
        needle.find(';') != std::string_view::npos) {
        return -1;
    }
    const std::string_view text = row.Text();
    // The row is searched as one text, each candidate then placed in its cell
    // by the cells' own bounds.
    const char* const end = text.data() + row.End(row.Count() - 1);
    const FirstBytes firstBytes(needle);
    int column = first;
    for (const char* at = text.data() + row.Begin(first);;) {
        at = NextCandidate(at, end, firstBytes);
        if (at == end) {
            return -1;
        }
        const auto offset = static_cast<std::size_t>(at - text.data());
        while (row.End(column) < offset) {
            ++column;
        }
        const std::string_view cell = row.Cell(column);
        const std::size_t inCell = offset - row.Begin(column);
        if (inCell < cell.size() && IsCharacterStart(cell, inCell) &&
            MatchesAt(cell, inCell, needle)) {
            if (found != nullptr) {
                *found = cell;
            }
            return column;
        }
        ++at;
    }
}

int FindInRow(const RowStore& rows, int row, std::string_view needle, int first,
              std::string_view* found) {
    if (needle.empty()) {
        return -1;
    }
    const std::string_view text = rows.Text(row);
    if (NextCandidate(text.data(), text.data() + text.size(), FirstBytes(needle)) ==
        text.data() + text.size()) {
        return -1;
    }
    return FindInRow(rows.Cells(row), needle, first, found);
}

std::string ReplaceInCell(std::string_view cell, std::string_view needle,
                          std::string_view replacement) {
    std::string replaced;
    replaced.reserve(cell.size());
    const FirstBytes first(needle);
    // The characters between matches go over in runs.
    std::size_t copied = 0;
    for (std::size_t at = 0; at < cell.size();) {
        if (first.Fits(cell.data() + at, 0) && MatchesAt(cell, at, needle)) {
            replaced.append(cell, copied, at - copied).append(replacement);
            at += needle.size();
            copied = at;
        } else {
            at += CharLength(cell, at);
        }
    }
    replaced.append(cell, copied);
    return replaced;
}

}  // namespace table

namespace table {
namespace {

// Calls take(column, text) for each cell of the block's part of row that
// holds needle, from the left.
template <typename Take>
void EachCellHolding(const RowStore& rows, int row, std::string_view needle, CellBlock block,
                     Take take) {
    if (FindInRow(rows, row, needle, 0) < 0) {
        return;
    }
    const RowCells cells = rows.Cells(row);
    std::string_view cell;
    for (int column = FindInRow(cells, needle, block.first.column, &cell);
         column >= 0 && column <= block.last.column;
         column = FindInRow(cells, needle, column + 1, &cell)) {
        take(column, cell);
    }
}

}  // namespace

void FindCellsHolding(const RowStore& rows, std::string_view needle, CellBlock block,
                      std::vector<Cell>& found) {
    for (int row = std::max(block.first.row, 0); row <= block.last.row && row < rows.Count();
         ++row) {
        EachCellHolding(rows, row, needle, block, [&](int column, std::string_view) {
            found.push_back({row, column});
        });
    }
}

std::vector<CellEdit> ReplacementsIn(const RowStore& rows, std::string_view needle,
                                     std::string_view replacement, CellBlock block) {
    std::vector<CellEdit> edits;
    for (int row = std::max(block.first.row, 0); row <= block.last.row && row < rows.Count();
         ++row) {
        EachCellHolding(rows, row, needle, block, [&](int column, std::string_view cell) {
            std::string replaced = ReplaceInCell(cell, needle, replacement);
            if (replaced != cell) {
                edits.push_back({{row, column}, std::string(cell), std::move(replaced)});
            }
        });
    }
    return edits;
}

}  // namespace table
