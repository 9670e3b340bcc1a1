// Finding a text in a table's cells and replacing it, character by character
// in the program's code page: ASCII letters match without regard to case,
// every other character exactly, and a match never starts or ends inside a
// two-byte character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/edit_history.h"
#include "table/row_store.h"

namespace table {

// Whether needle occurs in cell at byte at, which starts a character.
bool MatchesAt(std::string_view cell, std::size_t at, std::string_view needle);

// Whether cell holds needle anywhere; the empty needle is in every cell.
bool CellHolds(std::string_view cell, std::string_view needle);

// The first column from column first on whose cell holds needle, or -1;
// found is that cell's text. The row's cells are taken as the table's
// reading split them.
int FindInRow(const RowCells& row, std::string_view needle, int first,
              std::string_view* found = nullptr);
// The same for a row of the store: a row whose bytes hold no place where
// needle could start is passed over without being split into its cells.
int FindInRow(const RowStore& rows, int row, std::string_view needle, int first,
              std::string_view* found = nullptr);

// cell with every occurrence of needle replaced, from the left.
std::string ReplaceInCell(std::string_view cell, std::string_view needle,
                          std::string_view replacement);

// Every cell of the block that holds needle, row by row, each row's from the
// left, added to found.
void FindCellsHolding(const RowStore& rows, std::string_view needle, CellBlock block,
                      std::vector<Cell>& found);
// Every cell of the block that holds needle, its text before and after the
// replacement; cells the replacement leaves as they were are none of them.
std::vector<CellEdit> ReplacementsIn(const RowStore& rows, std::string_view needle,
                                     std::string_view replacement, CellBlock block);

}  // namespace table
