// The kind of value each column of a table holds, decided from the cells the
// file held when it was opened: whole numbers, decimal numbers, or any text.
// A cell of a number column that holds something else would make the game
// misread the table, so the window marks it and asks before saving it.
#pragma once

#include <string_view>
#include <vector>

#include "table/row_store.h"

namespace table {

enum class ColumnKind { Text, Number, Decimal };

// An optional sign, then digits.
bool IsWholeNumber(std::string_view text);
// An optional sign, then digits with one decimal point among or before them.
bool IsDecimalNumber(std::string_view text);

class ColumnKinds {
public:
    // Forgets every column.
    void Clear();
    // Takes the cells of rows first to end - 1 as they are, as the file held them.
    void Take(const RowStore& rows, int first, int end);
    // Decides the kinds from every row taken; until then every column is text.
    void Decide();
    bool Decided() const { return decided_; }

    // The first column names the row and is always text, as is a column of
    // no cells or of any other text. A column of numbers some of which have
    // a decimal point is decimal.
    ColumnKind Kind(int column) const;
    // Whether text may stand in the column: any text in a text column, and an
    // empty cell in any column, a value not given yet (an inserted row's)
    // rather than a wrong one.
    bool Fits(int column, std::string_view text) const;

private:
    struct Seen {
        bool whole = true;    // every filled cell a whole number
        bool number = true;   // every filled cell a whole or decimal number
        bool filled = false;  // some cell not empty
    };
    std::vector<Seen> seen_;
    std::size_t unfilled_ = 0;  // columns after the first with no cell filled yet
    std::vector<ColumnKind> kinds_;
    bool decided_ = false;
};

}  // namespace table
