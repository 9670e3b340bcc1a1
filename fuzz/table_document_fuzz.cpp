// A table document read from a small table file, in pieces, and then changed
// as the table window changes it: cells edited one at a time, blocks pasted
// or cleared, replacements, empty rows put in, copies of rows put in, rows
// taken out, undo, redo, more of the file read, and saves (WriteTable into a
// file, then MarkSaved). After every step, against a plain model (rows of
// fields and each cell's text at the last load or save): the cells, each
// row's fields, the changed-cell marks, whether the table differs from its
// file, what the observer was told, and each save's bytes or its refusal at
// the first field that would not read back the same. At the end everything
// undone gives the table as loaded and, saved, the file's bytes when it was
// in the written form; everything redone gives the table again.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "table/table_document.h"
#include "table/table_file.h"
#include "table/table_writing.h"

namespace {

using fuzz::Check;
using fuzz::Input;
using fuzz::kFilePieces;
using fuzz::ModelCharLength;
using fuzz::Pieces;
using fuzz::TableFile;
using namespace std::string_view_literals;

// A cell's text as the window lets it in: no ";" and no line feed that is a
// character of its own, which would split the field or the line.
std::string CellTextOf(std::string_view text) {
    std::string kept;
    for (std::size_t at = 0; at < text.size(); at += ModelCharLength(text, at)) {
        const std::size_t length = ModelCharLength(text, at);
        if (length == 2 || (text[at] != ';' && text[at] != '\n')) {
            kept.append(text.substr(at, length));
        }
    }
    return kept;
}

// ---------------------------------------------------------------------------
// The model

using Fields = std::vector<std::string>;

struct Row {
    Fields fields;  // as the row holds them: its cells, then its fields beyond the columns
    Fields base;    // each cell's text at the last load or save
    // The file's row it is, never changed since it was read (a copy of it
    // too); -1 once a cell of it was changed, and for a row put in empty.
    int fileRow = -1;
};

struct CellChange {
    table::Cell cell;
    std::string before;
    std::string after;
};

struct Step {
    int id = 0;
    std::vector<CellChange> cells;
    bool rows = false;
    int first = 0;
    int count = 0;
    bool puts = false;
    std::vector<Row> held;  // its rows while they are out of the table
};

struct Model {
    // The file as read in one go.
    std::string loadedBytes;
    fuzz::ModelFile file;  // its lines, views of loadedBytes
    Fields fileKeys;
    bool headerWithoutFields = false;
    std::vector<Fields> fileRows;
    std::size_t rowsRead = 0;
    // The table.
    Fields keys;
    int columns = 0;
    std::vector<Row> rows;
    // Whether the file holds no byte, as the saves that worked leave it.
    bool fileEmpty = false;
    std::vector<Step> undo;
    std::vector<Step> redo;
    // The history as a tree: each step's parent and whether it changes rows.
    fuzz::ModelHistory history;
    int nextStep = 1;
};

Model model;

int Rows() {
    return static_cast<int>(model.rows.size());
}

std::string_view CellOf(const Row& row, int column) {
    const auto c = static_cast<std::size_t>(column);
    return c < row.fields.size() ? std::string_view(row.fields[c]) : std::string_view();
}

bool Inside(table::Cell cell) {
    return cell.row >= 0 && cell.row < Rows() && cell.column >= 0 && cell.column < model.columns;
}

bool Marked(const Row& row, int column) {
    return CellOf(row, column) != row.base[static_cast<std::size_t>(column)];
}

// What a save writes of a row: its cells, empty past its fields, and its
// fields beyond the columns.
Fields Written(const Row& row) {
    Fields fields = row.fields;
    if (fields.size() < static_cast<std::size_t>(model.columns)) {
        fields.resize(static_cast<std::size_t>(model.columns));
    }
    return fields;
}

// The row's cells: its texts in the columns.
Fields CellsOf(const Row& row) {
    Fields cells = Written(row);
    cells.resize(static_cast<std::size_t>(model.columns));
    return cells;
}

std::vector<Fields> WrittenRows() {
    std::vector<Fields> rows;
    for (const Row& row : model.rows) {
        rows.push_back(Written(row));
    }
    return rows;
}

// Every row, in the table or held by a step, has a text at the last load or
// save for each column.
void WidenBases() {
    const auto widen = [](Row& row) { row.base.resize(static_cast<std::size_t>(model.columns)); };
    std::for_each(model.rows.begin(), model.rows.end(), widen);
    for (auto* steps : {&model.undo, &model.redo}) {
        for (Step& step : *steps) {
            std::for_each(step.held.begin(), step.held.end(), widen);
        }
    }
}

// The file read as the plain rules read it.
void LoadModel(std::string_view file) {
    model = Model{};
    model.loadedBytes = file;
    model.file = fuzz::ReadModelFile(model.loadedBytes);
    model.fileEmpty = file.empty();
    const std::vector<std::string_view> lines = fuzz::ModelLines(file);
    for (const std::string_view key : fuzz::ModelFields(lines[0])) {
        model.fileKeys.emplace_back(key);
    }
    model.headerWithoutFields = model.fileKeys.empty();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = fuzz::ModelFields(lines[i]);
        if (!fields.empty()) {
            model.fileRows.emplace_back(fields.begin(), fields.end());
        }
    }
}

// Takes the rows the document has read since the model last looked: they
// come in file order at the bottom. Without header fields the rows make the
// columns, whose keys are empty.
void TakeRowsRead(const table::TableDocument& document) {
    if (!model.headerWithoutFields && model.columns == 0 && document.ColumnCount() > 0) {
        model.keys = model.fileKeys;
        model.columns = static_cast<int>(model.keys.size());
        WidenBases();
    }
    const int read = document.RowCount() - Rows();
    Check(read >= 0 && model.rowsRead + static_cast<std::size_t>(read) <= model.fileRows.size(),
          "reading adds the file's rows, no others");
    Check(read == 0 || model.columns > 0 || model.headerWithoutFields,
          "the header is read before the rows");
    for (int i = 0; i < read; ++i) {
        const int fileRow = static_cast<int>(model.rowsRead);
        const Fields& fields = model.fileRows[model.rowsRead++];
        if (model.headerWithoutFields && static_cast<int>(fields.size()) > model.columns) {
            model.columns = static_cast<int>(fields.size());
            model.keys.assign(fields.size(), "");
            WidenBases();
        }
        Row row{fields, {}, fileRow};
        row.base = CellsOf(row);
        model.rows.push_back(std::move(row));
    }
    if (document.ReadThrough()) {
        Check(model.rowsRead == model.fileRows.size() &&
                  (model.headerWithoutFields || model.columns > 0),
              "a table read through holds every row of its file");
    }
}

int CurrentStep() {
    return model.undo.empty() ? 0 : model.undo.back().id;
}

bool RowsDifferFromFile() {
    return model.history.RowsDifferFromFile(CurrentStep());
}

bool HasChanges() {
    for (const Row& row : model.rows) {
        for (int c = 0; c < model.columns; ++c) {
            if (Marked(row, c)) {
                return true;
            }
        }
    }
    return RowsDifferFromFile();
}

void AddStep(Step step) {
    step.id = model.nextStep++;
    model.history.steps[step.id] = {CurrentStep(), step.rows};
    model.undo.push_back(std::move(step));
    model.redo.clear();
}

// A cell given a text, done or undone: its row holds its fields itself from
// then on, and is written as a changed row.
void SetCell(table::Cell cell, const std::string& text) {
    Row& row = model.rows[static_cast<std::size_t>(cell.row)];
    row.fileRow = -1;
    Fields& fields = row.fields;
    if (fields.size() <= static_cast<std::size_t>(cell.column)) {
        fields.resize(static_cast<std::size_t>(cell.column) + 1);
    }
    fields[static_cast<std::size_t>(cell.column)] = text;
}

table::StepPlace ApplyCells(const std::vector<CellChange>& changes, bool undo) {
    table::CellBlock block{changes.front().cell, changes.front().cell};
    for (const CellChange& change : changes) {
        SetCell(change.cell, undo ? change.before : change.after);
        block.first = {std::min(block.first.row, change.cell.row),
                       std::min(block.first.column, change.cell.column)};
        block.last = {std::max(block.last.row, change.cell.row),
                      std::max(block.last.column, change.cell.column)};
    }
    return {false, false, 0, 0, block};
}

table::StepPlace ApplyRows(Step& step, bool undo) {
    const auto at = model.rows.begin() + step.first;
    const bool putIn = step.puts != undo;
    if (putIn) {
        model.rows.insert(at, std::make_move_iterator(step.held.begin()),
                          std::make_move_iterator(step.held.end()));
        step.held.clear();
    } else {
        step.held.assign(std::make_move_iterator(at), std::make_move_iterator(at + step.count));
        model.rows.erase(at, at + step.count);
    }
    return {true, putIn, step.first, step.count, {}};
}

std::optional<table::StepPlace> Replay(bool undo) {
    std::vector<Step>& from = undo ? model.undo : model.redo;
    std::vector<Step>& to = undo ? model.redo : model.undo;
    if (from.empty()) {
        return std::nullopt;
    }
    Step step = std::move(from.back());
    from.pop_back();
    const table::StepPlace place = step.rows ? ApplyRows(step, undo) : ApplyCells(step.cells, undo);
    to.push_back(std::move(step));
    return place;
}

bool SamePlace(const std::optional<table::StepPlace>& a, const std::optional<table::StepPlace>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->rows == b->rows && (a->rows ? a->putIn == b->putIn && a->firstRow == b->firstRow &&
                                                a->rowCount == b->rowCount
                                          : a->cells == b->cells);
}

// ---------------------------------------------------------------------------
// The document, and what it tells

struct Told final : table::DocumentObserver {
    std::vector<table::CellBlock> blocks;
    int rows = 0;
    int columns = 0;
    int unsaved = 0;
    void CellsChanged(table::CellBlock block) override { blocks.push_back(block); }
    void RowsChanged() override { ++rows; }
    void ColumnsAdded() override { ++columns; }
    void UnsavedChanged() override { ++unsaved; }
};

table::TableDocument document;
Told told;
FileNumber saveFile = 0;

// Each cell's text and mark as the model had them before a step.
struct Shown {
    int rows = 0;
    int columns = 0;
    bool changes = false;
    std::vector<std::pair<std::string, bool>> cells;
};

Shown ShownNow() {
    Shown shown{Rows(), model.columns, HasChanges(), {}};
    for (const Row& row : model.rows) {
        for (int c = 0; c < model.columns; ++c) {
            shown.cells.emplace_back(CellOf(row, c), Marked(row, c));
        }
    }
    return shown;
}

bool InsideTold(table::Cell cell) {
    return std::any_of(told.blocks.begin(), told.blocks.end(), [cell](table::CellBlock block) {
        return cell.row >= block.first.row && cell.row <= block.last.row &&
               cell.column >= block.first.column && cell.column <= block.last.column;
    });
}

void Verify(const Shown& before) {
    TakeRowsRead(document);
    Check(document.RowCount() == Rows(), "the rows");
    Check(document.ColumnCount() == model.columns, "the columns");
    Check(document.ColumnKeys() == model.keys, "the header keys");
    const table::RowStore& store = document.Rows();
    for (int r = 0; r < Rows(); ++r) {
        const Row& row = model.rows[static_cast<std::size_t>(r)];
        Check(store.FieldCount(r) == static_cast<int>(row.fields.size()), "a row's fields");
        for (int c = 0; c < model.columns; ++c) {
            Check(document.CellText(r, c) == CellOf(row, c), "each cell's text");
            Check(document.IsChanged(r, c) == Marked(row, c),
                  "a cell is marked exactly while it differs from its text at the last save");
        }
        const table::RowCells cells = store.Cells(r);
        for (int f = model.columns; f < static_cast<int>(row.fields.size()); ++f) {
            Check(cells.Cell(f) == row.fields[static_cast<std::size_t>(f)],
                  "the fields beyond the columns go with their rows");
        }
    }
    const bool changes = HasChanges();
    Check(document.HasChanges() == changes,
          "changed exactly while a cell is marked or the rows are not those of the last save");
    Check(document.RowsDifferFromFile() == RowsDifferFromFile(),
          "the rows differ from the file exactly while a step of rows lies between");
    Check(document.CanUndo() == !model.undo.empty() && document.CanRedo() == !model.redo.empty(),
          "undo and redo can act exactly while there is a step");
    if (document.ReadThrough()) {
        Check(document.Format().empty == model.fileEmpty &&
                  document.Format().headerWithoutFields == model.headerWithoutFields,
              "the format facts that the saves go by");
    }

    // What the observer was told: enough for a view to draw the change.
    Check(changes == before.changes || told.unsaved > 0, "a change of the unsaved state is told");
    Check(Rows() == before.rows || told.rows > 0, "rows put in, taken out or read are told");
    Check(model.columns == before.columns || told.columns > 0, "columns read are told");
    if (told.rows == 0 && model.columns == before.columns) {
        for (int r = 0; r < Rows(); ++r) {
            for (int c = 0; c < model.columns; ++c) {
                const Row& row = model.rows[static_cast<std::size_t>(r)];
                const auto& [text, marked] =
                    before.cells[static_cast<std::size_t>(r * model.columns + c)];
                Check((text == CellOf(row, c) && marked == Marked(row, c)) || InsideTold({r, c}),
                      "a cell whose text or mark changed is told");
            }
        }
    }
    told = {};
}

// ---------------------------------------------------------------------------
// The steps

void EditCells(const std::vector<table::NewText>& texts) {
    Step step;
    for (const table::NewText& text : texts) {
        if (Inside(text.cell) && CellOf(model.rows[static_cast<std::size_t>(text.cell.row)],
                                        text.cell.column) != text.text) {
            step.cells.push_back(
                {text.cell,
                 std::string(
                     CellOf(model.rows[static_cast<std::size_t>(text.cell.row)], text.cell.column)),
                 text.text});
        }
    }
    document.EditCells(texts);
    if (!step.cells.empty()) {
        ApplyCells(step.cells, false);
        AddStep(std::move(step));
    }
}

// A block of texts from a cell on, reaching beyond the table now and then.
std::vector<table::NewText> Block(Input& in, bool empty) {
    // Now and then one row above the table, or one column left of it.
    const unsigned before = in.Byte();
    const table::Cell origin{in.Below(Rows() + 1) - (before % 8 == 0 ? 1 : 0),
                             in.Below(model.columns + 1) - (before % 8 == 1 ? 1 : 0)};
    const int height = 1 + in.Below(3);
    const int width = 1 + in.Below(3);
    std::vector<table::NewText> texts;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            texts.push_back({{origin.row + r, origin.column + c},
                             empty ? "" : CellTextOf(Pieces(in, kFilePieces, in.Below(3)))});
        }
    }
    return texts;
}

// Replaces a piece in the cells of a block, as the find bar's replace all
// does: the cells whose texts change, their texts before and after known.
void Replace(Input& in) {
    const std::string needle(in.Pick(kFilePieces));
    const std::string replacement = Pieces(in, kFilePieces, in.Below(3));
    std::vector<table::CellEdit> edits;
    Step step;
    for (const table::NewText& text : Block(in, true)) {
        if (!Inside(text.cell)) {
            continue;
        }
        const std::string before(
            CellOf(model.rows[static_cast<std::size_t>(text.cell.row)], text.cell.column));
        const std::string after = CellTextOf(fuzz::ModelReplaceAll(before, needle, replacement));
        if (after != before) {
            edits.push_back({text.cell, before, after});
            step.cells.push_back({text.cell, before, after});
        }
    }
    document.EditKnownCells(std::move(edits));
    if (!step.cells.empty()) {
        ApplyCells(step.cells, false);
        AddStep(std::move(step));
    }
}

void EditRows(table::RowChange change, std::vector<Row> held) {
    Step step;
    step.rows = true;
    step.first = change.first;
    step.count = change.count;
    step.puts = change.puts;
    step.held = std::move(held);
    document.EditRows(std::move(change));
    ApplyRows(step, false);
    AddStep(std::move(step));
}

// Row commands, as the window gives them: only in a table with columns.
void InsertEmptyRows(Input& in) {
    if (model.columns == 0) {
        return;
    }
    const int at = in.Below(Rows() + 1);
    const int count = 1 + in.Below(2);
    const Fields empty(static_cast<std::size_t>(model.columns));
    EditRows({at, count, true, document.Rows().EmptyRows(count)},
             std::vector<Row>(static_cast<std::size_t>(count), Row{{}, empty}));
}

void CopyRows(Input& in) {
    if (model.columns == 0 || Rows() == 0) {
        return;
    }
    const int from = in.Below(Rows());
    const int count = 1 + in.Below(std::min(3, Rows() - from));
    const int at = in.Below(Rows() + 1);
    std::vector<Row> copies;
    for (int r = from; r < from + count; ++r) {
        Row copy = model.rows[static_cast<std::size_t>(r)];
        copy.base = CellsOf(copy);
        copies.push_back(std::move(copy));
    }
    EditRows({at, count, true, document.Rows().CopyRows(from, count)}, std::move(copies));
}

void DeleteRows(Input& in) {
    if (model.columns == 0 || Rows() == 0) {
        return;
    }
    const int first = in.Below(Rows());
    const int count = 1 + in.Below(std::min(3, Rows() - first));
    EditRows({first, count, false, {}}, {});
}

void UndoOrRedo(bool undo) {
    const std::optional<table::StepPlace> place = undo ? document.Undo() : document.Redo();
    Check(SamePlace(place, Replay(undo)), "a step undone or redone says where its changes lie");
}

// What a save writes by the table rule: its bytes, or the first field of a
// changed or new row that cannot be written.
fuzz::ModelSaved SavedBytes() {
    std::vector<fuzz::ModelSavedRow> rows;
    for (const Row& row : model.rows) {
        rows.push_back(row.fileRow >= 0 ? fuzz::ModelSavedRow{row.fileRow, {}}
                                        : fuzz::ModelSavedRow{-1, Written(row)});
    }
    return fuzz::ModelSave(model.file, rows,
                           model.fileEmpty && model.headerWithoutFields && model.rows.empty());
}

// Whether the table is its file's rows as read, none changed: saved, it is
// the file's bytes.
bool AsRead() {
    if (model.rows.size() != model.fileRows.size()) {
        return false;
    }
    for (std::size_t r = 0; r < model.rows.size(); ++r) {
        if (model.rows[r].fileRow != static_cast<int>(r)) {
            return false;
        }
    }
    return true;
}

// The save: the whole file read first, as the window does; the table written;
// and, once written, marked saved.
void Save() {
    document.ReadToEnd();
    TakeRowsRead(document);
    const fuzz::ModelSaved expected = SavedBytes();
    const fuzz::ModelCut expectedCut = expected.cut;
    table::CutCell cut;
    const bool written = table::WriteTable(document, saveFile, cut);
    Check(written == (expectedCut.row < 0),
          "a save is refused exactly when a field of a changed or new row would not read back "
          "the same");
    if (!written) {
        Check(cut.row == expectedCut.row && cut.column == expectedCut.column && !cut.unencodable,
              "a refused save names the first field that would not read back the same");
        return;
    }
    const std::string bytes = fuzz::ReadFile("s.txt");
    Check(bytes == expected.bytes, "a save writes the model's bytes");
    // What was written reads back as the table: a row as read with the
    // fields it had, empty cells past them.
    std::vector<Fields> readBack;
    const std::vector<std::string_view> lines = fuzz::ModelLines(bytes);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = fuzz::ModelFields(lines[i]);
        if (!fields.empty()) {
            readBack.emplace_back(fields.begin(), fields.end());
            readBack.back().resize(
                std::max(fields.size(), static_cast<std::size_t>(model.columns)));
        }
    }
    Check(readBack == WrittenRows(), "the rows saved read back the same");
    const std::vector<std::string_view> keys = fuzz::ModelFields(lines[0]);
    Check(model.headerWithoutFields || Fields(keys.begin(), keys.end()) == model.keys,
          "the header saved reads back the same");

    document.MarkSaved();
    const table::TableFormat& format = document.Format();
    document.SetFileEmpty(format.empty && format.headerWithoutFields && document.RowCount() == 0);
    model.fileEmpty = model.fileEmpty && model.headerWithoutFields && model.rows.empty();
    for (Row& row : model.rows) {
        row.base = CellsOf(row);
    }
    for (auto* steps : {&model.undo, &model.redo}) {
        for (Step& step : *steps) {
            for (Row& row : step.held) {
                row.base = CellsOf(row);
            }
        }
    }
    model.history.savedAt = CurrentStep();
}

void PlayStep(Input& in) {
    switch (in.Byte() % 16) {
        case 0:
        case 1:
        case 2: {
            const table::Cell cell{in.Below(Rows() + 2) - 1, in.Below(model.columns + 2) - 1};
            EditCells({{cell, CellTextOf(Pieces(in, kFilePieces, in.Below(4)))}});
            break;
        }
        case 3:
        case 4:
            EditCells(Block(in, false));
            break;
        case 5:
            EditCells(Block(in, true));
            break;
        case 6:
            Replace(in);
            break;
        case 7:
            InsertEmptyRows(in);
            break;
        case 8:
            CopyRows(in);
            break;
        case 9:
            DeleteRows(in);
            break;
        case 10:
        case 11:
            UndoOrRedo(true);
            break;
        case 12:
            UndoOrRedo(false);
            break;
        case 13:
            Save();
            break;
        case 14: {
            const std::size_t bytes = in.Byte();
            Check(document.ReadMore(bytes) == !document.ReadThrough(),
                  "ReadMore says whether some is left");
            break;
        }
        case 15: {
            // Several undos, then as many redos or fewer.
            const int undos = 1 + in.Below(4);
            const int redos = in.Below(undos + 1);
            for (int i = 0; i < undos; ++i) {
                UndoOrRedo(true);
            }
            for (int i = 0; i < redos; ++i) {
                UndoOrRedo(false);
            }
            break;
        }
    }
}

// Whether the table has grown past what a run should hold: copies of rows
// double them.
bool GrownTooLarge() {
    std::size_t bytes = 0;
    for (const Row& row : model.rows) {
        for (const std::string& field : row.fields) {
            bytes += field.size();
        }
    }
    return bytes > 4096 || model.rows.size() > 64;
}

// Everything undone gives the table as loaded, and saved the file's bytes
// when the file was in the written form and no save has since given the
// empty file lines; everything redone, the table again.
void UndoAndRedoEverything() {
    Shown before = ShownNow();
    document.ReadToEnd();
    Verify(before);
    const std::vector<Fields> now = WrittenRows();
    const std::size_t steps = model.undo.size();
    for (std::size_t i = 0; i <= steps; ++i) {
        before = ShownNow();
        UndoOrRedo(true);
        Verify(before);
    }
    std::vector<Fields> loaded = model.fileRows;
    for (Fields& fields : loaded) {
        fields.resize(std::max(fields.size(), static_cast<std::size_t>(model.columns)));
    }
    Check(WrittenRows() == loaded, "undoing everything gives the table as loaded");
    const bool emptyAsLoaded = model.fileEmpty == model.loadedBytes.empty();
    const bool asRead = AsRead();
    before = ShownNow();
    Save();
    Verify(before);
    if (asRead && emptyAsLoaded) {
        Check(fuzz::ReadFile("s.txt") == model.loadedBytes,
              "a table saved as it was loaded gives its file's bytes back");
    }
    for (std::size_t i = 0; i < steps; ++i) {
        before = ShownNow();
        UndoOrRedo(false);
        Verify(before);
    }
    Check(WrittenRows() == now, "redoing everything gives the table again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::string file = TableFile(in);
    fuzz::WriteFile("d.txt", file);
    fuzz::WriteFile("s.txt", "");
    const FileNumber tableFile = OpenForUpdate(fuzz::ProgramFolder() + "\\d.txt");
    saveFile = OpenForUpdate(fuzz::ProgramFolder() + "\\s.txt");
    Check(tableFile != 0 && saveFile != 0, "the files open");

    // The model is the table rule in GBK, as the bytes are read then. A file
    // the rule reads in another encoding is converted whole into the
    // program's text; it is checked to be written back unchanged, byte for
    // byte, and no further.
    const std::size_t firstBytes = in.Byte();
    if (const table::TableEncoding encoding = fuzz::ModelReadEncoding(file, firstBytes);
        encoding != table::TableEncoding::Gbk) {
        document.SetObserver(nullptr);
        document.StartReading(tableFile, firstBytes);
        document.ReadToEnd();
        Check(document.Format().encoding == encoding, "the file read in the encoding decided");
        fuzz::CheckWrittenUnchanged(document, file);
        document.Clear();
        CloseFile(tableFile);
        CloseFile(saveFile);
        return 0;
    }
    LoadModel(file);
    told = {};
    document.SetObserver(&told);
    Shown before = ShownNow();
    document.StartReading(tableFile, firstBytes);
    Verify(before);
    constexpr int kMostSteps = 200;
    for (int step = 0; step < kMostSteps && !in.Done() && !GrownTooLarge(); ++step) {
        before = ShownNow();
        PlayStep(in);
        Verify(before);
    }
    UndoAndRedoEverything();
    document.Clear();
    CloseFile(tableFile);
    CloseFile(saveFile);
    return 0;
}
