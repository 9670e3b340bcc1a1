// Faults for the table window's fuzz target: the next save of a table fails
// where a full disk or a locked file would make it fail, or its file cannot be
// opened again once the new table is in place.
#pragma once

namespace fuzz {

enum class SaveFault {
    None,
    Create,   // the new file beside the table cannot be made
    Write,    // writing the new file fails
    Replace,  // the new file cannot take the table's place
    Reopen,   // the table, once replaced, cannot be opened again
};

// Arms one fault for the calls that follow; None disarms it.
void FailInNextSave(SaveFault fault);

}  // namespace fuzz
