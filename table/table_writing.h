// Writing a table document in the table file's format: the header keys as
// read, then each row's cells and its fields beyond them, each followed by
// ";", every line ended by CR LF.
#pragma once

#include "table/table_document.h"
#include "table/table_file.h"

namespace table {

// The first field that cannot be written so that it reads back the same: its
// row (0 for the header line, 1 for the first row) and column, both counted
// as the player sees them. No row while every field can.
struct CutCell {
    int row = -1;
    int column = 0;
};

// Writes the table from the start of the file and ends the file there. False
// when the file could not take all of it, or at the first field that would
// not read back the same, which cut then names.
bool WriteTable(const TableDocument& document, FileNumber file, CutCell& cut);

}  // namespace table
