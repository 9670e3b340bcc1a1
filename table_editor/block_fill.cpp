#include "table_editor/block_fill.h"

#include <string>
#include <vector>

#include "localisation/language_file.h"
#include "table_editor/cell_clipboard.h"
#include "table_editor/document_view.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

using namespace TableRole;

// Gives the cells of block their new texts as one step; rows of the grid
// that are no rows of the table (a copy's rows shown in place) keep theirs.
void EditBlock(tk::CellBlock block, const std::vector<std::string>& columnTexts, int fromRow) {
    std::vector<table::NewText> texts;
    for (int row = fromRow; row <= block.last.row; ++row) {
        for (int column = block.first.column; column <= block.last.column; ++column) {
            const table::Cell cell = ToDocument({row, column});
            if (cell.row >= 0) {
                texts.push_back(
                    {cell, columnTexts[static_cast<std::size_t>(column - block.first.column)]});
            }
        }
    }
    Document().EditCells(texts);
}

}  // namespace

void FillBlockWithEdit() {
    if (!tk::IsShown(TableControl(CellEditor))) {
        return;
    }
    const std::string text = tk::Text(TableControl(CellEditor));
    const tk::CellBlock block = SelectedBlock();
    const tk::Cell current = TableWindow().currentCell;
    // The editor takes neither ";" nor a line break, nor a character the
    // table cannot hold; a text that reached it anyhow fills nothing.
    const bool breaks = text.find_first_of(";\r\n") != std::string::npos;
    if (breaks || !TableHolds(text)) {
        ShowPasteRefusal(breaks ? messages::kPasteFieldBreak : messages::kPasteCharacterMissing,
                         block.first);
        return;
    }
    tk::SetShown(TableControl(CellEditor), false);
    tk::ResumeDrawing(TableControl(TableGrid));
    const int columns = block.last.column - block.first.column + 1;
    EditBlock(block, std::vector<std::string>(static_cast<std::size_t>(columns), text),
              block.first.row);
    SelectBlock(current, TableWindow().blockAnchor);
    tk::GiveFocus(TableControl(TableGrid));
}

void FillDown() {
    ReadWholeTable();
    if (!GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    const int source = block.first.row == block.last.row ? block.first.row - 1 : block.first.row;
    if (source < 0) {
        return;
    }
    std::vector<std::string> texts;
    for (int column = block.first.column; column <= block.last.column; ++column) {
        texts.push_back(tk::CellText(TableControl(TableGrid), source, column));
    }
    EditBlock(block, texts, source + 1);
    SelectBlock(TableWindow().currentCell, TableWindow().blockAnchor);
}
