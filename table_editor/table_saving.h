// Writing TableGrid back over the open table file.
#pragma once

#include <string>

#include "table/table_document.h"
#include "table/table_file.h"
#include "table/table_writing.h"

// Writes the header keys and every row over the table file, makes the publish
// copy of a table chosen in the open dialog, and confirms.
void SaveTable();

// Writes document over the file path names, as one replace of the whole file.
// open, a file the caller holds open at path (null for none), is closed for
// the replace and open at path again afterwards. False, with the reason in
// failure, when the old table stays; or with a field in cut that would not
// read back the same, and then nothing was written.
bool WriteTableOver(const table::TableDocument& document, const std::string& path, FileNumber* open,
                    std::string& failure, table::CutCell& cut);
