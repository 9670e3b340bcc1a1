// Rows moving into and out of the grid, with what the table window keeps of
// them by row: fields beyond the columns, and the texts changed cells had at
// the last load or save, which keep their marks.
#pragma once

#include "state/app_state.h"

// Takes rows.count rows from rows.first on out of the grid into rows.
void TakeRowsOut(RowChange& rows);

// Puts the rows held by rows back in before row rows.first.
void PutRowsIn(RowChange& rows);
