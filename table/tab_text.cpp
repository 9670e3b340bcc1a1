#include "table/tab_text.h"

namespace table {

namespace {

// Cells are short: one pass over the bytes beats a search for each of four.
bool NeedsQuotes(std::string_view cell) {
    for (const char c : cell) {
        if (c == '\t' || c == '"' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string TabText(const RowStore& rows, int firstColumn, int lastColumn) {
    std::string text;
    for (int row = 0; row < rows.Count(); ++row) {
        const RowCells cells = rows.Cells(row);
        if (row == 0) {
            // The first row's size tells roughly how much the block takes.
            text.reserve((cells.Text().size() + 2) * static_cast<std::size_t>(rows.Count()));
        }
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (column > firstColumn) {
                text += '\t';
            }
            AppendTabCell(text, column < cells.Count() ? cells.Cell(column) : std::string_view());
        }
        text += "\r\n";
    }
    return text;
}

void AppendTabCell(std::string& text, std::string_view cell) {
    if (!NeedsQuotes(cell)) {
        text += cell;
        return;
    }
    text += '"';
    for (const char c : cell) {
        text += c;
        if (c == '"') {
            text += '"';
        }
    }
    text += '"';
}

std::vector<std::vector<std::string>> SplitTabText(std::string_view text, std::size_t maxRows,
                                                   std::size_t maxColumns) {
    std::vector<std::vector<std::string>> rows;
    if (maxRows == 0) {
        return rows;
    }
    std::vector<std::string> row;
    std::size_t column = 0;  // the cell's place in its row, kept or not
    std::string cell;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        const bool keep = column < maxColumns;
        cell.clear();
        if (text[i] == '"') {
            // A quoted cell: up to the quote that is not doubled.
            ++i;
            while (i < size) {
                if (text[i] == '"') {
                    if (i + 1 < size && text[i + 1] == '"') {
                        if (keep) {
                            cell += '"';
                        }
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                const std::size_t quote = text.find('"', i);
                const std::size_t stop = quote == std::string_view::npos ? size : quote;
                if (keep) {
                    cell.append(text.substr(i, stop - i));
                }
                i = stop;
            }
        }
        // Unquoted text, or what follows a closing quote before the cell ends.
        const std::size_t end = text.find_first_of("\t\r\n", i);
        const std::size_t stop = end == std::string_view::npos ? size : end;
        if (keep) {
            cell.append(text.substr(i, stop - i));
            row.push_back(cell);
        }
        ++column;
        i = stop;
        if (i == size) {
            break;
        }
        if (text[i] == '\t') {
            ++i;
            if (i == size && column < maxColumns) {
                row.emplace_back();
            }
            continue;
        }
        // A line end: CR LF, LF or CR.
        i += text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
        rows.push_back(std::move(row));
        row.clear();
        column = 0;
        if (rows.size() == maxRows) {
            return rows;
        }
    }
    if (column > 0) {
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace table
