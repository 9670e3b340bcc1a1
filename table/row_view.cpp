/*
 * Filters and sorts the rows shown from a RowStore. FilteredRows takes each row's whole text, cuts
 * out a column's field with FieldOf and hands it to a CellFilter. In a number or decimal column
 * the filter may compare values rather than match text. SortRows then orders such a list of row
 * numbers by one column, and CellNumber reads cells as doubles for both.
 */
#include "table/row_view.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "table/cell_search.h"
#include "text/byte_text.h"

namespace table {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The column's field of a row's bytes. ";" is never the second byte of a
// character in the program's code page, so the separators are found by
// their byte alone, eight bytes at a step, up to the column's field.
std::string_view FieldOf(std::string_view row, int column) {
    constexpr std::uint64_t kSeparators = 0x3B3B3B3B3B3B3B3BULL;
    std::size_t at = 0;
    std::size_t begin = 0;
    int before = column;  // separators still to pass
    // Whole eight-byte words are scanned first, and bytes left over are scanned one at a time
    // below. Matches are taken lowest bit first, and a byte's position is its trailing zero count
    // divided by eight.
    for (; at + 8 <= row.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, row.data() + at, sizeof word);
        for (std::uint64_t found = EqualBytes(word, kSeparators); found != 0; found &= found - 1) {
            const std::size_t position = at + static_cast<std::size_t>(std::countr_zero(found) / 8);
            if (before == 0) {
                return row.substr(begin, position - begin);
            }
            --before;
            begin = position + 1;
        }
    }
    for (; at < row.size(); ++at) {
        if (row[at] == ';') {
            if (before == 0) {
                return row.substr(begin, at - begin);
            }
            --before;
            begin = at + 1;
        }
    }
    // A row with too few fields gives the empty text. For "a;bc;d", column 1 gives "bc", and
    // column 2 gives the "d" after the last separator.
    return before == 0 ? row.substr(begin) : std::string_view();
}

bool IsNumberKind(ColumnKind kind) {
    return kind == ColumnKind::Number || kind == ColumnKind::Decimal;
}

}  // namespace

bool CellNumber(std::string_view cell, double& number) {
    // Most cells of a number column are short whole numbers: read at once.
    const bool minus = !cell.empty() && cell.front() == '-';
    const std::string_view digits = cell.substr(minus || (!cell.empty() && cell.front() == '+'));
    // Fifteen digits stay below 2^53, so the int64 sum and its double are exact. "+42" gives 42;
    // any non-digit falls through to the full check.
    if (!digits.empty() && digits.size() <= 15) {
        std::int64_t value = 0;
        std::size_t i = 0;
        for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
            value = value * 10 + (digits[i] - '0');
        }
        if (i == digits.size()) {
            number = static_cast<double>(minus ? -value : value);
            return true;
        }
    }
    if (!IsWholeNumber(cell) && !IsDecimalNumber(cell)) {
        return false;
    }
    // from_chars takes a minus sign only.
    const bool plus = cell.front() == '+';
    const char* first = cell.data() + (plus ? 1 : 0);
    // The number must use the whole cell; any bytes left after it make this fail.
    const auto [end, error] = std::from_chars(first, cell.data() + cell.size(), number);
    return error == std::errc() && end == cell.data() + cell.size();
}

CellFilter::CellFilter(std::string_view text, ColumnKind kind) : text_(text) {
    if (!IsNumberKind(kind)) {
        return;
    }
    const std::string_view trimmed = Trimmed(text);
    // "a..b" is a range, with spaces allowed around each end. It compares only when both ends are
    // numbers and low is not above high, so "10..3" is not a comparison.
    if (const std::size_t dots = trimmed.find(".."); dots != std::string_view::npos) {
        compares_ = CellNumber(Trimmed(trimmed.substr(0, dots)), low_) &&
                    CellNumber(Trimmed(trimmed.substr(dots + 2)), high_) && low_ <= high_;
        return;
    }
    struct Operator {
        std::string_view text;
        bool low, high, in;
    };
    // The two-character operators come first, so ">=5" is not read as ">" followed by "=5". ">=5"
    // gives an included low of 5 and a high of HUGE_VAL; "=5" makes both bounds an included 5.
    constexpr Operator kOperators[] = {{">=", true, false, true},
                                       {"<=", false, true, true},
                                       {">", true, false, false},
                                       {"<", false, true, false},
                                       {"=", true, true, true}};
    for (const Operator& op : kOperators) {
        if (!trimmed.starts_with(op.text)) {
            continue;
        }
        double value = 0;
        if (!CellNumber(Trimmed(trimmed.substr(op.text.size())), value)) {
            return;
        }
        compares_ = true;
        low_ = op.low ? value : -HUGE_VAL;
        high_ = op.high ? value : HUGE_VAL;
        lowIn_ = highIn_ = op.in;
        return;
    }
}

bool CellFilter::Keeps(std::string_view cell) const {
    if (!compares_) {
        return CellHolds(cell, text_);
    }
    // A cell that is not a number fails every comparison, so empty and text cells drop out.
    double value = 0;
    return CellNumber(cell, value) && (lowIn_ ? value >= low_ : value > low_) &&
           (highIn_ ? value <= high_ : value < high_);
}

std::vector<int> FilteredRows(const RowStore& rows, const ColumnKinds& kinds,
                              std::span<const ColumnFilter> filters) {
    struct Test {
        int column;
        CellFilter filter;
    };
    std::vector<Test> tests;
    for (const ColumnFilter& filter : filters) {
        // Empty filters and columns outside the table are left out; with no tests left, all_of
        // keeps every row.
        if (!filter.text.empty() && filter.column >= 0 && filter.column < rows.Columns()) {
            tests.push_back({filter.column, CellFilter(filter.text, kinds.Kind(filter.column))});
        }
    }
    std::vector<int> kept;
    for (int row = 0; row < rows.Count(); ++row) {
        const std::string_view text = rows.Text(row);
        const bool keeps = std::all_of(tests.begin(), tests.end(), [&](const Test& test) {
            return test.filter.Keeps(FieldOf(text, test.column));
        });
        if (keeps) {
            kept.push_back(row);
        }
    }
    return kept;
}

void SortRows(const RowStore& rows, const ColumnKinds& kinds, RowSort sort,
              std::vector<int>& shown) {
    if (sort.order == SortOrder::None || sort.column < 0 || sort.column >= rows.Columns()) {
        return;
    }
    // Each row's key taken once: numbers first, then other texts, then
    // empty cells.
    struct Key {
        double number;
        std::string_view text;
        int rank;
        int row;
    };
    const bool numbers = IsNumberKind(kinds.Kind(sort.column));
    std::vector<Key> keys;
    keys.reserve(shown.size());
    for (const int row : shown) {
        Key key{0, FieldOf(rows.Text(row), sort.column), 1, row};
        if (key.text.empty()) {
            key.rank = 2;
        } else if (numbers && CellNumber(key.text, key.number)) {
            key.rank = 0;
        }
        keys.push_back(key);
    }
    const bool down = sort.order == SortOrder::Down;
    // Only comparisons within a rank are reversed, so in both orders numbers come first and empty
    // cells last. The stable sort keeps equal keys in their order in shown. Sorting up, a number
    // column with "10", "9", "x" and "" gives 9, 10, x, then the empty cell.
    std::stable_sort(keys.begin(), keys.end(), [down](const Key& a, const Key& b) {
        if (a.rank != b.rank) {
            return a.rank < b.rank;
        }
        if (a.rank == 0 && a.number != b.number) {
            return down ? b.number < a.number : a.number < b.number;
        }
        return down ? b.text < a.text : a.text < b.text;
    });
    for (std::size_t i = 0; i < keys.size(); ++i) {
        shown[i] = keys[i].row;
    }
}

}  // namespace table
