/*
 * Searches text in the program's code page byte by byte but matches it character by character:
 * ASCII letters fold to lower case and longer characters compare exactly. FindInRow walks a row
 * whose cells are split by ";", jumps with memchr to each byte that could start the needle, finds
 * the cell holding that byte, and calls MatchesAt only where the byte starts a character.
 * ReplaceInCell scans one cell with MatchesAt.
 */
#include "table_editor/cell_search.h"

#include <algorithm>
#include <cstring>

#include "text/byte_text.h"

namespace {

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first byte at or after from that can start a match: needle's first
// byte, in either case for a letter.
const char* NextCandidate(const char* from, const char* end, char first) {
    const auto length = static_cast<std::size_t>(end - from);
    const char lower = Folded(first);
    // A letter has two candidates, so "K" looks for both 'k' and 'K' and takes the nearer hit. Any
    // other byte is its own upper case, so one memchr is enough.
    const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
    const auto* a = static_cast<const char*>(std::memchr(from, lower, length));
    if (upper == lower) {
        return a ? a : end;
    }
    const auto* b = static_cast<const char*>(std::memchr(from, upper, length));
    return !a ? (b ? b : end) : !b ? a : std::min(a, b);
}

// Whether the byte at at starts a character of text, read from its start.
bool IsCharacterStart(std::string_view text, std::size_t at) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
        return StartsCharacter(text, at);
    }
    // A byte from 0x80 up may be the second byte of a character, so the text is walked from its
    // start by character lengths. With a two-byte character at 2, position steps from 2 to 4, so
    // at 3 is not a start.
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
        // The cell's character must have the needle's length here, so a match can neither end
        // halfway through a two-byte character nor run past the cell.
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
    // An empty needle matches nowhere, which keeps ReplaceInCell from looping forever without
    // moving at.
    return !needle.empty();
}

int FindInRow(std::string_view rowText, std::string_view needle, int first) {
    if (needle.empty() || first < 0 || needle.find(';') != std::string_view::npos) {
        return -1;
    }
    const char* const end = rowText.data() + rowText.size();
    // The cell being looked at: its start and column, moved on cell by cell.
    const char* cell = rowText.data();
    int column = 0;
    const auto cellEnd = [&] {
        const auto* found =
            static_cast<const char*>(std::memchr(cell, ';', static_cast<std::size_t>(end - cell)));
        return found ? found : end;
    };
    // Skips whole cells up to column first. A row with fewer cells leaves cell at or past end, and
    // nothing is found.
    while (column < first && cell < end) {
        cell = cellEnd() + 1;
        ++column;
    }
    for (const char* at = cell; cell < end;) {
        at = NextCandidate(at, end, needle[0]);
        if (at == end) {
            return -1;
        }
        const char* stop = cellEnd();
        // Moves cell and column on to the cell that holds at. Since the needle has no ";", at
        // never lies on a separator.
        while (stop < at) {
            cell = stop + 1;
            ++column;
            stop = cellEnd();
        }
        const std::string_view text(cell, static_cast<std::size_t>(stop - cell));
        const auto offset = static_cast<std::size_t>(at - cell);
        if (IsCharacterStart(text, offset) && MatchesAt(text, offset, needle)) {
            return column;
        }
        ++at;
    }
    return -1;
}

std::string ReplaceInCell(std::string_view cell, std::string_view needle,
                          std::string_view replacement) {
    std::string replaced;
    // Matches do not overlap and are taken from the left. Between matches, whole characters are
    // copied, so a match never starts inside one: "aAa" with "aa" becomes "x" + "a".
    for (std::size_t at = 0; at < cell.size();) {
        if (MatchesAt(cell, at, needle)) {
            replaced += replacement;
            at += needle.size();
        } else {
            const std::size_t length = CharLength(cell, at);
            replaced.append(cell, at, length);
            at += length;
        }
    }
    return replaced;
}
