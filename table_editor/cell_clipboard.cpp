#include "table_editor/cell_clipboard.h"

#include <string>
#include <string_view>
#include <vector>

#include "localisation/language_file.h"
#include "platform/platform.h"
#include "table_editor/edit_history.h"
#include "table_editor/grid_cursor.h"
#include "table_editor/tab_text.h"
#include "table_editor/table_window_layout.h"

namespace {

tk::Control Grid() {
    return TableControl(TableRole::TableGrid);
}

using Rows = std::vector<std::vector<std::string>>;

// The first cell, row by row, that a table cell cannot hold, or false. The
// cells are in the program's code page; a table field ends at ";" or a line end.
bool FindUnfitCell(const Rows& rows, tk::Cell origin, tk::Cell& found) {
    const int tableRows = tk::RowCount(Grid());
    const int tableColumns = tk::ColumnCount(Grid());
    for (std::size_t r = 0; r < rows.size() && origin.row + static_cast<int>(r) < tableRows; ++r) {
        const std::vector<std::string>& row = rows[r];
        for (std::size_t c = 0;
             c < row.size() && origin.column + static_cast<int>(c) < tableColumns; ++c) {
            if (row[c].find_first_of(";\r\n") != std::string::npos) {
                found = {origin.row + static_cast<int>(r), origin.column + static_cast<int>(c)};
                return true;
            }
        }
    }
    return false;
}

// Each cell of rows, given in UTF-8, in the program's code page; false with
// the first cell inside the table that the code page cannot hold.
bool ToCodePage(Rows& rows, tk::Cell origin, tk::Cell& found) {
    const int tableRows = tk::RowCount(Grid());
    const int tableColumns = tk::ColumnCount(Grid());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            std::string converted;
            const tk::Cell cell{origin.row + static_cast<int>(r),
                                origin.column + static_cast<int>(c)};
            if (platform::Utf8ToAnsiExactly(rows[r][c], converted)) {
                rows[r][c] = std::move(converted);
            } else if (cell.row < tableRows && cell.column < tableColumns) {
                found = cell;
                return false;
            }
        }
    }
    return true;
}

void ShowRefusal(const LanguageMessage& message, tk::Cell cell) {
    ShowLanguageMessage(
        message, {},
        {{"{row}", std::to_string(cell.row + 1)}, {"{column}", std::to_string(cell.column + 1)}});
}

}  // namespace

void CopyBlock() {
    const tk::Control grid = Grid();
    if (!GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    std::string text;
    std::vector<std::string_view> cells;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        tk::ReadRow(grid, row, cells);
        if (row == block.first.row) {
            // The first row's size tells roughly how much the block takes.
            std::size_t size = 0;
            for (const std::string_view cell : cells) {
                size += cell.size() + 1;
            }
            text.reserve((size + 2) * static_cast<std::size_t>(block.last.row - row + 1));
        }
        for (int column = block.first.column; column <= block.last.column; ++column) {
            if (column > block.first.column) {
                text += '\t';
            }
            AppendTabCell(text, cells[static_cast<std::size_t>(column)]);
        }
        text += "\r\n";
    }
    if (!tk::SetClipboardText(platform::AnsiToUtf8(text))) {
        ShowLanguageMessage(messages::kClipboardUnavailable);
    }
}

void PasteBlock() {
    const tk::Control grid = Grid();
    if (!GridHasCells()) {
        return;
    }
    std::string clipboard;
    if (!tk::ReadClipboardText(clipboard)) {
        ShowLanguageMessage(messages::kClipboardUnavailable);
        return;
    }
    const tk::Cell origin = SelectedBlock().first;
    // Usually the whole text converts at once; else cell by cell, to name the
    // first cell that cannot be held (one beyond the table does not count).
    Rows rows;
    std::string converted;
    bool converts = platform::Utf8ToAnsiExactly(clipboard, converted);
    tk::Cell missing;
    if (converts) {
        rows = SplitTabText(converted);
    } else {
        rows = SplitTabText(clipboard);
        converts = ToCodePage(rows, origin, missing);
    }
    // ";" and line breaks are ASCII, found alike in either text.
    tk::Cell broken;
    const bool breaks = FindUnfitCell(rows, origin, broken);
    const auto before = [](tk::Cell a, tk::Cell b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (breaks && (converts || before(broken, missing))) {
        ShowRefusal(messages::kPasteFieldBreak, broken);
        return;
    }
    if (!converts) {
        ShowRefusal(messages::kPasteCharacterMissing, missing);
        return;
    }
    std::vector<CellText> texts;
    tk::Cell last = origin;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const tk::Cell cell{origin.row + static_cast<int>(r),
                                origin.column + static_cast<int>(c)};
            if (cell.row < tk::RowCount(grid) && cell.column < tk::ColumnCount(grid)) {
                texts.push_back({cell, std::move(rows[r][c])});
                last = {std::max(last.row, cell.row), std::max(last.column, cell.column)};
            }
        }
    }
    if (texts.empty()) {
        return;
    }
    EditCells(texts);
    SelectBlock(origin, last);
}

void ClearBlock() {
    const tk::Control grid = Grid();
    if (!GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    std::vector<CellText> texts;
    std::vector<std::string_view> cells;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        tk::ReadRow(grid, row, cells);
        for (int column = block.first.column; column <= block.last.column; ++column) {
            if (!cells[static_cast<std::size_t>(column)].empty()) {
                texts.push_back({{row, column}, {}});
            }
        }
    }
    EditCells(texts);
}
