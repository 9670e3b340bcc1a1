// Blocks of cells as the tab-separated text that spreadsheets put on the
// clipboard: a tab between cells, CR LF after each row, and a cell holding a
// tab, a quote or a line break in quotes, its quotes doubled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table/row_store.h"

namespace table {

// Adds one cell to text, quoted where it needs to be.
void AppendTabCell(std::string& text, std::string_view cell);

// The cells of columns first to last of every row of rows as tab-separated text.
std::string TabText(const RowStore& rows, int firstColumn, int lastColumn);

// The rows of cells in text, as spreadsheets write it: rows end at CR LF, LF
// or CR, and a line end after the last row makes no empty row. A cell that
// starts with a quote runs to the next lone quote, line breaks and tabs
// included. The bytes tab, quote, CR and LF are ASCII, never part of a
// character of the program's code page or of UTF-8, so text may be either.
// Only the first maxRows rows are split, and only the first maxColumns cells
// of each kept: what lies beyond is passed over without being copied.
std::vector<std::vector<std::string>> SplitTabText(std::string_view text,
                                                   std::size_t maxRows = SIZE_MAX,
                                                   std::size_t maxColumns = SIZE_MAX);

}  // namespace table
