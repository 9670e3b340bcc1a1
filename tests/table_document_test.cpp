// The table document alone, without any window: reading a table file whole or
// in pieces, editing cells and rows, undo and redo, the marks of changed cells,
// what it tells its observer, and the bytes it writes back.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "table/table_document.h"
#include "table/table_file.h"
#include "table/table_writing.h"
#include "tests/game_folder.h"

namespace table {

// Cells as (row, column) in a failure's message.
void PrintTo(const Cell& cell, std::ostream* out) {
    *out << "(" << cell.row << ", " << cell.column << ")";
}

}  // namespace table

namespace {

using namespace std::string_literals;
using Fields = std::vector<std::string>;
using Rows = std::vector<Fields>;
using Cells = std::vector<table::Cell>;
using Mark = table::TableFormat::ByteOrderMark;

// One change made to the document, as the table window makes it.
struct Step {
    // Do turns each kind into one call on the document; Save is the only kind that touches the
    // file, by writing it before marking the document saved.
    enum class Kind { Edit, Undo, Redo, Save, Insert, Duplicate, Delete };
    // Decides which of the other fields Do reads: Edit reads only texts, while Insert, Duplicate
    // and Delete read only first and count.
    Kind kind;
    // Each entry pairs a cell with its new text, and EditCells gets them all as one step, so a
    // single Undo takes them all back together.
    std::vector<table::NewText> texts = {};  // of an edit
    // For Insert and Delete this is the first row of the range. For Duplicate it is the first row
    // copied, and the copies go in just below the range.
    int first = 0;                           // the rows of the others
    // Number of rows the step covers; Insert always uses 1.
    int count = 0;
};

// Wraps one text in a one-entry list, so Edit(0, 1, "x") sets row 0, column 1 to "x" as a step of
// its own.
Step Edit(int row, int column, std::string text) {
    return {Step::Kind::Edit, {{{row, column}, std::move(text)}}};
}
// Several cells in one step: the observer is told of them as one block, and undo and redo treat
// them as a unit.
Step Edits(std::vector<table::NewText> texts) {
    return {Step::Kind::Edit, std::move(texts)};
}
// One empty row goes in at row at, so the row that stood there and every row after it move down by
// one.
Step Insert(int at) {
    return {Step::Kind::Insert, {}, at, 1};
}
// Copies rows first to first + count - 1 and places the copies just below them, so Duplicate(0, 2)
// on rows a, d gives a, d, a, d.
Step Duplicate(int first, int count) {
    return {Step::Kind::Duplicate, {}, first, count};
}
// Takes out count rows from first; the rows below move up and take their marks with them.
Step Delete(int first, int count) {
    return {Step::Kind::Delete, {}, first, count};
}
// Undo, Redo and Save leave texts, first and count at their defaults, which Do never reads for
// these kinds.
const Step kUndo{Step::Kind::Undo};
const Step kRedo{Step::Kind::Redo};
// Written to the file, then marked saved.
const Step kSave{Step::Kind::Save};

// Every call the document makes to its observer, as text.
class Recorder : public table::DocumentObserver {
public:
    // Records the first and last corners of the block. For example, edits at (1,0) and (0,1) in
    // one step arrive as "cells 0,0-1,1", the smallest block that holds both.
    void CellsChanged(table::CellBlock block) override {
        calls.push_back("cells "s.append(std::to_string(block.first.row))
                            .append(",")
                            .append(std::to_string(block.first.column))
                            .append("-")
                            .append(std::to_string(block.last.row))
                            .append(",")
                            .append(std::to_string(block.last.column)));
    }
    // The cases expect one call for each piece of reading that brings rows, and one for each row
    // step, undo or redo.
    void RowsChanged() override { calls.push_back("rows"); }
    // Comes when reading finds the header's keys, or a row longer than the columns so far.
    void ColumnsAdded() override { calls.push_back("columns"); }
    // Follows every change, undo, redo and save in the expected lists, including a save that
    // leaves no cell marked.
    void UnsavedChanged() override { calls.push_back("unsaved"); }

    // Kept in call order, and each case compares the whole list, so an extra, missing or reordered
    // call fails the case.
    std::vector<std::string> calls;
};

// One document and its file serve a whole table-driven test; every case reloads through Load,
// which replaces the previous file.
class TableDocument : public testing::Test {
protected:
    // Closes the file of the last case; file stays 0 if nothing was opened.
    void TearDown() override { CloseFile(file); }

    // Makes bytes the table's file, open in file.
    void Open(const std::string& bytes) {
        // Closes whatever a previous case left open before t.txt is rewritten and opened again
        // under a new number.
        CloseFile(file);
        folder_.Write("t.txt", bytes);
        // Opened for update because the same file number is later handed to WriteTable, which
        // writes the table back into that file.
        file = OpenForUpdate(folder_.ProgramFolder() + "\\t.txt");
        // A file number of 0 means the open failed.
        ASSERT_NE(file, 0);
    }

    // Makes bytes the table's file and reads it in pieces of piece bytes, or
    // in one read when piece is 0.
    void Load(const std::string& bytes, std::size_t piece = 0) {
        Open(bytes);
        // 1 << 24 bytes is more than any case here needs (the long-line case is about 2 MiB), so
        // StartReading takes the whole file and ReadThrough must already be true.
        if (piece == 0) {
            document.StartReading(file, std::size_t{1} << 24);
            EXPECT_TRUE(document.ReadThrough());
            return;
        }
        // StartReading reads the first piece itself. Each ReadMore reads one more piece and
        // returns false once nothing more comes, so reading must not be through while it still
        // returns true.
        document.StartReading(file, piece);
        while (document.ReadMore(piece)) {
            EXPECT_FALSE(document.ReadThrough());
        }
        EXPECT_TRUE(document.ReadThrough());
    }

    // The header keys, one a column.
    Fields Keys() const {
        // There is one key per column, including the empty keys made for a header without fields.
        EXPECT_EQ(static_cast<std::size_t>(document.ColumnCount()), document.ColumnKeys().size());
        return document.ColumnKeys();
    }
    // Every row's fields, the cells and those beyond the columns; checked
    // against the cells the document gives one by one.
    Rows AllRows() const {
        // Takes each row's raw fields, which can outnumber the columns, and checks CellText column
        // by column against them. A column past a row's last field must read as empty text.
        Rows rows;
        for (int row = 0; row < document.RowCount(); ++row) {
            const table::RowCells cells = document.Rows().Cells(row);
            Fields fields;
            // FieldCount includes fields beyond the columns: row "a;b;c;" under header "k;l;" has
            // 3 fields but only 2 columns.
            for (int field = 0; field < cells.FieldCount(); ++field) {
                fields.emplace_back(cells.Cell(field));
            }
            EXPECT_EQ(document.Rows().FieldCount(row), cells.FieldCount());
            for (int column = 0; column < document.ColumnCount(); ++column) {
                const auto at = static_cast<std::size_t>(column);
                // For example, row {"x"} under three columns must give "x", "", "".
                EXPECT_EQ(document.CellText(row, column), at < fields.size() ? fields[at] : "")
                    << "row " << row << ", column " << column;
            }
            rows.push_back(std::move(fields));
        }
        return rows;
    }
    // Lists changed cells row by row and left to right, the order the cases write their expected
    // marks in.
    Cells Marked() const {
        Cells marked;
        for (int row = 0; row < document.RowCount(); ++row) {
            for (int column = 0; column < document.ColumnCount(); ++column) {
                if (document.IsChanged(row, column)) {
                    marked.push_back({row, column});
                }
            }
        }
        return marked;
    }

    // Writes the document into its file and returns the file's bytes.
    std::string Written() {
        // On failure WriteTable fills cut with the cell it stopped at; on success the cases expect
        // its row to stay -1.
        table::CutCell cut;
        EXPECT_TRUE(table::WriteTable(document, file, cut))
            << "cut at row " << cut.row << ", column " << cut.column;
        // Reads the file back from disk, so the check covers the bytes that actually reached it.
        return folder_.Read("t.txt");
    }

    // Applies one step through the same document calls the table window makes.
    void Do(const Step& step) {
        switch (step.kind) {
            case Step::Kind::Edit:
                document.EditCells(step.texts);
                break;
            case Step::Kind::Undo:
                document.Undo();
                break;
            case Step::Kind::Redo:
                document.Redo();
                break;
            case Step::Kind::Save:
                Written();
                document.MarkSaved();
                break;
            case Step::Kind::Insert:
                // EmptyRows gives count rows with no fields; true means the rows go in at first.
                document.EditRows(
                    {step.first, step.count, true, document.Rows().EmptyRows(step.count)});
                break;
            case Step::Kind::Duplicate:
                // The copies go in at first + count, right after the last copied row. CopyRows
                // carries their extra fields but not their marks, as the duplicate cases expect.
                document.EditRows({step.first + step.count, step.count, true,
                                   document.Rows().CopyRows(step.first, step.count)});
                break;
            case Step::Kind::Delete:
                // false takes the rows out, so no rows are given.
                document.EditRows({step.first, step.count, false, {}});
                break;
        }
    }

    table::TableDocument document;
    FileNumber file = 0;

private:
    GameFolder folder_;
};

// What reading found out about the file's format; most files are of lines
// ended by CR LF.
struct Facts {
    // The line end the first line shows; empty when the file has no line end at all.
    std::string lineEnd = "\r\n";
    // False when the file does not end in a line end. A lone CR at the very end does not count as
    // one.
    bool finalLineEnd = true;
    Mark byteOrderMark = Mark::None;
    // True only for a file of no bytes.
    bool empty = false;
    // Set when the first line has no fields, so the rows make the columns. The empty file and a
    // reading with file number 0 set it too.
    bool headerWithoutFields = false;
};

// One file's bytes with the keys and rows it must read as. The facts default to CR LF lines with a
// final line end.
struct ReadCase {
    const char* what;
    std::string bytes;
    Fields keys;
    Rows rows;
    Facts facts = {};
};

std::vector<ReadCase> ReadCases() {
    // The long-line case places this run of (1 << 20) + 3 bytes twice in one row.
    const std::string big((1 << 20) + 3, 'x');  // longer than one read of the system
    return {
        {"CR LF line ends", "a;b;\r\nc;d;\r\n", {"a", "b"}, {{"c", "d"}}},
        {"LF line ends", "a;b;\nc;d;\n", {"a", "b"}, {{"c", "d"}}, {.lineEnd = "\n"}},
        {"the first line's end is the file's", "a;\r\nb;\nc;\r\n", {"a"}, {{"b"}, {"c"}}},
        {"a lone CR is data, a last one at the end of the file is not",
         "k;\r\na;b\rc;d\r",
         {"k"},
         {{"a", "b\rc", "d"}},
         {.finalLineEnd = false}},
        {"CR CR LF keeps one CR", "k;\r\na\r\r\n", {"k"}, {{"a\r"}}},
        {"no line end at the end of the file",
         "k;l\r\na;b",
         {"k", "l"},
         {{"a", "b"}},
         {.finalLineEnd = false}},
        {"a file of one line without line end",
         "a;b",
         {"a", "b"},
         {},
         {.lineEnd = "", .finalLineEnd = false}},
        {"the final ; is optional",
         "name;topic\r\nname;topic;\r\n",
         {"name", "topic"},
         {{"name", "topic"}}},
        {"empty fields; a row longer than the header keeps its extra fields",
         "A;;\r\nA;;;\r\nx;;b\r\n;\r\n",
         {"A", ""},
         {{"A", "", ""}, {"x", "", "b"}, {""}}},
        {"a row shorter than the header", "a;b;c;\r\nx;\r\ny\r\n", {"a", "b", "c"}, {{"x"}, {"y"}}},
        {"empty lines are no rows", "a;\r\n\r\n\nb;\r\n\r\n", {"a"}, {{"b"}}},
        {"a header without fields: the rows make the columns",
         "\r\na;\r\n\r\nb;c;d\r\ne;\r\n",
         {"", "", ""},
         {{"a"}, {"b", "c", "d"}, {"e"}},
         {.headerWithoutFields = true}},
        {"blanks are kept", " name ; x\t;\r\n", {" name ", " x\t"}, {}},
        {"0xB0 ; is one character",
         "k;\r\n\xB0;b;c;\r\nx\xB0;\r\n",
         {"k"},
         {{"\xB0;b", "c"}, {"x\xB0;"}}},
        {"a second byte LF does not end the line",
         "k;\r\n\x81\nx;y\r\n",
         {"k"},
         {{"\x81\nx", "y"}}},
        {"zero and 0x1A bytes are data",
         std::string("k;\r\na\0b;\x1A;c\r\nd;\r\n", 17),
         {"k"},
         {{std::string("a\0b", 3), "\x1A", "c"}, {"d"}}},
        {"a UTF-8 byte-order mark is no part of the first key",
         "\xEF\xBB\xBFk;\r\na;\r\n",
         {"k"},
         {{"a"}},
         {.byteOrderMark = Mark::Utf8}},
        {"a UTF-16 little-endian byte-order mark",
         std::string("\xFF\xFEk\0;\0\r\0\n\0", 10),
         {"k"},
         {},
         {.byteOrderMark = Mark::Utf16LittleEndian}},
        {"a UTF-16 big-endian byte-order mark",
         std::string("\xFE\xFF\0k\0;\0\r\0\n", 10),
         {"k"},
         {},
         {.byteOrderMark = Mark::Utf16BigEndian}},
        {"a long line", "k;\r\n" + big + ";" + big + "\r\nz\r\n", {"k"}, {{big, big}, {"z"}}},
        {"an empty file stays empty",
         "",
         {},
         {},
         {.lineEnd = "", .finalLineEnd = false, .empty = true, .headerWithoutFields = true}},
    };
}

// Each case is also written back unchanged and must give exactly the bytes read. So reading must
// keep the line end, the final line end, the mark, and any lone or doubled CR.
TEST_F(TableDocument, ReadingRules) {
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.what);
        Load(c.bytes);
        EXPECT_EQ(Keys(), c.keys);
        EXPECT_EQ(AllRows(), c.rows);
        const table::TableFormat& format = document.Format();
        EXPECT_EQ(format.lineEnd, c.facts.lineEnd);
        EXPECT_EQ(format.finalLineEnd, c.facts.finalLineEnd);
        EXPECT_EQ(format.byteOrderMark, c.facts.byteOrderMark);
        EXPECT_EQ(format.empty, c.facts.empty);
        EXPECT_EQ(format.headerWithoutFields, c.facts.headerWithoutFields);
        EXPECT_FALSE(document.HasChanges());
        EXPECT_EQ(Written(), c.bytes) << "an unchanged table is written back byte for byte";
    }
}

// Every piece size up to a small file's length, so that a piece boundary
// falls after every byte: inside a two-byte character, between CR and LF.
TEST_F(TableDocument, ReadingInPiecesGivesWhatOneReadGives) {
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.what);
        // Files of 100 bytes or more use only these two sizes. Smaller files are read once for
        // every size from 1 to one past their length, so a 12-byte file gets 13 loads.
        std::vector<std::size_t> pieces = {4093, 65537};
        if (c.bytes.size() < 100) {
            pieces.clear();
            for (std::size_t piece = 1; piece <= c.bytes.size() + 1; ++piece) {
                pieces.push_back(piece);
            }
        }
        for (const std::size_t piece : pieces) {
            SCOPED_TRACE(piece);
            // Load itself checks that reading is not yet through while ReadMore still brings data.
            Load(c.bytes, piece);
            EXPECT_EQ(Keys(), c.keys);
            EXPECT_EQ(AllRows(), c.rows);
            // The byte-order mark and empty facts are checked only by ReadingRules.
            EXPECT_EQ(document.Format().lineEnd, c.facts.lineEnd);
            EXPECT_EQ(document.Format().finalLineEnd, c.facts.finalLineEnd);
            EXPECT_EQ(document.Format().headerWithoutFields, c.facts.headerWithoutFields);
        }
    }
}

// A Chinese key makes the first part no UTF-8: GBK, read on in pieces.
const std::string kChineseKey = "\xB0\xA1";

TEST_F(TableDocument, ARowComesInOnceItsLineIsWhole) {
    Open(kChineseKey + ";\r\na;b\r\nc;\r\n");
    // 9 bytes are the two-byte key, ";", CR LF, "a;b" and a CR. A line ending in CR stays open
    // until the next byte shows whether LF follows.
    document.StartReading(file, 9);  // "<key>;\r\na;b\r": the row waits for its LF
    EXPECT_EQ(document.ColumnKeys(), Fields{kChineseKey});
    EXPECT_EQ(document.RowCount(), 0);
    // This one byte is the LF, so the row a;b is whole and comes in.
    EXPECT_TRUE(document.ReadMore(1));
    EXPECT_EQ(AllRows(), (Rows{{"a", "b"}}));
    // Four more bytes, "c;" and CR LF, complete the last line.
    EXPECT_TRUE(document.ReadMore(4));
    EXPECT_EQ(AllRows(), (Rows{{"a", "b"}, {"c"}}));
    // At the end of the file ReadMore returns false, and it stays false even after ReadThrough.
    EXPECT_FALSE(document.ReadMore(4));
    EXPECT_TRUE(document.ReadThrough());
    EXPECT_FALSE(document.ReadMore(4)) << "read through, nothing more comes";
    EXPECT_EQ(document.RowCount(), 2);
}

TEST_F(TableDocument, AReadErrorEndsReadingWithTheRowsReadSoFar) {
    // File number 0 ends reading at once without a failure and leaves an empty table, as an empty
    // file does.
    document.StartReading(0, 100);  // no file: nothing to read
    EXPECT_TRUE(document.ReadThrough());
    EXPECT_FALSE(document.ReadFailed());
    EXPECT_EQ(document.RowCount(), 0);
    EXPECT_TRUE(document.Format().headerWithoutFields);

    const std::string bytes = kChineseKey + ";\r\na;\r\nb;\r\n";
    // Makes the next platform read fail. In a single-read load that is the very first read, so
    // neither key nor row comes in.
    platform::FailNextCall(platform::FileCall::Read);
    Load(bytes);
    EXPECT_TRUE(document.ReadFailed());
    EXPECT_EQ(document.ColumnCount(), 0);
    EXPECT_EQ(document.RowCount(), 0);

    Open(bytes);
    // 11 bytes are the key, ";", CR LF, "a;", CR LF and "b;". The next read fails, so "b;", whose
    // line end never came, is dropped while "a" stays.
    document.StartReading(file, 11);  // "<key>;\r\na;\r\nb;"
    EXPECT_FALSE(document.ReadFailed()) << "a new reading starts afresh";
    platform::FailNextCall(platform::FileCall::Read);
    EXPECT_FALSE(document.ReadMore(10));
    EXPECT_TRUE(document.ReadFailed());
    EXPECT_TRUE(document.ReadThrough());
    EXPECT_EQ(AllRows(), Rows{{"a"}}) << "the line the error cut short is given up";
}

// The file most edits start from: row 0 has a field beyond the columns.
const std::string kThreeLines = "k;l;\r\na;b;c;\r\nd;e;\r\n";

// After the bytes are loaded and the steps applied in order, a case checks rows, marks,
// HasChanges, RowsDifferFromFile and the written bytes.
struct EditCase {
    const char* what;
    std::vector<Step> steps;
    Rows rows;
    Cells marked;
    bool hasChanges;
    // Whether rows were put in, copied or taken out relative to the file, apart from the cells'
    // texts.
    bool rowsDiffer;
    std::string written;
    std::string bytes = kThreeLines;
};

// A mark means a cell's text differs from the text last saved, or the text read if nothing was
// saved. After saving "x", editing back to "b" therefore marks the cell.
TEST_F(TableDocument, EditsUndoAndMarks) {
    const std::string edited = "k;l;\r\na;x;c;\r\nd;e;\r\n";
    const Rows read = {{"a", "b", "c"}, {"d", "e"}};
    // The inserted row has no fields; it is written as ";;", one empty field per column.
    const Rows inserted = {{"a", "b", "c"}, {}, {"d", "e"}};
    const std::string insertedBytes = "k;l;\r\na;b;c;\r\n;;\r\nd;e;\r\n";
    const EditCase cases[] = {
        {"an edit marks its cell",
         {Edit(0, 1, "x")},
         {{"a", "x", "c"}, {"d", "e"}},
         {{0, 1}},
         true,
         false,
         edited},
        {"undone, the cell is as read",
         {Edit(0, 1, "x"), kUndo},
         read,
         {},
         false,
         false,
         kThreeLines},
        {"redone, it is marked again",
         {Edit(0, 1, "x"), kUndo, kRedo},
         {{"a", "x", "c"}, {"d", "e"}},
         {{0, 1}},
         true,
         false,
         edited},
        {"an edit back to the saved text unmarks it",
         {Edit(0, 1, "x"), Edit(0, 1, "b")},
         read,
         {},
         false,
         false,
         kThreeLines},
        {"after a save, the text saved is the one to come back to",
         {Edit(0, 1, "x"), kSave, Edit(0, 1, "b")},
         read,
         {{0, 1}},
         true,
         false,
         kThreeLines},
        {"undone past a save, the cell differs from the file",
         {Edit(0, 1, "x"), kSave, kUndo},
         read,
         {{0, 1}},
         true,
         false,
         kThreeLines},
        {"redone up to the save, it agrees again",
         {Edit(0, 1, "x"), kSave, kUndo, kRedo},
         {{"a", "x", "c"}, {"d", "e"}},
         {},
         false,
         false,
         edited},
        {"undone past a save of cells, then a new step",
         {Edit(0, 0, "x"), kSave, kUndo, Edit(0, 1, "y")},
         {{"a", "y", "c"}, {"d", "e"}},
         {{0, 0}, {0, 1}},
         true,
         false,
         "k;l;\r\na;y;c;\r\nd;e;\r\n"},
        {"a cell past a short row's fields",
         {Edit(0, 2, "z")},
         {{"x", "", "z"}},
         {{0, 2}},
         true,
         false,
         "k;l;m;\r\nx;;z;\r\n",
         "k;l;m;\r\nx;\r\n"},
        {"an inserted row is empty; the others keep their fields beyond the columns",
         {Insert(1)},
         inserted,
         {},
         true,
         true,
         insertedBytes},
        {"an insert undone", {Insert(1), kUndo}, read, {}, false, false, kThreeLines},
        {"a cell of an inserted row",
         {Insert(2), Edit(2, 1, "n")},
         {{"a", "b", "c"}, {"d", "e"}, {"", "n"}},
         {{2, 1}},
         true,
         true,
         "k;l;\r\na;b;c;\r\nd;e;\r\n;n;\r\n"},
        {"a copy keeps the fields beyond the columns, not the marks",
         {Edit(0, 0, "z"), Duplicate(0, 1)},
         {{"z", "b", "c"}, {"z", "b", "c"}, {"d", "e"}},
         {{0, 0}},
         true,
         true,
         "k;l;\r\nz;b;c;\r\nz;b;c;\r\nd;e;\r\n"},
        {"copies of two rows go below them",
         {Duplicate(0, 2)},
         {{"a", "b", "c"}, {"d", "e"}, {"a", "b", "c"}, {"d", "e"}},
         {},
         true,
         true,
         "k;l;\r\na;b;c;\r\nd;e;\r\na;b;c;\r\nd;e;\r\n"},
        {"marks move up with the rows below a deleted one",
         {Edit(1, 0, "z"), Delete(0, 1)},
         {{"z", "e"}},
         {{0, 0}},
         true,
         true,
         "k;l;\r\nz;e;\r\n"},
        {"a deleted row comes back with its mark and its extra field",
         {Edit(0, 0, "z"), Delete(0, 1), kUndo},
         {{"z", "b", "c"}, {"d", "e"}},
         {{0, 0}},
         true,
         false,
         "k;l;\r\nz;b;c;\r\nd;e;\r\n"},
        {"both undone",
         {Edit(0, 0, "z"), Delete(0, 1), kUndo, kUndo},
         read,
         {},
         false,
         false,
         kThreeLines},
        {"saved while deleted, a row comes back unmarked but differing",
         {Edit(0, 0, "z"), Delete(0, 1), kSave, kUndo},
         {{"z", "b", "c"}, {"d", "e"}},
         {},
         true,
         true,
         "k;l;\r\nz;b;c;\r\nd;e;\r\n"},
        {"undone past a save of rows, the rows differ from the file",
         {Insert(1), kSave, kUndo},
         read,
         {},
         true,
         true,
         kThreeLines},
        {"redone up to that save, they agree",
         {Insert(1), kSave, kUndo, kRedo},
         inserted,
         {},
         false,
         false,
         insertedBytes},
        {"a new step after undoing past a save of rows puts the file's rows out of reach",
         {Insert(1), kSave, kUndo, Edit(0, 0, "y"), kUndo},
         read,
         {},
         true,
         true,
         kThreeLines},
    };
    // Each case loads the file afresh, so nothing from an earlier case carries over.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.bytes);
        for (const Step& step : c.steps) {
            Do(step);
        }
        EXPECT_EQ(AllRows(), c.rows);
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_EQ(document.HasChanges(), c.hasChanges);
        EXPECT_EQ(document.RowsDifferFromFile(), c.rowsDiffer);
        EXPECT_EQ(Written(), c.written);
    }
}

// A step may name a cell twice, as the texts of a paste or a replacement may:
// the last text is the one the cell keeps, and undone the cell is as read.
// FAILS AT PRESENT (fault in TableDocument): each edit's text before is the
// cell's text before the whole step, and undo puts the edits back first to
// last, so the undone cell ends marked with "y" as its saved text; redone,
// it holds "y" unmarked and HasChanges is false.
TEST_F(TableDocument, ACellNamedTwiceInOneStep) {
    // Both texts name cell (0,0) in one step; the cases expect the later "y" to be the one the
    // cell holds.
    const Step twice = Edits({{{0, 0}, "x"}, {{0, 0}, "y"}});
    const EditCase cases[] = {
        {"done",
         {twice},
         {{"y", "b", "c"}, {"d", "e"}},
         {{0, 0}},
         true,
         false,
         "k;l;\r\ny;b;c;\r\nd;e;\r\n"},
        {"undone", {twice, kUndo}, {{"a", "b", "c"}, {"d", "e"}}, {}, false, false, kThreeLines},
        {"redone",
         {twice, kUndo, kRedo},
         {{"y", "b", "c"}, {"d", "e"}},
         {{0, 0}},
         true,
         false,
         "k;l;\r\ny;b;c;\r\nd;e;\r\n"},
    };
    // Same checks as EditsUndoAndMarks, except RowsDifferFromFile; this test takes out no rows.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.bytes);
        for (const Step& step : c.steps) {
            Do(step);
        }
        EXPECT_EQ(AllRows(), c.rows);
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_EQ(document.HasChanges(), c.hasChanges);
        EXPECT_EQ(Written(), c.written);
    }
}

// Rows never changed keep their bytes; where a row taken out leaves one of
// them before a line end the writer picks, that line end must still let it
// read back the same, and a row of a lone CR is no empty line to copy.
TEST_F(TableDocument, RowsTakenOutLeaveTheOthersReadingTheSame) {
    struct Case {
        const char* what;
        std::string bytes;
        Step step;
        std::string written;
        Rows rows;  // as read back
    };
    // Each case deletes one row, then compares the written bytes and the rows those bytes read
    // back as.
    const Case cases[] = {
        {"a last first byte before LF",
         "h\na;\xD2\r\nb;\r\n",
         Delete(1, 1),
         "h\na;\xD2\r\n",
         {{"a", "\xD2"}}},
        {"a CR of the row's own", "h\na\r\r\nb\n", Delete(1, 1), "h\na\r\r\n", {{"a\r"}}},
        {"a row of a lone CR", "h\r\n\r\r\nb\r\n", Delete(0, 1), "h\r\nb\r\n", {{"b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.bytes);
        Do(c.step);
        EXPECT_EQ(Written(), c.written);
        // Reading the written bytes again shows the remaining rows survive the line end the writer
        // placed after them, not only that the bytes match.
        Load(c.written);
        EXPECT_EQ(AllRows(), c.rows);
    }
}

TEST_F(TableDocument, AFieldEndingInACutCharacterIsNotWritten) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Step> steps;
        // Otherwise, one more than the refused field's row and column: Edit(1, 1, ...) is reported
        // as {2, 2}. With two bad cells, the first in file order is reported, not the first
        // edited.
        table::CutCell cut;  // row -1: written
    };
    const std::string table = "k;l;\r\na;b;\r\nc;d;\r\n";
    const Case cases[] = {
        // A line never changed is written as read, and so reads back the same.
        {"a key, at the end of the file", "k;l\x81", {}, {-1, 0}},
        {"a cell as read", "k;l;\r\na;b;\r\nc;d\x81", {}, {-1, 0}},
        {"a field beyond the columns", "k;\r\na;b;c\x81", {}, {-1, 0}},
        {"a changed row's field beyond the columns", "k;\r\na;b;c\x81", {Edit(0, 0, "x")}, {1, 3}},
        {"an edited cell", table, {Edit(1, 1, "x\x81")}, {2, 2}},
        {"an edited cell in a row ending in a plain byte", table, {Edit(0, 0, "\x81")}, {1, 1}},
        {"the first of two", table, {Edit(1, 0, "\x81"), Edit(0, 1, "x\x81\x81\x81")}, {1, 2}},
        {"a cell of an inserted row", table, {Insert(0), Edit(0, 1, "\x81")}, {1, 2}},
        {"a whole two-byte character", table, {Edit(0, 0, "\x81\x81")}, {-1, 0}},
        {"a lead byte before a zero byte", table, {Edit(0, 0, "\x81"s + '\0')}, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.bytes);
        for (const Step& step : c.steps) {
            Do(step);
        }
        table::CutCell cut;
        // WriteTable must return true exactly when it leaves cut's row at -1.
        EXPECT_EQ(table::WriteTable(document, file, cut), c.cut.row < 0);
        EXPECT_EQ(cut.row, c.cut.row);
        EXPECT_EQ(cut.column, c.cut.column);
    }
}

// Each case records every observer call from reading onward and compares the full list.
TEST_F(TableDocument, TheObserverIsToldOfEveryChange) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t piece;  // 0: one read
        std::vector<Step> steps;
        std::vector<std::string> calls;
    };
    const std::string table = "k;l;\r\na;b;\r\nc;d;\r\n";
    // In the "edits that change nothing" case, the edits set a text the cell already has or name a
    // cell outside the table (row 2 of two, column 2 of two, row -1). None makes a step, so the
    // undo and redo after them find nothing and add no call.
    const Case cases[] = {
        {"rows read", table, 0, {}, {"columns", "rows"}},
        {"the keys of a header", "k;\r\n", 0, {}, {"columns"}},
        {"columns made for rows read", "\r\na;\r\nb;c;\r\n", 0, {}, {"columns", "rows"}},
        {"each piece that brings rows",
         kChineseKey + ";\r\na;\r\nb;\r\n",
         5,
         {},
         {"columns", "rows", "rows"}},
        {"each piece that brings columns",
         "\r\n" + kChineseKey + ";\r\nb;c;\r\n",
         4,
         {},
         {"columns", "rows", "columns", "rows"}},
        {"an edit", table, 0, {Edit(1, 0, "x")}, {"columns", "rows", "cells 1,0-1,0", "unsaved"}},
        {"cells in one step, as one block",
         table,
         0,
         {Edits({{{1, 0}, "x"}, {{0, 1}, "y"}})},
         {"columns", "rows", "cells 0,0-1,1", "unsaved"}},
        {"edits that change nothing",
         table,
         0,
         {Edit(0, 0, "a"), Edit(2, 0, "x"), Edit(0, 2, "x"), Edit(-1, 0, "x"), kUndo, kRedo},
         {"columns", "rows"}},
        {"undo and redo",
         table,
         0,
         {Edit(1, 1, "x"), kUndo, kRedo},
         {"columns", "rows", "cells 1,1-1,1", "unsaved", "cells 1,1-1,1", "unsaved",
          "cells 1,1-1,1", "unsaved"}},
        {"rows put in and taken out",
         table,
         0,
         {Insert(0), Delete(1, 2), kUndo},
         {"columns", "rows", "rows", "unsaved", "rows", "unsaved", "rows", "unsaved"}},
        {"a save redraws every cell while one is marked",
         table,
         0,
         {Edit(1, 0, "x"), kSave, kSave},
         {"columns", "rows", "cells 1,0-1,0", "unsaved", "cells 0,0-1,1", "unsaved", "unsaved"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder per case, so each list starts empty.
        Recorder recorder;
        // Set before Load, so the calls made while reading are recorded; every expected list
        // starts with reading's "columns".
        document.SetObserver(&recorder);
        Load(c.bytes, c.piece);
        for (const Step& step : c.steps) {
            Do(step);
        }
        EXPECT_EQ(recorder.calls, c.calls);
        // Cleared because the recorder is destroyed at the end of this pass while the document
        // lives on into the next case.
        document.SetObserver(nullptr);
    }
}

}  // namespace
