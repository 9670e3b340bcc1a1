/*
 * Decides for each table column whether it holds text, whole numbers or decimal numbers. Take is
 * fed rows in batches and records per column whether every non-empty cell so far was a number and
 * whether all were whole. It also counts in unfilled_ the columns still without a cell. Decide
 * turns that record into kinds_, which Kind and Fits read, and Clear starts over.
 */
#include "table/column_kinds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/byte_text.h"

namespace table {
namespace {

std::string_view WithoutSign(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether every byte is a digit or ";", eight bytes a step: then every field
// is a whole number or empty.
bool DigitsAndSeparatorsOnly(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHigh = 0x8080808080808080;
    std::size_t pos = 0;
    for (; pos + 8 <= text.size(); pos += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, text.data() + pos, 8);
        // A byte below "0", or above ";" (those of 0x80 and more included).
        const std::uint64_t below = (bytes - kOnes * '0') & ~bytes & kHigh;
        // Adding 68 (127 minus ";") takes any byte above ";" to 0x80 or more: ";" (0x3B) gives
        // 0x7F, "<" (0x3C) gives 0x80; OR with bytes flags bytes already that high.
        const std::uint64_t above = ((bytes + kOnes * (127 - ';')) | bytes) & kHigh;
        if ((below | above) != 0) {
            return false;
        }
    }
    for (; pos < text.size(); ++pos) {
        // A byte of 0x80 or more fails here whether char is signed or not.
        if (text[pos] < '0' || text[pos] > ';') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsWholeNumber(std::string_view text) {
    text = WithoutSign(text);
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

bool IsDecimalNumber(std::string_view text) {
    text = WithoutSign(text);
    int points = 0;
    int digits = 0;
    for (const char c : text) {
        if (c == '.') {
            ++points;
        } else if (IsDigit(c)) {
            ++digits;
        } else {
            return false;
        }
    }
    // Exactly one point and some digit: "1.", ".5" and "-2.5" pass, while "." and "1.2.3" do not.
    return points == 1 && digits > 0;
}

void ColumnKinds::Clear() {
    seen_.clear();
    unfilled_ = 0;
    kinds_.clear();
    decided_ = false;
}

void ColumnKinds::Take(const RowStore& rows, int first, int end) {
    const auto columns = static_cast<std::size_t>(rows.Columns());
    if (seen_.size() < columns) {
        // Only columns from 1 on are counted, since column 0 is always text: a first call with 5
        // columns adds 4, and a later one growing to 7 adds 2.
        unfilled_ += columns - std::max<std::size_t>(seen_.size(), 1);
        seen_.resize(columns);
    }
    for (int row = first; row < end; ++row) {
        // Once every column has had a cell, a row of whole numbers after its
        // name changes no kind: most rows of a game's table are such rows.
        if (unfilled_ == 0) {
            const std::string_view text = rows.Text(row);
            const std::size_t name = FindCharacter(text, ';');
            // A row with no ";" has only its first cell, which is text.
            if (name == std::string_view::npos || DigitsAndSeparatorsOnly(text.substr(name + 1))) {
                continue;
            }
        }
        const RowCells cells = rows.Cells(row);
        // The first column is text whatever it holds.
        for (int column = 1; column < cells.Count(); ++column) {
            Seen& seen = seen_[static_cast<std::size_t>(column)];
            // A column once found to hold something that is not a number is not looked at again.
            if (!seen.number) {
                continue;
            }
            const std::string_view text = cells.Cell(column);
            if (text.empty()) {
                continue;
            }
            if (!seen.filled) {
                seen.filled = true;
                --unfilled_;
            }
            if (IsWholeNumber(text)) {
                continue;
            }
            seen.whole = false;
            // After one cell that is not whole the column can be Decimal at best: "3", "2.5", "4"
            // give Decimal, and a later "x" leaves it Text.
            seen.number = IsDecimalNumber(text);
        }
    }
}

void ColumnKinds::Decide() {
    kinds_.assign(seen_.size(), ColumnKind::Text);
    for (std::size_t column = 1; column < seen_.size(); ++column) {
        const Seen& seen = seen_[column];
        // A column with no non-empty cell stays Text.
        if (seen.filled && seen.number) {
            kinds_[column] = seen.whole ? ColumnKind::Number : ColumnKind::Decimal;
        }
    }
    decided_ = true;
}

ColumnKind ColumnKinds::Kind(int column) const {
    // Before Decide kinds_ is empty, so every column reads as Text.
    return column >= 0 && static_cast<std::size_t>(column) < kinds_.size()
               ? kinds_[static_cast<std::size_t>(column)]
               : ColumnKind::Text;
}

bool ColumnKinds::Fits(int column, std::string_view text) const {
    const ColumnKind kind = Kind(column);
    // Empty and whole-number text fits any column, and decimal text fits a Decimal one; a Text
    // column takes anything.
    return kind == ColumnKind::Text || text.empty() || IsWholeNumber(text) ||
           (kind == ColumnKind::Decimal && IsDecimalNumber(text));
}

}  // namespace table
