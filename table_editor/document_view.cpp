#include "table_editor/document_view.h"

#include "localisation/language_file.h"
#include "table_editor/column_keys.h"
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

// Adds the grid's columns for the document's keys it does not show yet.
void AddColumns() {
    const auto& keys = Document().ColumnKeys();
    for (auto column = static_cast<std::size_t>(tk::ColumnCount(Grid())); column < keys.size();
         ++column) {
        tk::AppendColumn(Grid(), KeyToTitle(keys[column]), kColumnWidth, keys[column]);
    }
}

class DocumentView final : public tk::GridSource, public table::DocumentObserver {
public:
    int RowCount() const override { return Document().RowCount(); }
    std::string_view CellText(int row, int column) const override {
        return Document().CellText(row, column);
    }
    tk::CellMark Mark(int row, int column) const override {
        return Document().IsChanged(row, column) ? tk::CellMark::Changed : tk::CellMark::None;
    }

    void CellsChanged(table::CellBlock block) override {
        tk::CellsChanged(Grid(), {ToGrid(block.first), ToGrid(block.last)});
    }
    void RowsChanged() override { tk::RowsChanged(Grid()); }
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

// Once reading has ended: a read error is kept, for the save to refuse.
void NoteReadFailure() {
    TableWindowState& table = TableWindow();
    if (Document().ReadFailed() && table.tableReadFailure.empty()) {
        table.tableReadFailure = FailureDetail(table.tablePath);
    }
}

bool ReadNextPiece() {
    const bool more = Document().ReadMore(kReadPiece);
    if (!more) {
        NoteReadFailure();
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
        NoteReadFailure();
    } else {
        tk::RunWhenIdle(kTableWindow, ReadNextPiece);
    }
}

void ReadWholeTable() {
    if (!Document().ReadThrough()) {
        Document().ReadToEnd();
        NoteReadFailure();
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

bool TableHolds(std::string_view text) {
    return table::EncodingHolds(Document().Format().encoding, text);
}
