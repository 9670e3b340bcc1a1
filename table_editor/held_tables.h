// Tables changed by a replacement over all tables while the table window did
// not show them: read into documents held in memory, with the replacement as
// their undo step, until the player saves them. The table window takes a held
// table over when it opens its file; the main window asks about the rest as
// it closes.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "table/table_document.h"

// Whether two paths name one file: the same text, or one file of one volume.
bool SameFile(const std::string& first, const std::string& second);

// Reads the table at path whole into document, its columns' kinds decided as
// the table window decides them; false, with the path and the reason in
// failure, when it could not be read in full.
bool ReadTableWhole(const std::string& path, table::TableDocument& document, std::string& failure);

// The table held for path's file; null when none is.
table::TableDocument* HeldTable(const std::string& path);
// Holds document, read from path's file as version found it, as the table of
// path from now on; the held document.
table::TableDocument& HoldTable(const std::string& path, table::TableDocument document,
                                const platform::FileVersion& version);
// Moves the table held for path's file into document and holds it no more;
// false when none is held. A held table whose file changed since it was read
// is let go, saying so, rather than shown over what the file holds now.
bool TakeHeldTable(const std::string& path, table::TableDocument& document);
// The paths of held tables that differ from their files.
std::vector<std::string> ChangedHeldTables();
// Forgets every held table, as at the program's start.
void DropHeldTables();

// Whether the main window may close as far as held tables go: none has
// unsaved changes, or the player saved them all (Yes, and every save worked)
// or let them go (No).
bool MayLeaveHeldTables();
