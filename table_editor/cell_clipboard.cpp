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

void ShowRefusal(const LanguageMessage& message, tk::Cell cell) {
    ShowLanguageMessage(
        message, {},
        {{"{row}", std::to_string(cell.row + 1)}, {"{column}", std::to_string(cell.column + 1)}});
}

}  // namespace

void CopyBlock() {
    if (!GridHasCells()) {
        return;
    }
    const tk::CellBlock block = SelectedBlock();
    // The block as it is now, whatever is edited before the text is asked for.
    auto rows = std::make_shared<const table::RowStore>(
        Document().Rows().Snapshot(block.first.row, block.last.row - block.first.row + 1));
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
        table::SplitTabText(clipboard, static_cast<std::size_t>(Document().RowCount() - origin.row),
                            static_cast<std::size_t>(Document().ColumnCount() - origin.column));
    // Of a cell that breaks the table and a cell the code page cannot hold,
    // the first one is named.
    tk::Cell broken{-1, 0};
    FindUnfitCell(rows, origin, broken);
    tk::Cell missing;
    if (!ToCodePage(rows, origin, broken, missing)) {
        ShowRefusal(messages::kPasteCharacterMissing, missing);
        return;
    }
    if (broken.row >= 0) {
        ShowRefusal(messages::kPasteFieldBreak, broken);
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
            if (!Document().CellText(row, column).empty()) {
                texts.push_back({{row, column}, {}});
            }
        }
    }
    Document().EditCells(texts);
}
