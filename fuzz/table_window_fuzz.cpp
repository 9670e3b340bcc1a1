// What a player does in the table window, in random order, played through the
// headless toolkit as clicks, keys, typing, the grid's menu and the clipboard,
// each step checked against a plain model of the window: every row's cells
// and its fields beyond the header, the changed cells' marks, the title's "*",
// the cell editor, the find bar, the current cell and block, the messages and
// questions shown, the clipboard, and the bytes each save writes (or that a
// save is refused, the file unchanged). After the player's steps everything is
// undone (the table as loaded, and what an unedited save writes), redone (the
// table as it was), and the file on disk is read again as the model reads it.
//
// The input's first bytes make a small table file; every later byte or two
// one step of the player. TABLE_WINDOW_TRACE=1 in the environment prints the
// steps as a player would tell them.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_hooks.h"
#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "table_editor/table_editor.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"
#include "toolkit/headless/headless.h"

namespace {

namespace headless = tk::headless;
namespace key = tk::key;
using fuzz::Check;
using fuzz::Input;
using fuzz::kFilePieces;
using fuzz::ModelCharLength;
using fuzz::ModelFields;
using fuzz::ModelLines;
using fuzz::Pieces;
using fuzz::TableFile;
using namespace TableRole;
using namespace std::string_view_literals;

// ---------------------------------------------------------------------------
// The input

// What the player types: the same characters, and ";" and line breaks, which
// no cell or find field takes.
const std::string_view kTypedPieces[] = {"a",        "B",        "7",    "x",     "A",        "b",
                                         "\xB6\xAF", "\xD7\xF7", "\xD2", "\xD2;", "\x81\x41", ";",
                                         "\r\n",     " ",        "\t",   "1"};

// The clipboard's text as other programs put it there, in UTF-8: "动", "作"
// and a character beyond the two-byte ones; tabs, line ends and quotes that
// shape the block; ";"; a byte that is no UTF-8 and a character cut short.
const std::string_view kClipboardPieces[] = {
    "a",  "B",  "7",  "x", "\xE5\x8A\xA8", "\xE4\xBD\x9C", "\xF0\x9F\x98\xB2", "\t", "\t", "\r\n",
    "\n", "\r", "\"", ";", "\xD2",         "\xE5\x8A"};

// ---------------------------------------------------------------------------
// Telling the steps

bool Tracing() {
    static const bool tracing = std::getenv("TABLE_WINDOW_TRACE") != nullptr;
    return tracing;
}

std::string Shown(std::string_view bytes) {
    std::string shown = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            shown += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        }
    }
    return shown + "\"";
}

void Say(const std::string& step) {
    if (Tracing()) {
        std::fprintf(stderr, "  %s\n", step.c_str());
    }
}

std::string CellName(tk::Cell cell) {
    return "row " + std::to_string(cell.row + 1) + " column " + std::to_string(cell.column + 1);
}

// ---------------------------------------------------------------------------
// The table file, read and written the plain way

struct Row {
    std::vector<std::string> cells;
    // Each cell's text at the last load or save, as the marks compare it: a
    // row put in since (a new or duplicated row, or one back from the history
    // after a save) counts from its texts then.
    std::vector<std::string> base;
    std::vector<std::string> extra;  // the fields beyond the columns
    // The file's row it is, never changed since the table was loaded (a copy
    // of it too); -1 once a cell of it was changed, and for a row put in
    // empty. Saves write a row never changed as its line was read.
    int fileRow = -1;
};

// The cells and extra fields of rows, which a file holds.
struct Content {
    std::vector<std::string> cells;
    std::vector<std::string> extra;
    bool operator==(const Content&) const = default;
};

struct Table {
    std::vector<std::string> keys;
    bool headerWithoutFields = false;
    int columns = 0;
    std::vector<Row> rows;
};

std::vector<Content> ContentOf(const std::vector<Row>& rows) {
    std::vector<Content> content;
    for (const Row& row : rows) {
        content.push_back({row.cells, row.extra});
    }
    return content;
}

std::vector<std::string> Fields(std::string_view line) {
    const std::vector<std::string_view> fields = ModelFields(line);
    return {fields.begin(), fields.end()};
}

// Lines end at a line feed that is a character of its own, a CR before it
// going with it; the header line is there even in an empty file, and the rest
// after the last line feed is a line when it holds anything. Lines without
// fields are no rows. Without header fields the rows make the columns.
Table ReadTable(std::string_view file) {
    const std::vector<std::string_view> lines = ModelLines(file);
    Table table;
    table.keys = Fields(lines[0]);
    table.headerWithoutFields = table.keys.empty();
    std::size_t columns = table.keys.size();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields = Fields(lines[i]);
        if (fields.empty()) {
            continue;
        }
        if (table.headerWithoutFields) {
            columns = std::max(columns, fields.size());
        }
        Row row;
        if (fields.size() > columns) {
            row.extra.assign(fields.begin() + static_cast<std::ptrdiff_t>(columns), fields.end());
            fields.resize(columns);
        }
        row.cells = std::move(fields);
        row.fileRow = static_cast<int>(table.rows.size());
        table.rows.push_back(std::move(row));
    }
    for (Row& row : table.rows) {
        row.cells.resize(columns);
        row.base = row.cells;
    }
    if (table.headerWithoutFields) {
        table.keys.assign(columns, "");
    }
    table.columns = static_cast<int>(columns);
    return table;
}

// What a save writes by the table rule (fuzz::ModelSave), of the table loaded
// from file: its bytes, or nothing and the first field of a changed or new
// row that cannot be written. An empty file, which has nothing to edit, stays
// empty.
fuzz::ModelSaved SavedBytes(const fuzz::ModelFile& file, const Table& table, bool fileWasEmpty) {
    std::vector<fuzz::ModelSavedRow> rows;
    for (const Row& row : table.rows) {
        fuzz::ModelSavedRow saved{row.fileRow, {}};
        if (row.fileRow < 0) {
            saved.fields = row.cells;
            saved.fields.insert(saved.fields.end(), row.extra.begin(), row.extra.end());
        }
        rows.push_back(std::move(saved));
    }
    return fuzz::ModelSave(file, rows, fileWasEmpty);
}

// ---------------------------------------------------------------------------
// Finding, replacing and the clipboard's text, the plain way

// Bytes of the character at pos, a four-byte one of GB18030 (a pair whose
// second byte is a digit, then another pair) whole.
std::size_t WholeCharLength(std::string_view text, std::size_t pos) {
    const std::size_t length = ModelCharLength(text, pos);
    const bool fourBytes = length == 2 && text[pos + 1] >= '0' && text[pos + 1] <= '9' &&
                           pos + 2 < text.size() && ModelCharLength(text, pos + 2) == 2;
    return fourBytes ? 4 : length;
}

// Whether a GBK table holds text: no four-byte character of GB18030, nor the
// first half of one (a pair whose second byte is a digit).
bool FitsGbk(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); at += ModelCharLength(text, at)) {
        if (ModelCharLength(text, at) == 2 && text[at + 1] >= '0' && text[at + 1] <= '9') {
            return false;
        }
    }
    return true;
}

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the characters of needle stand in cell from at on: one-byte
// characters alike but for the case of letters, two-byte ones exactly, and
// never a character matched by part of one.
bool MatchesAt(std::string_view cell, std::size_t at, std::string_view needle) {
    for (std::size_t i = 0; i < needle.size();) {
        const std::size_t length = ModelCharLength(needle, i);
        if (at >= cell.size() || ModelCharLength(cell, at) != length) {
            return false;
        }
        if (length == 1 ? Folded(cell[at]) != Folded(needle[i])
                        : cell.substr(at, 2) != needle.substr(i, 2)) {
            return false;
        }
        i += length;
        at += length;
    }
    return true;
}

// Whether a search finds needle in cell. A needle holding a ";" byte is no
// text of one cell, as a row is searched.
bool Holds(std::string_view cell, std::string_view needle) {
    if (needle.empty() || needle.find(';') != std::string_view::npos) {
        return false;
    }
    for (std::size_t at = 0; at < cell.size(); at += ModelCharLength(cell, at)) {
        if (MatchesAt(cell, at, needle)) {
            return true;
        }
    }
    return false;
}

// cell with each occurrence of needle replaced, from the left.
std::string Replaced(std::string_view cell, std::string_view needle, std::string_view replacement) {
    std::string result;
    for (std::size_t at = 0; at < cell.size();) {
        if (MatchesAt(cell, at, needle)) {
            result += replacement;
            at += needle.size();
        } else {
            const std::size_t length = ModelCharLength(cell, at);
            result += cell.substr(at, length);
            at += length;
        }
    }
    return result;
}

// Tab-separated text as spreadsheets write it: tabs between cells, CR LF, LF
// or CR after rows (none after the last makes no empty row), and a cell that
// starts with a quote runs to the next quote that is not doubled.
std::vector<std::vector<std::string>> TabRows(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::size_t at = 0;
    const auto ends = [&text](std::size_t i) {
        return text[i] == '\t' || text[i] == '\r' || text[i] == '\n';
    };
    while (at < text.size()) {
        std::string cell;
        if (text[at] == '"') {
            for (++at; at < text.size(); ++at) {
                if (text[at] == '"' && (at + 1 == text.size() || text[at + 1] != '"')) {
                    ++at;
                    break;
                }
                cell += text[at];
                at += text[at] == '"' ? 1 : 0;
            }
        }
        for (; at < text.size() && !ends(at); ++at) {
            cell += text[at];
        }
        row.push_back(std::move(cell));
        if (at == text.size()) {
            break;
        }
        if (text[at++] == '\t') {
            if (at == text.size()) {
                row.emplace_back();
            }
            continue;
        }
        if (text[at - 1] == '\r' && at < text.size() && text[at] == '\n') {
            ++at;
        }
        rows.push_back(std::move(row));
        row.clear();
    }
    if (!row.empty()) {
        rows.push_back(std::move(row));
    }
    return rows;
}

// A cell as a copy puts it in that text: in quotes, its quotes doubled, when
// it holds a tab, a quote or a line break.
void AppendTabCell(std::string& text, std::string_view cell) {
    if (cell.find_first_of("\t\"\r\n") == std::string_view::npos) {
        text += cell;
        return;
    }
    text += '"';
    for (const char c : cell) {
        text += c == '"' ? "\"\"" : std::string(1, c);
    }
    text += '"';
}

// ---------------------------------------------------------------------------
// The window as the model has it

struct CellChange {
    tk::Cell cell;
    std::string before;
    std::string after;
};

// One step of the history: cells given new texts, or rows put in or taken out.
struct Step {
    int id = 0;
    std::vector<CellChange> cells;
    bool rows = false;
    int first = 0;
    int count = 0;
    bool puts = false;      // doing it puts rows in
    std::vector<Row> held;  // its rows while they are out of the grid
};

struct Model {
    Table table;
    Table loaded;
    std::string loadedBytes;
    fuzz::ModelFile loadedFile;  // its lines, views of loadedBytes
    bool fileWasEmpty = false;
    std::string fileBytes;          // what the file holds now
    std::vector<Content> fileRows;  // the rows it holds
    std::vector<Step> undo;
    std::vector<Step> redo;
    // The history as a tree: each step's parent and whether it changes rows.
    // The rows differ from the file while the way from the state last loaded
    // or saved to the state now passes a step of rows.
    fuzz::ModelHistory history;
    int nextStep = 1;

    tk::Cell current{0, 0};
    tk::Cell anchor{0, 0};
    int focus = -1;  // a role of the table window, or none

    bool editorShown = false;
    std::string editorText;
    bool editorAllSelected = false;
    bool editByKeyboard = false;
    tk::Cell hit{0, 0};

    bool findShown = false;
    bool replaceShown = false;
    std::string needle;
    std::string replacement;
    bool needleAllSelected = false;
    bool replacementAllSelected = false;
    std::string status;

    std::string clipboard;
    bool clipboardRefused = false;
    fuzz::SaveFault fault = fuzz::SaveFault::None;

    std::vector<tk::MessageKind> messages;
    std::size_t questions = 0;
    std::size_t menus = 0;
    std::vector<bool> menuEnabled;
    // What each column of the table as loaded takes, by its cells then.
    std::vector<int> kinds;
    std::string title;  // without the "*"
    bool open = true;
    bool fileToCheck = false;
};

// The window of the run in progress.
Model model;

int Rows() {
    return static_cast<int>(model.table.rows.size());
}

int Columns() {
    return model.table.columns;
}

bool HasCells() {
    return Rows() > 0 && Columns() > 0;
}

bool Inside(tk::Cell cell) {
    return cell.row >= 0 && cell.row < Rows() && cell.column >= 0 && cell.column < Columns();
}

std::string& CellOf(tk::Cell cell) {
    return model.table.rows[static_cast<std::size_t>(cell.row)]
        .cells[static_cast<std::size_t>(cell.column)];
}

// A cell given a text, done or undone: its row holds its fields itself from
// then on, and saves write it as a changed row.
void SetCell(tk::Cell cell, const std::string& text) {
    model.table.rows[static_cast<std::size_t>(cell.row)].fileRow = -1;
    CellOf(cell) = text;
}

tk::Cell Clamped(tk::Cell cell) {
    return {std::clamp(cell.row, 0, std::max(0, Rows() - 1)),
            std::clamp(cell.column, 0, std::max(0, Columns() - 1))};
}

tk::CellBlock Block() {
    return {{std::min(model.current.row, model.anchor.row),
             std::min(model.current.column, model.anchor.column)},
            {std::max(model.current.row, model.anchor.row),
             std::max(model.current.column, model.anchor.column)}};
}

void SelectBlock(tk::Cell current, tk::Cell anchor) {
    model.current = Clamped(current);
    model.anchor = Clamped(anchor);
}

int CurrentStep() {
    return model.undo.empty() ? 0 : model.undo.back().id;
}

bool AnyCellMarked() {
    for (const Row& row : model.table.rows) {
        if (row.cells != row.base) {
            return true;
        }
    }
    return false;
}

bool RowsDifferFromFile() {
    return model.history.RowsDifferFromFile(CurrentStep());
}

// Columns' kinds, plainly: whole numbers, numbers with one point, or text.
enum { kText, kWhole, kDecimal };

int KindOfText(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        text.remove_prefix(1);
    }
    const auto digits =
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::count(text.begin(), text.end(), '.');
    if (digits == 0 || digits + points != static_cast<long>(text.size()) || points > 1) {
        return kText;
    }
    return points == 0 ? kWhole : kDecimal;
}

// The first column names rows; a column of whole numbers, or of numbers some
// with a point, takes them; any other text, or none, makes a text column.
std::vector<int> KindsOf(const Table& table) {
    std::vector<int> kinds(static_cast<std::size_t>(table.columns), kText);
    for (std::size_t c = 1; c < kinds.size(); ++c) {
        int kind = kText;
        bool any = false;
        for (const Row& row : table.rows) {
            if (row.cells[c].empty()) {
                continue;
            }
            const int cell = KindOfText(row.cells[c]);
            kind = !any ? cell : cell == kText || kind == kText ? kText : std::max(kind, cell);
            any = true;
        }
        kinds[c] = kind;
    }
    return kinds;
}

// Whether a cell holds what its column takes; an empty cell always does.
bool Fits(std::size_t column, const std::string& text) {
    const int kind = column < model.kinds.size() ? model.kinds[column] : kText;
    const int cell = KindOfText(text);
    return kind == kText || text.empty() || cell == kWhole ||
           (cell == kDecimal && kind == kDecimal);
}

bool AnyCellUnfit() {
    for (const Row& row : model.table.rows) {
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            if (!Fits(c, row.cells[c])) {
                return true;
            }
        }
    }
    return false;
}

bool HasChanges() {
    return AnyCellMarked() || RowsDifferFromFile();
}

// ---------------------------------------------------------------------------
// What the program does, step by step, in the model

void Commit();

void MoveFocus(int role) {
    if (model.focus == role) {
        return;
    }
    const int previous = model.focus;
    model.focus = role;
    if (previous == CellEditor) {
        Commit();
    }
}

void AddStep(Step step) {
    step.id = model.nextStep++;
    model.history.steps[step.id] = {CurrentStep(), step.rows};
    model.undo.push_back(std::move(step));
    model.redo.clear();
}

void EditCells(const std::vector<std::pair<tk::Cell, std::string>>& texts) {
    Step step;
    for (const auto& [cell, text] : texts) {
        if (Inside(cell) && CellOf(cell) != text) {
            step.cells.push_back({cell, CellOf(cell), text});
        }
    }
    if (step.cells.empty()) {
        return;
    }
    for (const CellChange& change : step.cells) {
        SetCell(change.cell, change.after);
    }
    AddStep(std::move(step));
}

void ApplyCells(const std::vector<CellChange>& changes, bool undo) {
    tk::Cell first = changes.front().cell;
    tk::Cell last = first;
    for (const CellChange& change : changes) {
        SetCell(change.cell, undo ? change.before : change.after);
        first = {std::min(first.row, change.cell.row), std::min(first.column, change.cell.column)};
        last = {std::max(last.row, change.cell.row), std::max(last.column, change.cell.column)};
    }
    SelectBlock(first, last);
}

void ApplyRows(Step& step, bool undo) {
    auto& rows = model.table.rows;
    const int column = model.current.column;
    const auto at = rows.begin() + step.first;
    if (step.puts != undo) {
        rows.insert(at, std::make_move_iterator(step.held.begin()),
                    std::make_move_iterator(step.held.end()));
        step.held.clear();
        SelectBlock({step.first, column}, {step.first + step.count - 1, column});
    } else {
        step.held.assign(std::make_move_iterator(at), std::make_move_iterator(at + step.count));
        rows.erase(at, at + step.count);
        SelectBlock({step.first, column}, {step.first, column});
    }
}

void EditRows(Step step) {
    step.rows = true;
    ApplyRows(step, false);
    AddStep(std::move(step));
}

void Undo() {
    if (model.undo.empty()) {
        return;
    }
    Step step = std::move(model.undo.back());
    model.undo.pop_back();
    step.rows ? ApplyRows(step, true) : ApplyCells(step.cells, true);
    model.redo.push_back(std::move(step));
}

void Redo() {
    if (model.redo.empty()) {
        return;
    }
    Step step = std::move(model.redo.back());
    model.redo.pop_back();
    step.rows ? ApplyRows(step, false) : ApplyCells(step.cells, false);
    model.undo.push_back(std::move(step));
}

// Ending an edit writes the editor's text into its cell; an edit no longer on
// screen writes nothing. The hidden editor may keep the keys (after Enter or
// Tab ends a double-click edit, or the closing question ended one), and what
// is typed into it then was never seen in a cell.
void Commit() {
    if (!model.editorShown) {
        return;
    }
    EditCells({{model.hit, model.editorText}});
    model.editorShown = false;
}

void MoveCurrentCell(int code, unsigned modifiers) {
    if (!HasCells()) {
        return;
    }
    const bool control = modifiers & tk::kControl;
    const int page = tk::RowsPerPage(TableControl(TableGrid));
    tk::Cell cell = model.current;
    switch (code) {
        case key::kUp:
            --cell.row;
            break;
        case key::kDown:
            ++cell.row;
            break;
        case key::kLeft:
            --cell.column;
            break;
        case key::kRight:
            ++cell.column;
            break;
        case key::kTab:
            cell.column += (modifiers & tk::kShift) ? -1 : 1;
            break;
        case key::kPageUp:
            cell.row -= page;
            break;
        case key::kPageDown:
            cell.row += page;
            break;
        case key::kHome:
            cell = {control ? 0 : cell.row, 0};
            break;
        case key::kEnd:
            cell = {control ? Rows() - 1 : cell.row, Columns() - 1};
            break;
        default:
            return;
    }
    const bool extend = (modifiers & tk::kShift) && code != key::kTab;
    SelectBlock(cell, extend ? model.anchor : Clamped(cell));
}

void ShowEditor(tk::Cell cell, std::string text, bool byKeyboard, bool allSelected) {
    model.hit = cell;
    model.editByKeyboard = byKeyboard;
    model.editorText = std::move(text);
    model.editorShown = true;
    MoveFocus(CellEditor);
    model.editorAllSelected = allSelected;
}

void EditCurrentCell() {
    if (Inside(model.current)) {
        ShowEditor(model.current, CellOf(model.current), true, false);
    }
}

void CommitAndMove(int code, unsigned modifiers) {
    Commit();
    SelectBlock(model.hit, model.hit);
    MoveCurrentCell(code, modifiers);
    if (model.editByKeyboard) {
        MoveFocus(TableGrid);
    }
}

// The texts of the find bar's status line, as the program says them without
// a language file.
const std::string kNotFound = "Not found";

void Find(bool forward, bool included) {
    if (model.needle.empty() || !HasCells()) {
        model.status.clear();
        return;
    }
    // The cells in reading order from the current one on (or back), then
    // round from the other end to the current cell itself.
    const int columns = Columns();
    const int cells = Rows() * columns;
    const int from = model.current.row * columns + model.current.column;
    const auto holds = [&](int index) {
        return Holds(CellOf({index / columns, index % columns}), model.needle);
    };
    int found = -1;
    bool wrapped = false;
    if (forward) {
        for (int i = from + (included ? 0 : 1); i < cells && found < 0; ++i) {
            found = holds(i) ? i : -1;
        }
        for (int i = 0; i <= from && found < 0; ++i) {
            found = holds(i) ? i : -1;
            wrapped = true;
        }
    } else {
        for (int i = from - 1; i >= 0 && found < 0; --i) {
            found = holds(i) ? i : -1;
        }
        for (int i = cells - 1; i >= from && found < 0; --i) {
            found = holds(i) ? i : -1;
            wrapped = true;
        }
    }
    if (found < 0) {
        model.status = kNotFound;
        return;
    }
    const tk::Cell cell{found / columns, found % columns};
    SelectBlock(cell, cell);
    model.status = !wrapped  ? ""
                   : forward ? "Passed the end of the table, went on from the top"
                             : "Passed the top of the table, went on from the end";
}

void ReplaceMatch() {
    if (model.needle.empty() || !HasCells()) {
        return;
    }
    EditCells({{model.current, Replaced(CellOf(model.current), model.needle, model.replacement)}});
    Find(true, false);
}

void ReplaceAll() {
    if (model.needle.empty() || !HasCells()) {
        return;
    }
    tk::CellBlock block = Block();
    if (block.first == block.last) {
        block = {{0, 0}, {Rows() - 1, Columns() - 1}};
    }
    std::vector<std::pair<tk::Cell, std::string>> texts;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        for (int column = block.first.column; column <= block.last.column; ++column) {
            const std::string& text = CellOf({row, column});
            if (Holds(text, model.needle)) {
                std::string replaced = Replaced(text, model.needle, model.replacement);
                if (replaced != text) {
                    texts.push_back({{row, column}, std::move(replaced)});
                }
            }
        }
    }
    if (texts.empty()) {
        model.status = kNotFound;
        return;
    }
    EditCells(texts);
    model.status = std::to_string(texts.size()) + " cells changed";
}

void ShowFindBar(bool replace) {
    model.findShown = true;
    model.replaceShown = replace || model.replaceShown;
    model.status.clear();
    const bool toReplace = replace && !model.needle.empty();
    MoveFocus(toReplace ? ReplaceEdit : FindEdit);
    (toReplace ? model.replacementAllSelected : model.needleAllSelected) = true;
}

void HideFindBar() {
    model.findShown = false;
    model.replaceShown = false;
    MoveFocus(TableGrid);
}

void ShowMessage(tk::MessageKind kind) {
    model.messages.push_back(kind);
}

void Copy() {
    if (!HasCells()) {
        return;
    }
    const tk::CellBlock block = Block();
    std::string text;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        for (int column = block.first.column; column <= block.last.column; ++column) {
            if (column > block.first.column) {
                text += '\t';
            }
            AppendTabCell(text, CellOf({row, column}));
        }
        text += "\r\n";
    }
    if (model.clipboardRefused) {
        ShowMessage(tk::MessageKind::Warning);
    } else {
        model.clipboard = platform::AnsiToUtf8(text);
    }
}

// A paste lands from the block's top-left cell; what reaches beyond the table
// is left out. A cell that would hold ";" or a line break, or a character the
// code page has no place for (or none at all), stops the whole paste.
void Paste() {
    if (!HasCells()) {
        return;
    }
    if (model.clipboardRefused) {
        ShowMessage(tk::MessageKind::Warning);
        return;
    }
    const tk::Cell origin = Block().first;
    const std::vector<std::vector<std::string>> rows = TabRows(model.clipboard);
    std::vector<std::pair<tk::Cell, std::string>> texts;
    tk::Cell last = origin;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const tk::Cell cell{origin.row + static_cast<int>(r),
                                origin.column + static_cast<int>(c)};
            if (!Inside(cell)) {
                continue;
            }
            std::string converted;
            if (rows[r][c].find_first_of(";\r\n") != std::string::npos ||
                !platform::Utf8ToAnsiExactly(rows[r][c], converted) || !FitsGbk(converted)) {
                ShowMessage(tk::MessageKind::Warning);
                return;
            }
            texts.push_back({cell, std::move(converted)});
            last = {std::max(last.row, cell.row), std::max(last.column, cell.column)};
        }
    }
    if (texts.empty()) {
        return;
    }
    EditCells(texts);
    SelectBlock(origin, last);
}

void ClearBlock() {
    if (!HasCells()) {
        return;
    }
    const tk::CellBlock block = Block();
    std::vector<std::pair<tk::Cell, std::string>> texts;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        for (int column = block.first.column; column <= block.last.column; ++column) {
            texts.push_back({{row, column}, ""});
        }
    }
    EditCells(texts);
}

void InsertEmptyRow(int at) {
    if (Columns() == 0) {
        return;
    }
    Step step;
    step.first = HasCells() ? at : 0;
    step.count = 1;
    step.puts = true;
    const std::vector<std::string> empty(static_cast<std::size_t>(Columns()));
    step.held.push_back({empty, empty, {}});
    EditRows(std::move(step));
}

void DuplicateRows() {
    if (!HasCells()) {
        return;
    }
    const tk::CellBlock block = Block();
    Step step;
    step.first = block.last.row + 1;
    step.count = block.last.row - block.first.row + 1;
    step.puts = true;
    for (int row = block.first.row; row <= block.last.row; ++row) {
        Row copy = model.table.rows[static_cast<std::size_t>(row)];
        copy.base = copy.cells;
        step.held.push_back(std::move(copy));
    }
    EditRows(std::move(step));
}

void DeleteRows() {
    if (!HasCells()) {
        return;
    }
    const tk::CellBlock block = Block();
    Step step;
    step.first = block.first.row;
    step.count = block.last.row - block.first.row + 1;
    EditRows(std::move(step));
}

// A save that worked: the file holds the grid, no cell is marked, and rows
// that come back from the history count from their texts now.
void ForgetChanges() {
    for (Row& row : model.table.rows) {
        row.base = row.cells;
    }
    for (auto* steps : {&model.undo, &model.redo}) {
        for (Step& step : *steps) {
            for (Row& row : step.held) {
                row.base = row.cells;
            }
        }
    }
    model.history.savedAt = CurrentStep();
}

// Whether the save wrote the table.
bool Save() {
    using fuzz::SaveFault;
    model.fileToCheck = true;
    // Cells their columns do not take are asked about first; the player
    // saves anyway.
    if (AnyCellUnfit()) {
        ++model.questions;
    }
    const fuzz::ModelSaved saved = SavedBytes(model.loadedFile, model.table, model.fileWasEmpty);
    const bool refused = saved.cut.row >= 0;
    const SaveFault fault = model.fault;
    const bool fails = fault == SaveFault::Create || fault == SaveFault::Replace ||
                       (fault == SaveFault::Write && !refused && !saved.bytes.empty());
    if (refused || fails) {
        ShowMessage(tk::MessageKind::Warning);
        return false;
    }
    model.fileBytes = saved.bytes;
    model.fileRows = ContentOf(model.table.rows);
    ForgetChanges();
    ShowMessage(tk::MessageKind::SystemModalInformation);
    if (fault == SaveFault::Reopen) {
        ShowMessage(tk::MessageKind::Warning);  // saved, but the file is not open again
    }
    return true;
}

// The grid's commands by their keys, which are the window's shortcuts: they
// work on the grid and while a button has the keys. False for a key of none.
bool RunCommandForKey(int code, unsigned modifiers) {
    if (modifiers & tk::kControl) {
        switch (code) {
            case 'A':
                if (HasCells()) {
                    SelectBlock({Rows() - 1, Columns() - 1}, {0, 0});
                }
                return true;
            case 'C':
                Copy();
                return true;
            case 'V':
                Paste();
                return true;
            case 'Z':
                (modifiers & tk::kShift) ? Redo() : Undo();
                return true;
            case 'Y':
                Redo();
                return true;
            case 'F':
                ShowFindBar(false);
                return true;
            case 'H':
                ShowFindBar(true);
                return true;
            case key::kPlus:
                InsertEmptyRow(Block().first.row);
                return true;
            case key::kMinus:
                DeleteRows();
                return true;
            default:
                break;
        }
    }
    if (code == key::kF2) {
        EditCurrentCell();
    } else if (code == key::kF3) {
        Find(!(modifiers & tk::kShift), false);
    } else if (code == key::kDelete) {
        ClearBlock();
    } else {
        return false;
    }
    return true;
}

void GridKeyPressed(int code, unsigned modifiers) {
    if (!RunCommandForKey(code, modifiers)) {
        MoveCurrentCell(code, modifiers);
    }
}

bool IsButton(int role) {
    return role == TableSaveButton || role == HintButton || role == OpenButton ||
           role == FindNextButton || role == FindPreviousButton || role == ReplaceButton ||
           role == ReplaceAllButton;
}

void KeyReleased(int code, unsigned modifiers) {
    switch (model.focus) {
        case TableGrid:
            if (code == key::kEnter) {
                EditCurrentCell();
            }
            break;
        case CellEditor:
            if (code == key::kEnter) {
                CommitAndMove(key::kDown, 0);
            }
            break;
        case FindEdit:
        case ReplaceEdit:
            if (code == key::kEnter) {
                model.focus == FindEdit ? Find(true, false) : ReplaceMatch();
            } else if (code == key::kF3) {
                Find(!(modifiers & tk::kShift), false);
            } else if (code == key::kEscape) {
                HideFindBar();
            }
            break;
        default:
            break;
    }
}

void PressKey(int code, unsigned modifiers) {
    if (model.focus == TableGrid) {
        GridKeyPressed(code, modifiers);
    } else if (IsButton(model.focus)) {
        RunCommandForKey(code, modifiers);
    } else if (model.focus == CellEditor && code == key::kTab) {
        CommitAndMove(key::kTab, modifiers);
    }
    KeyReleased(code, modifiers);
}

// Typing into an edit box: ";" and line breaks are refused character by
// character, and a selected text is typed over.
// Typed text, character by character (a four-byte character whole): the
// cell editor and the replacement take only what a GBK table holds.
void TypeInto(std::string& text, bool& allSelected, std::string_view typed, bool gbkOnly) {
    if (allSelected) {
        text.clear();
        allSelected = false;
    }
    for (std::size_t at = 0; at < typed.size(); at += WholeCharLength(typed, at)) {
        const char c = typed[at];
        const std::string_view character = typed.substr(at, WholeCharLength(typed, at));
        if (c != ';' && c != '\r' && c != '\n' && (!gbkOnly || FitsGbk(character))) {
            text += character;
        }
    }
}

void Type(std::string_view typed) {
    if (typed.empty()) {
        return;
    }
    switch (model.focus) {
        case TableGrid: {
            // The first character starts an edit of the current cell (a ";"
            // or a line break none), the rest goes into the editor.
            const std::size_t first = ModelCharLength(typed, 0);
            std::string start(typed.substr(0, first));
            std::erase_if(start, [](char c) { return c == ';' || c == '\r' || c == '\n'; });
            if (!start.empty() && FitsGbk(start) && Inside(model.current)) {
                ShowEditor(model.current, start, true, false);
                TypeInto(model.editorText, model.editorAllSelected, typed.substr(first), true);
            }
            break;
        }
        case CellEditor:
            TypeInto(model.editorText, model.editorAllSelected, typed, true);
            break;
        case FindEdit:
            TypeInto(model.needle, model.needleAllSelected, typed, false);
            Find(true, true);
            break;
        case ReplaceEdit:
            TypeInto(model.replacement, model.replacementAllSelected, typed, true);
            break;
        default:
            break;
    }
}

// Where a point of the grid lies: the cell on a row, or below the last row
// the row -1, or beside the columns the column -1.
struct Point {
    int x;
    int y;
    tk::Cell cell;  // as the point hits it
};

Point CellPoint(int row, int column) {
    const tk::Control grid = TableControl(TableGrid);
    int x = 5;
    for (int c = 0; c < std::min(column, tk::ColumnCount(grid)); ++c) {
        x += tk::ColumnWidth(grid, c);
    }
    const bool onColumn = column < Columns();
    const bool onRow = onColumn && row < Rows();
    return {x,
            headless::kHeaderHeight + row * headless::kRowHeight + 5,
            {onRow ? row : -1, onColumn ? column : -1}};
}

void SelectCellAt(const Point& point, unsigned modifiers) {
    if (!HasCells() || point.cell.column < 0) {
        return;
    }
    const tk::Cell cell{point.cell.row >= 0 ? point.cell.row : Rows() - 1, point.cell.column};
    SelectBlock(cell, (modifiers & tk::kShift) ? model.anchor : cell);
}

// ---------------------------------------------------------------------------
// Checks against the window on screen

bool Marked(const Row& row, std::size_t column) {
    return row.cells[column] != row.base[column];
}

void CheckFile() {
    Check(fuzz::ReadFile("data/research.txt") == model.fileBytes,
          "the file holds what the last save that worked wrote, or what was loaded");
    model.fileToCheck = false;
}

void Verify() {
    Check(headless::IsOpen(kTableWindow) == model.open, "the window closes exactly when it should");
    const auto& messages = headless::Messages();
    Check(messages.size() == model.messages.size(), "the messages expected, no more");
    for (std::size_t i = 0; i < messages.size(); ++i) {
        Check(messages[i].kind == model.messages[i], "each message of the kind expected");
    }
    Check(headless::Questions().size() == model.questions, "the closing question asked when due");
    Check(headless::ClipboardContents() == model.clipboard, "the clipboard holds what was copied");
    Check(headless::Menus().size() == model.menus, "the menus shown");
    if (!model.menuEnabled.empty()) {
        const std::vector<tk::MenuItem>& items = headless::Menus().back().items;
        Check(items.size() == model.menuEnabled.size(), "the menu's items");
        for (std::size_t i = 0; i < items.size(); ++i) {
            Check(items[i].enabled == model.menuEnabled[i], "a menu item enabled when it can act");
        }
        model.menuEnabled.clear();
    }
    if (model.fileToCheck) {
        CheckFile();
    }
    if (!model.open) {
        return;
    }
    const tk::Control grid = TableControl(TableGrid);
    Check(tk::RowCount(grid) == Rows(), "the rows");
    Check(tk::ColumnCount(grid) == Columns(), "the columns");
    std::map<int, std::vector<std::string>> extra;
    for (std::size_t r = 0; r < model.table.rows.size(); ++r) {
        const Row& row = model.table.rows[r];
        const int shownRow = static_cast<int>(r);
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const int column = static_cast<int>(c);
            Check(tk::CellText(grid, shownRow, column) == row.cells[c], "each cell's text");
            const bool unfit = !Fits(c, row.cells[c]);
            Check(tk::IsCellUnfit(grid, shownRow, column) == unfit,
                  "a cell is marked as unfit exactly while its column does not take its text");
            Check(tk::IsCellMarked(grid, shownRow, column) == (unfit || Marked(row, c)),
                  "a cell is marked exactly while it differs from its text at the last save");
        }
        Check(tk::CellText(grid, shownRow, Columns()).empty(), "a row's cells");
        if (!row.extra.empty()) {
            extra[shownRow] = row.extra;
        }
    }
    Check(fuzz::ExtraFields(Document()) == extra,
          "the fields beyond the columns go with their rows");

    const std::string title = tk::Text(TableControl(TableEditorWindow));
    Check(ContentOf(model.table.rows) == model.fileRows || title.starts_with("*"),
          "the title never looks saved while the grid differs from the file");
    Check(title == (HasChanges() ? "*" : "") + model.title,
          "the title starts with \"*\" exactly while a cell is marked or the rows are not "
          "those of the last save");

    const tk::Control editor = TableControl(CellEditor);
    Check(tk::IsShown(editor) == model.editorShown, "the cell editor shows while editing");
    Check(tk::Text(editor) == model.editorText, "the cell editor's text");
    Check(headless::IsAllTextSelected(editor) == model.editorAllSelected,
          "the cell editor's text selected to be typed over, or not");
    const std::optional<tk::Control> focus = headless::FocusedControl();
    Check(focus ? focus->window == kTableWindow && focus->role == model.focus : model.focus < 0,
          "the keys go where the model sends them");

    Check(tk::IsShown(TableControl(FindEdit)) == model.findShown, "the find bar shows");
    Check(tk::IsShown(TableControl(ReplaceEdit)) == model.replaceShown, "the replace row shows");
    Check(tk::Text(TableControl(FindEdit)) == model.needle, "the find field's text");
    Check(tk::Text(TableControl(ReplaceEdit)) == model.replacement, "the replace field's text");
    Check(tk::Text(TableControl(FindStatus)) == model.status, "the find bar's status line");

    if (HasCells()) {
        const headless::ShownCells shown = headless::SelectedCells(grid);
        Check(shown.current == model.current, "the current cell");
        Check(shown.block == Block(), "the selected block");
    }
}

// ---------------------------------------------------------------------------
// The player's steps: each the toolkit's call, then the model's, then checks

void PlayKey(int code, unsigned modifiers, const std::string& name) {
    Say("press " + std::string(modifiers & tk::kControl ? "Ctrl+" : "") +
        (modifiers & tk::kShift ? "Shift+" : "") + name);
    headless::PressKey(code, modifiers);
    PressKey(code, modifiers);
}

void PlayClick(int row, int column, unsigned modifiers) {
    const Point point = CellPoint(row, column);
    Say(std::string(modifiers & tk::kShift ? "Shift+click" : "click") + " the grid at " +
        CellName({row, column}));
    headless::Press(TableControl(TableGrid), point.x, point.y, modifiers);
    MoveFocus(TableGrid);
    SelectCellAt(point, modifiers);
}

void PlayDoubleClick(int row, int column) {
    const Point point = CellPoint(row, column);
    Say("double-click the grid at " + CellName({row, column}));
    headless::DoubleClick(TableControl(TableGrid), point.x, point.y);
    MoveFocus(TableGrid);
    model.hit = point.cell;
    if (point.cell.row >= 0) {
        ShowEditor(point.cell, CellOf(point.cell), false, true);
    }
}

void PlayDrag(int row, int column) {
    const Point point = CellPoint(row, column);
    Say("drag to " + CellName({row, column}));
    headless::Drag(TableControl(TableGrid), point.x, point.y);
    if (HasCells() && point.cell.column >= 0) {
        SelectBlock({point.cell.row >= 0 ? point.cell.row : Rows() - 1, point.cell.column},
                    model.anchor);
    }
}

void PlayType(const std::string& text) {
    Say("type " + Shown(text));
    headless::Type(text);
    Type(text);
}

// Commands of the grid's menu, in its order.
enum MenuItem {
    kCopyItem,
    kPasteItem,
    kClearItem,
    kUndoItem,
    kRedoItem,
    kInsertAboveItem,
    kInsertBelowItem,
    kDuplicateItem,
    kDeleteRowsItem,
};
const char* const kMenuItems[] = {
    "Copy",
    "Paste",
    "Clear",
    "Undo",
    "Redo",
    "Insert row above",
    "Insert row below",
    "Duplicate rows",
    "Delete rows",
};

// The menu by a right-click on a cell, or by the keyboard's menu key.
void PlayMenu(int item, std::optional<tk::Cell> at) {
    Say(std::string(at ? "right-click " + CellName(*at) : "menu key") + ", choose " +
        kMenuItems[item]);
    const Point point = at ? CellPoint(at->row, at->column) : Point{-1, -1, {-1, -1}};
    headless::ChooseInNextMenu(item);
    headless::RightClick(TableControl(TableGrid), point.x, point.y);
    MoveFocus(TableGrid);
    if (at && HasCells() && point.cell.row >= 0 && point.cell.column >= 0) {
        const tk::CellBlock block = Block();
        const tk::Cell cell = point.cell;
        if (cell.row < block.first.row || cell.row > block.last.row ||
            cell.column < block.first.column || cell.column > block.last.column) {
            SelectBlock(cell, cell);
        }
    }
    const bool cells = HasCells();
    const bool columns = Columns() > 0;
    // Then comparing with a backup: choosing a day, for a table read from a
    // file; the rest only while comparing, which a play never does.
    model.menuEnabled = {cells,   cells, cells, !model.undo.empty(), !model.redo.empty(), columns,
                         columns, cells, cells};
    model.menuEnabled.push_back(true);
    model.menuEnabled.resize(18, false);
    // The filter bar's item, last, for a table with columns.
    model.menuEnabled.push_back(columns);
    ++model.menus;
    if (!model.menuEnabled[static_cast<std::size_t>(item)]) {
        return;
    }
    switch (item) {
        case kCopyItem:
            Copy();
            break;
        case kPasteItem:
            Paste();
            break;
        case kClearItem:
            ClearBlock();
            break;
        case kUndoItem:
            Undo();
            break;
        case kRedoItem:
            Redo();
            break;
        case kInsertAboveItem:
            InsertEmptyRow(Block().first.row);
            break;
        case kInsertBelowItem:
            InsertEmptyRow(Block().last.row + 1);
            break;
        case kDuplicateItem:
            DuplicateRows();
            break;
        case kDeleteRowsItem:
            DeleteRows();
            break;
    }
}

void PlayButton(int role, const char* name) {
    Say("click " + std::string(name));
    headless::Click(TableControl(role));
    const bool findButton = role == FindNextButton || role == FindPreviousButton;
    const bool replaceButton = role == ReplaceButton || role == ReplaceAllButton;
    if ((findButton && !model.findShown) || (replaceButton && !model.replaceShown)) {
        return;  // not on screen: the click reaches nothing
    }
    MoveFocus(role);
    switch (role) {
        case HintButton:
            ShowMessage(tk::MessageKind::SystemModalInformation);
            break;
        case FindNextButton:
        case FindPreviousButton:
            Find(role == FindNextButton, false);
            MoveFocus(FindEdit);
            break;
        case ReplaceButton:
            ReplaceMatch();
            MoveFocus(ReplaceEdit);
            break;
        case ReplaceAllButton:
            ReplaceAll();
            MoveFocus(ReplaceEdit);
            break;
        default:
            break;
    }
}

const char* const kFaults[] = {"", " (the new file cannot be made)",
                               " (writing the new file fails)",
                               " (the new file cannot take the table's place)",
                               " (the table cannot be opened again after it)"};

void PlaySave(fuzz::SaveFault fault) {
    Say("click Save" + std::string(kFaults[static_cast<int>(fault)]));
    // The click commits an edit first; a save with cells their columns do
    // not take asks, and is answered before.
    MoveFocus(TableSaveButton);
    if (AnyCellUnfit()) {
        headless::AnswerNextQuestion(tk::Answer::Yes);
    }
    fuzz::FailInNextSave(fault);
    headless::Click(TableControl(TableSaveButton));
    fuzz::FailInNextSave(fuzz::SaveFault::None);
    model.fault = fault;
    Save();
    model.fault = fuzz::SaveFault::None;
}

const char* const kAnswers[] = {"Yes", "No", "Cancel"};

void PlayClose(tk::Answer answer, fuzz::SaveFault fault) {
    Say("close the window; to the question, if asked, answer " +
        std::string(kAnswers[static_cast<int>(answer)]) + kFaults[static_cast<int>(fault)]);
    // The model first: the answer waits for a question only if one comes.
    if (model.editorShown) {
        Commit();
    }
    bool closes = true;
    if (HasChanges()) {
        ++model.questions;
        headless::AnswerNextQuestion(answer);
        if (answer == tk::Answer::Yes && AnyCellUnfit()) {
            headless::AnswerNextQuestion(tk::Answer::Yes);
        }
        model.fault = fault;
        closes = answer == tk::Answer::No || (answer == tk::Answer::Yes && Save());
        model.fault = fuzz::SaveFault::None;
    }
    if (closes) {
        model.open = false;
        model.focus = -1;
        model.fileToCheck = true;
    }
    fuzz::FailInNextSave(fault);
    headless::Close(kTableWindow);
    fuzz::FailInNextSave(fuzz::SaveFault::None);
}

void PlayFocus(int role, const char* name) {
    Say("click into the " + std::string(name));
    headless::Focus(TableControl(role));
    if (model.findShown && (role == FindEdit || model.replaceShown)) {
        MoveFocus(role);
    }
}

// The clipboard, as another program or the player leaves it.
void PutOnClipboard(const std::string& text) {
    Say("another program puts " + Shown(text) + " on the clipboard");
    headless::PutOnClipboard(text);
    model.clipboard = text;
}

void RefuseClipboard(bool refused) {
    if (refused) {
        Say("(the clipboard cannot be used)");
    }
    headless::RefuseClipboard(refused);
    model.clipboardRefused = refused;
}

std::optional<tk::Cell> MenuPlace(Input& in) {
    const unsigned place = in.Byte();
    if (place % 4 == 0) {
        return std::nullopt;
    }
    return tk::Cell{static_cast<int>((place >> 2) % 8), static_cast<int>((place >> 5) % 5)};
}

const std::pair<int, const char*> kMoves[] = {
    {key::kUp, "Up"},         {key::kDown, "Down"},         {key::kLeft, "Left"},
    {key::kRight, "Right"},   {key::kHome, "Home"},         {key::kEnd, "End"},
    {key::kPageUp, "PageUp"}, {key::kPageDown, "PageDown"},
};

void PlayStep(Input& in) {
    const unsigned what = in.Byte();
    const unsigned a = in.Byte();
    const unsigned shift = (a & 0x80) ? tk::kShift : 0;
    switch (what % 32) {
        case 0:
        case 1:
        case 2:
            PlayClick(static_cast<int>(a % 8), static_cast<int>((a >> 3) % 5), shift);
            break;
        case 3:
        case 4: {
            const auto& [code, name] = kMoves[a % 8];
            PlayKey(code, shift | ((a & 0x40) ? tk::kControl : 0), name);
            break;
        }
        case 5:
        case 6:
        case 7:
            PlayType(Pieces(in, kTypedPieces, 1 + a % 3));
            break;
        case 8:
            PlayKey(key::kF2, 0, "F2");
            break;
        case 9:
        case 10:
            PlayKey(key::kEnter, 0, "Enter");
            break;
        case 11:
            PlayKey(key::kTab, shift, "Tab");
            break;
        case 12:
            PlayKey(key::kEscape, 0, "Escape");
            break;
        case 13:
            if (a & 0x40) {
                PlayClick(static_cast<int>(a % 8), static_cast<int>((a >> 3) % 5), 0);
            }
            PlayDoubleClick(static_cast<int>(a % 8), static_cast<int>((a >> 3) % 5));
            break;
        case 14:
        case 15:
            PutOnClipboard(Pieces(in, kClipboardPieces, a % 13));
            [[fallthrough]];
        case 16: {
            RefuseClipboard(a % 16 == 5);
            if (a & 0x40) {
                PlayMenu(kPasteItem, MenuPlace(in));
            } else {
                PlayKey('V', tk::kControl, "V");
            }
            RefuseClipboard(false);
            break;
        }
        case 17:
            RefuseClipboard(a % 16 == 5);
            (a & 0x40) ? PlayMenu(kCopyItem, MenuPlace(in)) : PlayKey('C', tk::kControl, "C");
            RefuseClipboard(false);
            break;
        case 18:
            (a & 0x40) ? PlayMenu(kClearItem, MenuPlace(in)) : PlayKey(key::kDelete, 0, "Delete");
            break;
        case 19:
            (a & 1) ? PlayKey('H', tk::kControl, "H") : PlayKey('F', tk::kControl, "F");
            break;
        case 20:
            (a & 1) ? PlayFocus(ReplaceEdit, "replace field") : PlayFocus(FindEdit, "find field");
            break;
        case 21: {
            const std::pair<int, const char*> buttons[] = {
                {FindNextButton, "Find next"},
                {FindPreviousButton, "Find previous"},
                {ReplaceButton, "Replace"},
                {ReplaceAllButton, "Replace all"},
            };
            PlayButton(buttons[a % 4].first, buttons[a % 4].second);
            break;
        }
        case 22:
            PlayKey(key::kF3, shift, "F3");
            break;
        case 23:
        case 24:
            switch (a % 6) {
                case 0:
                    PlayKey(key::kPlus, tk::kControl, "+");
                    break;
                case 1:
                    PlayKey(key::kMinus, tk::kControl, "-");
                    break;
                default:
                    PlayMenu(kInsertAboveItem + static_cast<int>(a % 6) - 2, MenuPlace(in));
                    break;
            }
            break;
        case 25:
        case 26:
            (a & 1) ? PlayMenu(kUndoItem, MenuPlace(in)) : PlayKey('Z', tk::kControl, "Z");
            break;
        case 27:
            switch (a % 4) {
                case 0:
                    PlayKey('Y', tk::kControl, "Y");
                    break;
                case 1:
                    PlayKey('Z', tk::kControl | tk::kShift, "Z");
                    break;
                default:
                    PlayMenu(kRedoItem, MenuPlace(in));
                    break;
            }
            break;
        case 28:
            PlaySave(static_cast<fuzz::SaveFault>(a % 16 < 5 ? a % 16 : 0));
            break;
        case 29:
            if (a % 4 == 3) {
                PlayButton(HintButton, "the help button");
            } else {
                PlayKey('A', tk::kControl, "A");
            }
            break;
        case 30:
            PlayDrag(static_cast<int>(a % 8), static_cast<int>((a >> 3) % 5));
            break;
        case 31:
            PlayClose(static_cast<tk::Answer>(a % 3),
                      static_cast<fuzz::SaveFault>(a % 16 < 5 ? (a >> 4) % 5 : 0));
            break;
    }
    Verify();
}

// Undone step by step, the table is the one loaded and saves as an unedited
// table does; redone, it is the table before the undoing.
void UndoAndRedoEverything() {
    Say("(the end: everything undone, saved, redone)");
    PlayClick(0, 0, 0);
    Verify();
    const std::vector<Content> before = ContentOf(model.table.rows);
    // One undo more than there are steps, which changes nothing.
    const std::size_t steps = model.undo.size();
    for (std::size_t i = 0; i <= steps; ++i) {
        PlayKey('Z', tk::kControl, "Z");
        Verify();
    }
    Check(ContentOf(model.table.rows) == ContentOf(model.loaded.rows),
          "undoing everything gives the table as loaded");
    PlaySave(fuzz::SaveFault::None);
    Verify();
    // Rows never changed since the load, all of them in their places: the
    // file's own bytes.
    bool asLoaded = model.table.rows.size() == model.loaded.rows.size();
    for (std::size_t r = 0; r < model.table.rows.size() && asLoaded; ++r) {
        asLoaded = model.table.rows[r].fileRow == static_cast<int>(r);
    }
    if (asLoaded) {
        Check(fuzz::ReadFile("data/research.txt") == model.loadedBytes,
              "a table saved as it was loaded keeps its file's bytes");
    }
    PlayClick(0, 0, 0);  // the keys back on the grid
    Verify();
    for (std::size_t i = 0; i < steps; ++i) {
        PlayKey('Y', tk::kControl, "Y");
        Verify();
    }
    Check(ContentOf(model.table.rows) == before, "redoing everything gives the table again");
    PlayClose(tk::Answer::No, fuzz::SaveFault::None);
    Verify();
}

// Whether the table has grown past what a run should hold. A player can make
// it grow without end: a replacement holding the text it replaces doubles a
// cell at each Replace, and duplicating every row doubles the rows.
bool GrownTooLarge() {
    std::size_t bytes = 0;
    for (const Row& row : model.table.rows) {
        for (const auto* fields : {&row.cells, &row.extra}) {
            for (const std::string& field : *fields) {
                bytes += field.size();
            }
        }
    }
    return bytes > 4096 || model.table.rows.size() > 64;
}

void Play(Input& in) {
    model.title = tk::Text(TableControl(TableEditorWindow));
    Verify();
    constexpr int kMostSteps = 120;
    for (int step = 0; step < kMostSteps && model.open && !in.Done() && !GrownTooLarge(); ++step) {
        PlayStep(in);
    }
    if (model.open) {
        UndoAndRedoEverything();
    }
}

// The table a window shows, against the file as the model reads it.
void CheckShownTable(const Table& table) {
    const tk::Control grid = TableControl(TableGrid);
    Check(Document().ColumnKeys() == table.keys, "the header keys as read");
    Check(tk::RowCount(grid) == static_cast<int>(table.rows.size()), "the rows as read");
    Check(tk::ColumnCount(grid) == table.columns, "the columns as read");
    std::map<int, std::vector<std::string>> extra;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const int row = static_cast<int>(r);
        for (int column = 0; column <= table.columns; ++column) {
            const auto c = static_cast<std::size_t>(column);
            Check(tk::CellText(grid, row, column) ==
                      (column < table.columns ? table.rows[r].cells[c] : ""),
                  "the cells as read");
        }
        if (!table.rows[r].extra.empty()) {
            extra[row] = table.rows[r].extra;
        }
    }
    Check(fuzz::ExtraFields(Document()) == extra, "the fields beyond the columns as read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::string file = TableFile(in);
    fuzz::StartFresh();
    fuzz::FailInNextSave(fuzz::SaveFault::None);
    State().languageSection = "English";
    fuzz::WriteFile("data/research.txt", file);
    if (Tracing()) {
        std::fprintf(stderr, "table file %s\n", Shown(file).c_str());
    }

    // The model is the table rule in GBK, as the window reads such a file.
    // A file the rule reads in another encoding is converted whole into the
    // program's text; it is checked to be written back unchanged, byte for
    // byte, and no further.
    if (fuzz::ModelReadEncoding(file) != table::TableEncoding::Gbk) {
        const FileNumber number = OpenForUpdate(fuzz::ProgramFolder() + "\\data\\research.txt");
        Check(number != 0, "the file opens");
        table::TableDocument document;
        document.StartReading(number, file.size() + 1);
        document.ReadToEnd();
        CloseFile(number);
        fuzz::CheckWrittenUnchanged(document, file);
        return 0;
    }
    model = Model{};
    model.table = ReadTable(file);
    model.loaded = model.table;
    model.kinds = KindsOf(model.table);
    model.loadedBytes = file;
    model.loadedFile = fuzz::ReadModelFile(model.loadedBytes);
    model.fileBytes = file;
    model.fileWasEmpty = file.empty();
    model.fileRows = ContentOf(model.table.rows);
    headless::WhenDialogOpens([&in] {
        CheckShownTable(model.table);
        Play(in);
    });
    OpenTableEditor(TableMode::Research);
    CheckFile();

    // The file as the window leaves it reads as the model reads it, in the
    // program's text: the rule decides its encoding afresh.
    const Table saved = ReadTable(
        fuzz::ModelProgramText(model.fileBytes, fuzz::ModelReadEncoding(model.fileBytes)));
    headless::WhenDialogOpens([&saved] { CheckShownTable(saved); });
    OpenTableEditor(TableMode::Research);
    return 0;
}
