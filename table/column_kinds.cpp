#include "table/column_kinds.h"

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
    return points == 1 && digits > 0;
}

void ColumnKinds::Clear() {
    seen_.clear();
    kinds_.clear();
    decided_ = false;
}

void ColumnKinds::Take(const RowStore& rows, int first, int end) {
    const auto columns = static_cast<std::size_t>(rows.Columns());
    if (seen_.size() < columns) {
        seen_.resize(columns);
    }
    for (int row = first; row < end; ++row) {
        const RowCells cells = rows.Cells(row);
        // The first column is text whatever it holds.
        for (int column = 1; column < cells.Count(); ++column) {
            Seen& seen = seen_[static_cast<std::size_t>(column)];
            if (!seen.number) {
                continue;
            }
            const std::string_view text = cells.Cell(column);
            if (text.empty()) {
                continue;
            }
            seen.filled = true;
            if (IsWholeNumber(text)) {
                continue;
            }
            seen.whole = false;
            if (IsDecimalNumber(text)) {
                seen.point = true;
            } else {
                seen.number = false;
            }
        }
    }
}

void ColumnKinds::Decide() {
    kinds_.assign(seen_.size(), ColumnKind::Text);
    for (std::size_t column = 1; column < seen_.size(); ++column) {
        const Seen& seen = seen_[column];
        if (seen.filled && seen.number) {
            kinds_[column] = seen.whole ? ColumnKind::Number : ColumnKind::Decimal;
        }
    }
    decided_ = true;
}

ColumnKind ColumnKinds::Kind(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < kinds_.size()
               ? kinds_[static_cast<std::size_t>(column)]
               : ColumnKind::Text;
}

bool ColumnKinds::Fits(int column, std::string_view text) const {
    switch (Kind(column)) {
        case ColumnKind::Text:
            return true;
        case ColumnKind::Number:
        case ColumnKind::Decimal:
            return text.empty() || IsWholeNumber(text) ||
                   (Kind(column) == ColumnKind::Decimal && IsDecimalNumber(text));
    }
    return true;
}

}  // namespace table
