// The rows of a report view, kept compact for the backends: each row is one
// block of bytes holding its cells back to back behind a table of their ends,
// so that a table of a hundred thousand rows costs little more than its file.
#pragma once

#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tk {

// A cell's new text and whether it is marked.
struct CellUpdate {
    int row;
    int column;
    std::string_view text;
    bool marked;
};

// One row as GridRows keeps it: its cells back to back, each followed by one
// byte that is not part of it, and where each cell ends. The cells keep the
// bounds the table's reading gave them whatever bytes they hold (a ";" can be
// the second byte of a two-byte character), so a row is searched by these
// bounds, never by looking for ";". Valid until the rows next change.
class RowCells {
public:
    RowCells() = default;
    int Count() const;
    // Every cell followed by its one byte.
    std::string_view Text() const;
    // Where the cell begins and ends in Text(); 0 outside the row.
    std::size_t Begin(int column) const;
    std::size_t End(int column) const;
    std::string_view Cell(int column) const;

private:
    friend class GridRows;
    explicit RowCells(const char* block) : block_(block) {}
    const char* block_ = nullptr;
};

class GridRows {
public:
    int Count() const { return static_cast<int>(rows_.size()); }
    // The cell's bytes; the empty text outside the row or the table.
    std::string_view Cell(int row, int column) const;
    int CellCount(int row) const;
    // The first count cells of a row, empty ones past its end.
    void ReadRow(int row, int count, std::vector<std::string_view>& cells) const;
    // The row's cells and their bounds; no cells outside the table.
    RowCells Row(int row) const;
    void Append(std::span<const std::string_view> cells);
    // Moves count rows from first on out into the rows returned; the rows
    // below move up with their marks, the moved rows' marks are dropped.
    GridRows Take(int first, int count);
    // Moves every row of rows in before row at; the rows from at on move down
    // with their marks. rows is left empty.
    void Put(int at, GridRows& rows);
    void Set(int row, int column, std::string_view text);
    void Update(const CellUpdate& update) {
        Set(update.row, update.column, update.text);
        SetMarked(update.row, update.column, update.marked);
    }
    // Marks are kept for the marked cells alone.
    void SetMarked(int row, int column, bool marked);
    bool IsMarked(int row, int column) const { return marked_.contains({row, column}); }
    void Clear() {
        rows_.clear();
        marked_.clear();
    }

private:
    // Moves the marks of rows from first on by delta rows, dropping those of
    // rows first to first - delta - 1 when delta is negative.
    void MoveMarks(int first, int delta);

    std::vector<std::unique_ptr<char[]>> rows_;
    std::set<std::pair<int, int>> marked_;
};

}  // namespace tk
