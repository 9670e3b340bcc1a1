#include "table_editor/document_view.h"

#include "localisation/language_file.h"
#include "table_editor/backup_comparison.h"
#include "table_editor/column_keys.h"
#include "table_editor/row_views.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"

namespace {

constexpr int kColumnWidth = 70;

// The bytes read while the window waits for the player, at each turn: about
// a hundredth of a second's reading, so that a key is answered at once.
constexpr std::size_t kReadPiece = std::size_t{16} << 20;
// The grid is told of rows read every this many turns, and when reading
// ends: taking rows in costs a grid about the same however many they are.
constexpr int kTurnsPerShowing = 4;

tk::Control Grid() {
    return TableControl(TableRole::TableGrid);
}

// What a column of numbers holds, as its tips name it; empty for text.
std::string KindName(int column) {
    switch (Document().Kinds().Kind(column)) {
        case table::ColumnKind::Number:
            return ReadLanguageText("89", "whole numbers");
        case table::ColumnKind::Decimal:
            return ReadLanguageText("90", "decimal numbers");
        case table::ColumnKind::Text:
            break;
    }
    return {};
}

// A column title's tip: the column's key in the file, and what it holds.
std::string TitleTip(int column) {
    const std::string& key = Document().ColumnKeys()[static_cast<std::size_t>(column)];
    const std::string kind = KindName(column);
    return kind.empty() ? key : std::string(key).append(" (").append(kind).append(")");
}

std::string UnfitTip(int column) {
    return FillMarks(
        ReadLanguageText("91", "This column holds {kind}; the game may not read this text."),
        {{"{kind}", KindName(column)}});
}

// Adds the grid's columns for the document's keys it does not show yet.
void AddColumns() {
    const auto& keys = Document().ColumnKeys();
    for (auto column = static_cast<std::size_t>(tk::ColumnCount(Grid())); column < keys.size();
         ++column) {
        tk::AppendColumn(Grid(), KeyToTitle(keys[column]), kColumnWidth,
                         TitleTip(static_cast<int>(column)));
    }
}

class DocumentView final : public tk::GridSource, public table::DocumentObserver {
public:
    int RowCount() const override { return GridRowCount(); }
    std::string_view CellText(int row, int column) const override {
        const int shown = ShownRow(row);
        if (shown >= 0) {
            return Document().CellText(shown, column);
        }
        const int missing = -1 - shown;
        return missing < static_cast<int>(TableWindow().comparison.result.missing.size())
                   ? MissingRowCell(missing, column)
                   : std::string_view();
    }
    tk::CellMark Mark(int row, int column) const override {
        const int shown = ShownRow(row);
        if (shown < 0) {
            return tk::CellMark::None;
        }
        if (!Document().Fits(shown, column)) {
            return tk::CellMark::Unfit;
        }
        return Document().IsChanged(shown, column) ? tk::CellMark::Changed : tk::CellMark::None;
    }
    tk::CopyMark CopyMarkOf(int row, int column) const override {
        return row >= 0 && row < GridRowCount() ? CopyMarkAt(row, column) : tk::CopyMark::None;
    }
    std::string CellTip(int row, int column) const override {
        if (row < 0 || row >= GridRowCount()) {
            return {};
        }
        std::string tip = CopyTipAt(row, column);
        if (Mark(row, column) == tk::CellMark::Unfit) {
            tip.insert(0, UnfitTip(column) + (tip.empty() ? "" : "\n"));
        }
        return tip;
    }

    void CellsChanged(table::CellBlock block) override {
        const bool mapped = RowsMapped();
        CompareCellsAgain(block);
        if (mapped || RowsMapped()) {
            // The rows of the block lie anywhere in the grid, if at all.
            tk::RowsChanged(Grid());
        } else {
            tk::CellsChanged(Grid(), {ToGrid(block.first), ToGrid(block.last)});
        }
    }
    void RowsChanged() override {
        CompareAgain();
        tk::RowsChanged(Grid());
    }
    void RowsMoved(int first, int count, bool putIn) override {
        FollowRowsMoved(first, count, putIn);
        RowsChanged();
    }
    void RowsRead() override { rowsWaiting = true; }
    void ColumnsAdded() override { AddColumns(); }
    void UnsavedChanged() override { ShowChangesInTitle(); }

    bool rowsWaiting = false;
    int turns = 0;
};

DocumentView& View() {
    static DocumentView view;
    return view;
}

// Once reading has ended: a read error is kept, for the save to refuse, and
// the columns' kinds, now known, show in their titles' tips and in the marks
// of cells edited meanwhile.
void ReadingEnded() {
    TableWindowState& table = TableWindow();
    if (Document().ReadFailed() && table.tableReadFailure.empty()) {
        table.tableReadFailure = FailureDetail(table.tablePath);
    }
    for (int column = 0; column < tk::ColumnCount(Grid()); ++column) {
        tk::SetColumnTip(Grid(), column, TitleTip(column));
    }
    if (Document().HasChanges()) {
        tk::RowsChanged(Grid());
    }
}

bool ReadNextPiece() {
    const bool more = Document().ReadMore(kReadPiece);
    if (!more) {
        ReadingEnded();
    }
    if (!more || ++View().turns % kTurnsPerShowing == 0) {
        ShowRowsRead();
    }
    return more;
}

}  // namespace

void ShowDocument() {
    tk::RemoveAllColumns(Grid());
    AddColumns();
    View().rowsWaiting = false;
    View().turns = 0;
    Document().SetObserver(&View());
    tk::SetGridSource(Grid(), &View());
    tk::RowsChanged(Grid());
    if (Document().ReadThrough()) {
        ReadingEnded();
    } else {
        tk::RunWhenIdle(kTableWindow, ReadNextPiece);
    }
}

void ReadWholeTable() {
    if (!Document().ReadThrough()) {
        Document().ReadToEnd();
        ReadingEnded();
        ShowRowsRead();
    }
}

void ShowRowsRead() {
    if (View().rowsWaiting) {
        View().rowsWaiting = false;
        tk::RowsAdded(Grid());
    }
}

void ShowChangesInTitle() {
    TableWindowState& table = TableWindow();
    const bool changed = Document().HasChanges();
    if (table.titleMarked == changed) {
        return;
    }
    const tk::Control window = TableControl(TableRole::TableEditorWindow);
    const std::string title = tk::Text(window);
    tk::SetText(window, changed ? "*" + title : title.substr(1));
    table.titleMarked = changed;
}

int GridRowCount() {
    return RowsMapped() ? static_cast<int>(TableWindow().gridRows.shown.size())
                        : Document().RowCount();
}

table::Cell ToDocument(tk::Cell cell) {
    const int row = ShownRow(cell.row);
    return {row >= 0 ? row : -1, cell.column};
}

tk::Cell ToGrid(table::Cell cell) {
    if (!RowsMapped()) {
        return {cell.row, cell.column};
    }
    const std::vector<int>& gridRowOf = TableWindow().gridRows.gridRowOf;
    const bool inside = cell.row >= 0 && cell.row < static_cast<int>(gridRowOf.size());
    return {inside ? gridRowOf[static_cast<std::size_t>(cell.row)] : -1, cell.column};
}

bool TableHolds(std::string_view text) {
    return table::EncodingHolds(Document().Format().encoding, text);
}
