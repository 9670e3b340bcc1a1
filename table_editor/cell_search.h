// Finding a text in the grid's cells and replacing it, character by character
// in the program's code page: ASCII letters match without regard to case,
// every other character exactly, and a match never starts or ends inside a
// two-byte character.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/grid_rows.h"

// Whether needle occurs in cell at byte at, which starts a character.
bool MatchesAt(std::string_view cell, std::size_t at, std::string_view needle);

// The first column from column first on whose cell holds needle, or -1;
// found is that cell's text. The row's cells are taken as the table's
// reading split them.
int FindInRow(const tk::RowCells& row, std::string_view needle, int first,
              std::string_view* found = nullptr);

// cell with every occurrence of needle replaced, from the left.
std::string ReplaceInCell(std::string_view cell, std::string_view needle,
                          std::string_view replacement);
