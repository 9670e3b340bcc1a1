#include "table_editor/cell_clipboard.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/language_file.h"
#include "platform/platform.h"
#include "table/tab_text.h"
#include "table_editor/document_view.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/row_views.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The cell at place r, c of rows when the first lands on origin.
tk::Cell CellAt(tk::Cell origin, std::size_t r, std::size_t c) {
    return {origin.row + static_cast<int>(r), origin.column + static_cast<int>(c)};
}

// The first cell, row by row, that a table cell cannot hold, or false. A table
// field ends at ";" or a line end, ASCII bytes found alike in UTF-8 and in the
// program's code page.
bool FindUnfitCell(const Rows& rows, tk::Cell origin, tk::Cell& found) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].find_first_of(";\r\n") != std::string::npos) {
                found = CellAt(origin, r, c);
                return true;
            }
        }
    }
    return false;
}

// Each cell of rows, given in UTF-8, in the program's code page; false with
// the first cell before stop, row by row, that the code page cannot hold.
// The cells, free of line breaks, convert in one call joined by line feeds,
// which the code page writes as the same byte and never inside a character;
// cell by cell only to name the cell that does not.
bool ToCodePage(Rows& rows, tk::Cell origin, tk::Cell stop, tk::Cell& found) {
    const auto before = [](tk::Cell a, tk::Cell b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    std::string joined;
    std::string converted;
    if (stop.row < 0) {
        for (const std::vector<std::string>& row : rows) {
            for (const std::string& cell : row) {
                joined.append(cell).push_back('\n');
            }
        }
        if (platform::Utf8ToAnsiExactly(joined, converted) && TableHolds(converted)) {
            std::size_t at = 0;
            for (std::vector<std::string>& row : rows) {
                for (std::string& cell : row) {
                    const std::size_t end = converted.find('\n', at);
                    cell.assign(converted, at, end - at);
                    at = end + 1;
                }
            }
            return true;
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const tk::Cell cell = CellAt(origin, r, c);
            if (stop.row >= 0 && !before(cell, stop)) {
                return true;
            }
            if (!platform::Utf8ToAnsiExactly(rows[r][c], converted) || !TableHolds(converted)) {
                found = cell;
                return false;
            }
            rows[r][c] = converted;
        }
    }
    return true;
}

}  // namespace

namespace {

// The rows of block as the grid shows them, as a store of their own.
table::RowStore ShownRowsSnapshot(const tk::CellBlock& block) {
    const int first = ToDocument(block.first).row;
    const int last = ToDocument(block.last).row;
    if (!RowsMapped() && first >= 0 && last - first == block.last.row - block.first.row) {
        return Document().Rows().Snapshot(first, last - first + 1);
    }
    // Rows a view leaves out lie between, or rows that are not the table's.
    const tk::Control grid = TableControl(TableRole::TableGrid);
    table::RowStore rows;
    rows.SetColumns(Document().ColumnCount());
    std::vector<std::string> texts;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        texts.clear();
        for (int column = 0; column <= block.last.column; ++column) {
            texts.push_back(tk::CellText(grid, row, column));
        }
        rows.AppendRow({texts.begin(), texts.end()});
    }
    return rows;
}

}  // namespace

void ShowPasteRefusal(const LanguageMessage& message, tk::Cell cell) {
    ShowLanguageMessage(
        message, {},
        {{"{row}", std::to_string(cell.row + 1)}, {"{column}", std::to_string(cell.column + 1)}});
}

void CopyBlock() {
    if (!GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    // The block as it is now, whatever is edited before the text is asked for.
    auto rows = std::make_shared<const table::RowStore>(ShownRowsSnapshot(block));
    const auto makeText = [rows, block] {
        return platform::AnsiToUtf8(table::TabText(*rows, block.first.column, block.last.column));
    };
    if (!tk::OfferClipboardText(makeText)) {
        ShowLanguageMessage(messages::kClipboardUnavailable);
    }
}

void PasteBlock() {
    ReadWholeTable();
    if (!GridHasCells()) {
        return;
    }
    std::string clipboard;
    if (!tk::ReadClipboardText(clipboard)) {
        ShowLanguageMessage(messages::kClipboardUnavailable);
        return;
    }
    const tk::Cell origin = SelectedBlock().first;
    // Only the cells that land in the table are split, checked and converted:
    // a paste costs what it changes, whatever the clipboard holds.
    Rows rows =
        table::SplitTabText(clipboard, static_cast<std::size_t>(GridRowCount() - origin.row),
                            static_cast<std::size_t>(Document().ColumnCount() - origin.column));
    // Of a cell that breaks the table and a cell the code page cannot hold,
    // the first one is named.
    tk::Cell broken{-1, 0};
    FindUnfitCell(rows, origin, broken);
    tk::Cell missing;
    if (!ToCodePage(rows, origin, broken, missing)) {
        ShowPasteRefusal(messages::kPasteCharacterMissing, missing);
        return;
    }
    if (broken.row >= 0) {
        ShowPasteRefusal(messages::kPasteFieldBreak, broken);
        return;
    }
    std::vector<table::NewText> texts;
    tk::Cell last = origin;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const tk::Cell cell = CellAt(origin, r, c);
            texts.push_back({ToDocument(cell), std::move(rows[r][c])});
            last = {std::max(last.row, cell.row), std::max(last.column, cell.column)};
        }
    }
    if (texts.empty()) {
        return;
    }
    Document().EditCells(texts);
    SelectBlock(origin, last);
}

void ClearBlock() {
    if (!GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    std::vector<table::NewText> texts;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        for (int column = block.first.column; column <= block.last.column; ++column) {
            const table::Cell cell = ToDocument({row, column});
            if (!Document().CellText(cell.row, cell.column).empty()) {
                texts.push_back({cell, {}});
            }
        }
    }
    Document().EditCells(texts);
}
