// Writing a table document in its file's format and encoding: the header line
// and every row never changed as they were read, each with its own line end;
// a changed or new row as its cells and its fields beyond them, each followed
// by ";", with the table's line end. The last line ends as the file's did.
#pragma once

#include "table/table_document.h"
#include "table/table_file.h"

namespace table {

// The first field that cannot be written so that it reads back the same, or
// that the file's encoding has no place for: its row (1 for the first row)
// and column, both counted as the player sees them. No row while every field
// can be written.
struct CutCell {
    int row = -1;
    int column = 0;
    bool unencodable = false;
};

// Writes the table from the start of the file and ends the file there. False
// when the file could not take all of it, or at the first field that cannot
// be written, which cut then names.
bool WriteTable(const TableDocument& document, FileNumber file, CutCell& cut);

}  // namespace table
