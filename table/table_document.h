// TableDocument: one table as data, apart from any window that shows it. It
// holds the header keys, the rows in file order, the facts of the file's
// format, the changed-cell marks and the edit history. Every change goes
// through it: it records the undo step, the marks and the unsaved state in
// one place and tells its observer which cells or rows changed. The file is
// read in pieces, so that the first rows can be shown before the rest is in.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "table/column_kinds.h"
#include "table/edit_history.h"
#include "table/row_store.h"
#include "table/table_encoding.h"

namespace table {

// What the file looked like, as its reading found it.
struct TableFormat {
    // The file held no byte at all.
    bool empty = false;
    // The header line gave no fields, so the columns were made for the rows.
    bool headerWithoutFields = false;
    enum class ByteOrderMark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };
    ByteOrderMark byteOrderMark = ByteOrderMark::None;
    // The header line's bytes as read, in the program's text, a byte-order
    // mark left out unless the table is GBK.
    std::string headerLine;
    // The first line's end: "\r\n", "\n", or none in a file of one line.
    std::string lineEnd;
    // The last line ends with a line end.
    bool finalLineEnd = false;
    // Without one, the file ends with a CR after its last line's bytes.
    bool finalCarriageReturn = false;
    // The encoding of the file's bytes; the cells are the program's text.
    TableEncoding encoding = TableEncoding::Gbk;
};

// Told of every change, so that a view can draw it.
class DocumentObserver {
public:
    virtual void CellsChanged(CellBlock block) = 0;
    // Rows were put in or taken out.
    virtual void RowsChanged() = 0;
    // count rows were put in before row first, or taken out from it on.
    virtual void RowsMoved(int first, int count, bool putIn) {
        static_cast<void>(first);
        static_cast<void>(count);
        static_cast<void>(putIn);
        RowsChanged();
    }
    // Rows were read below the last: the rows before stay as they were.
    virtual void RowsRead() { RowsChanged(); }
    // Columns were made for rows read (a header without fields).
    virtual void ColumnsAdded() = 0;
    // The table may have begun or ceased to differ from its file.
    virtual void UnsavedChanged() = 0;

protected:
    ~DocumentObserver() = default;
};

struct NewText {
    Cell cell;
    std::string text;
};

// Where a step done or undone left its changes: the rows put in or the row
// that took the place of the rows taken out, or the cells' block.
struct StepPlace {
    bool rows = false;
    bool putIn = false;
    int firstRow = 0;
    int rowCount = 0;
    CellBlock cells{};
};

class TableDocument {
public:
    void SetObserver(DocumentObserver* observer) { observer_ = observer; }

    // Reading. Start forgets everything held and reads the header line; each
    // ReadMore reads about bytes more of the file and returns whether some is
    // left. A read error ends reading with the rows read so far. The file is
    // read in the encoding given, or the one the rule decides; a file that is
    // not in it, or any file the rule finds other than GBK, is read whole
    // first. A file whose bytes would not come back alike is read as GBK.
    void StartReading(platform::FileNumber file, std::size_t bytes,
                      std::optional<TableEncoding> encoding = std::nullopt);
    bool ReadMore(std::size_t bytes);
    void ReadToEnd();
    // Reads no more: the rows read so far stay, as before a file is closed.
    void StopReading();
    bool ReadThrough() const { return reading_.file == 0; }
    bool ReadFailed() const { return reading_.failed; }
    // Forgets every row, column and step.
    void Clear();

    const RowStore& Rows() const { return rows_; }
    int RowCount() const { return rows_.Count(); }
    int ColumnCount() const { return rows_.Columns(); }
    const std::vector<std::string>& ColumnKeys() const { return keys_; }
    const TableFormat& Format() const { return format_; }
    std::string_view CellText(int row, int column) const { return rows_.Cell(row, column); }
    bool IsChanged(int row, int column) const { return rows_.SavedText(row, column) != nullptr; }

    // The kind of each column, decided from the cells the file held once it
    // is read through, when a reading started after SetKindsWanted(true);
    // otherwise every column is text.
    void SetKindsWanted(bool wanted) { kindsWanted_ = wanted; }
    const ColumnKinds& Kinds() const { return kinds_; }
    // Whether the cell holds what its column takes.
    bool Fits(int row, int column) const { return kinds_.Fits(column, CellText(row, column)); }
    // The first cells, row by row, up to limit of them, that hold what their
    // column does not take. Only rows changed or made since the file was read
    // can hold one.
    std::vector<Cell> UnfitCells(std::size_t limit) const;

    // Gives the cells their new texts as one step; cells outside the table or
    // whose text stays are no part of it, and a step that changes nothing is
    // none.
    void EditCells(std::span<const NewText> texts);
    // The same for cells inside the table whose texts before and after are
    // known and differ, as a replacement finds them.
    void EditKnownCells(std::vector<CellEdit> edits);
    // Puts rows in or takes them out as one step, as rows says.
    void EditRows(RowChange rows);
    // Does the parts in order as one step: each gives cells whose texts
    // before are known new texts, or puts rows in or takes them out, at the
    // places the parts before it left. Empty parts are none.
    void EditInParts(std::vector<EditStep> parts);
    // Undoes the latest step or redoes the latest undone one; where its
    // changes lie, or nothing when there was no step.
    std::optional<StepPlace> Undo();
    std::optional<StepPlace> Redo();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

    // Whether the table differs from its file as last loaded or saved: a cell
    // changed, or rows put in or taken out.
    bool HasChanges() const;
    bool RowsDifferFromFile() const { return history_.RowsDifferFromFile(); }
    // The table and its file agree now, as after a save: no mark, no change.
    void MarkSaved();
    // A save wrote the file: it is no longer empty unless nothing was written.
    void SetFileEmpty(bool empty) { format_.empty = empty; }

private:
    struct Reading {
        platform::FileNumber file = 0;
        std::size_t lineStart = 0;   // the first byte of the line being read
        std::size_t scanned = 0;     // bytes of it looked at for its end
        std::size_t fieldStart = 0;  // the byte after its last separator found
        std::uint32_t separators = 0;
        bool headerRead = false;
        bool failed = false;
        // The bytes read so far are plain ASCII, read as GBK until a byte
        // says otherwise; checked up to plainChecked.
        bool plainSoFar = false;
        std::size_t plainChecked = 0;
    };
    // Reads about bytes more into the file's block; whether the end came.
    bool ReadPieces(std::size_t bytes);
    // Decides the encoding of the bytes read so far, reading the rest where
    // needed, and converts them; whether the file was read through.
    bool TakeEncoding(std::optional<TableEncoding> chosen, bool atEnd);
    // Once a plain first part is followed by other bytes: reads the rest and,
    // when it is UTF-8, converts the bytes from the line being read on.
    void TakeLateEncoding(bool& atEnd);
    // Takes the lines of the bytes read and tells the observer of them.
    void TakeRead(bool atEnd, int rowsBefore, int columnsBefore);
    // Takes the complete lines read so far; at the end, the rest too.
    void TakeLines(bool atEnd);
    void TakeLine(std::size_t begin, std::size_t end, bool lineEndFollows);
    // Gives the cells one of their texts; the block they lie in.
    CellBlock ApplyCells(const std::vector<CellEdit>& edits, bool toBefore);
    StepPlace ApplyRows(RowChange& rows, bool undo);
    StepPlace Replay(EditStep& step, bool undo);
    StepPlace ReplayPart(EditStep& step, bool undo);
    void TellUnsaved();

    RowStore rows_;
    std::vector<std::string> keys_;
    TableFormat format_;
    EditHistory history_;
    ColumnKinds kinds_;
    bool kindsWanted_ = false;
    Reading reading_;
    DocumentObserver* observer_ = nullptr;
};

}  // namespace table
