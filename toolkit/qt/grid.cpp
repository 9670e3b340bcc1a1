// The Qt backend's grid: a view over the program's source of cells, which it
// asks only for the cells on screen.
#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFont>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "toolkit/qt/backend.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace qt {
namespace {

// The tint of changed cells, and the colours of a cell its column does not take.
constexpr QRgb kMarkedCell = qRgb(255, 236, 179);
constexpr QRgb kUnfitCell = qRgb(200, 30, 30);

// The tints and text colours of cells compared with an earlier copy; 0 for
// the grid's own.
QRgb CopyMarkBackground(CopyMark mark) {
    switch (mark) {
        case CopyMark::Differs:
            return qRgb(255, 221, 221);
        case CopyMark::Added:
            return qRgb(221, 244, 221);
        case CopyMark::OnlyInCopy:
            return qRgb(236, 236, 236);
        case CopyMark::None:
            break;
    }
    return 0;
}

QRgb CopyMarkText(CopyMark mark) {
    switch (mark) {
        case CopyMark::Differs:
            return qRgb(170, 0, 0);
        case CopyMark::Added:
            return qRgb(0, 110, 0);
        case CopyMark::OnlyInCopy:
            return qRgb(128, 128, 128);
        case CopyMark::None:
            break;
    }
    return 0;
}

// The grid's columns, and its rows as its source gives them. The row count is
// kept from the last time the program said the rows changed, so that the view
// and the model agree on it between the program's changes; the cells are read
// from the source as they are drawn.
class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Column {
        std::string title;
        std::string tip;
    };

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : ColumnTotal();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || source_ == nullptr) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return ToQt(source_->CellText(index.row(), index.column()));
        }
        const auto unfit = [&] {
            return source_->Mark(index.row(), index.column()) == CellMark::Unfit;
        };
        if (role == Qt::BackgroundRole) {
            switch (source_->Mark(index.row(), index.column())) {
                case CellMark::Changed:
                    return QColor(kMarkedCell);
                case CellMark::Unfit:
                    return QColor(kUnfitCell);
                case CellMark::None:
                    break;
            }
            const QRgb copy = CopyMarkBackground(source_->CopyMarkOf(index.row(), index.column()));
            return copy != 0 ? QVariant(QColor(copy)) : QVariant();
        }
        if (role == Qt::FontRole && unfit()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == Qt::ForegroundRole) {
            if (unfit()) {
                return QColor(Qt::white);
            }
            const QRgb copy = CopyMarkText(source_->CopyMarkOf(index.row(), index.column()));
            return copy != 0 ? QVariant(QColor(copy)) : QVariant();
        }
        if (role == Qt::ToolTipRole) {
            const std::string tip = source_->CellTip(index.row(), index.column());
            return tip.empty() ? QVariant() : QVariant(ToQt(tip));
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= ColumnTotal()) {
            return {};
        }
        const Column& column = columns_[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole) {
            return ToQt(column.title);
        }
        if (role == Qt::ToolTipRole) {
            return ToQt(column.tip);
        }
        return {};
    }

    const GridSource* Source() const { return source_; }
    const std::vector<Column>& Columns() const { return columns_; }
    int ColumnTotal() const { return static_cast<int>(columns_.size()); }

    void SetSource(const GridSource* source) {
        beginResetModel();
        source_ = source;
        rows_ = source != nullptr ? std::max(0, source->RowCount()) : 0;
        endResetModel();
    }
    // The source's rows are asked for again. Only the count is told to the
    // view, as rows put in or taken out at the bottom, and every cell is
    // drawn again: the view keeps its selection and current cell, as it
    // should while rows are read in at the bottom, until the program sets
    // them, and asks again only for the cells on screen.
    void ReadRowsAgain() {
        const int count = source_ != nullptr ? std::max(0, source_->RowCount()) : 0;
        if (count > rows_) {
            TakeRowsAdded();
        } else if (count < rows_) {
            beginRemoveRows({}, count, rows_ - 1);
            rows_ = count;
            endRemoveRows();
        }
        DrawAgain({{0, 0}, {rows_ - 1, ColumnTotal() - 1}});
    }
    // The rows below the last the grid has are taken in; those it has stay
    // as they were and are not drawn again.
    void TakeRowsAdded() {
        const int count = source_ != nullptr ? std::max(0, source_->RowCount()) : 0;
        if (count > rows_) {
            beginInsertRows({}, rows_, count - 1);
            rows_ = count;
            endInsertRows();
        }
    }
    // The cells of the block that the grid has are drawn again.
    void DrawAgain(CellBlock block) {
        const int top = std::max(0, block.first.row);
        const int left = std::max(0, block.first.column);
        const int bottom = std::min(rows_ - 1, block.last.row);
        const int right = std::min(ColumnTotal() - 1, block.last.column);
        if (top <= bottom && left <= right) {
            emit dataChanged(
                index(top, left), index(bottom, right),
                {Qt::DisplayRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
        }
    }

    void RemoveColumns() {
        beginResetModel();
        columns_.clear();
        sortColumn_ = -1;
        sortMark_ = SortMark::None;
        endResetModel();
    }
    void SetColumnTip(int column, const std::string& tip) {
        if (column >= 0 && column < ColumnTotal()) {
            columns_[static_cast<std::size_t>(column)].tip = tip;
            emit headerDataChanged(Qt::Horizontal, column, column);
        }
    }
    void AddColumn(Column column) {
        const int at = ColumnTotal();
        beginInsertColumns({}, at, at);
        columns_.push_back(std::move(column));
        endInsertColumns();
    }

    // The sort mark as the program set it, which is all the headers show.
    int SortColumn() const { return sortColumn_; }
    SortMark SortMarkSet() const { return sortMark_; }
    void SetSortMark(int column, SortMark mark) {
        const bool valid = column >= 0 && column < ColumnTotal() && mark != SortMark::None;
        sortColumn_ = valid ? column : -1;
        sortMark_ = valid ? mark : SortMark::None;
    }

private:
    const GridSource* source_ = nullptr;
    int rows_ = 0;
    std::vector<Column> columns_;
    int sortColumn_ = -1;
    SortMark sortMark_ = SortMark::None;
};

QTableView* GridView(Control grid) {
    return qobject_cast<QTableView*>(Widget(grid));
}

GridModel* Model(QTableView* view) {
    return view ? static_cast<GridModel*>(view->model()) : nullptr;
}

// Where the viewport, which holds the rows, lies in the grid's client area,
// which holds the column header too.
QPoint ViewportOffset(const QTableView* view) {
    return view->viewport()->geometry().topLeft() - view->contentsRect().topLeft();
}

// The first column, the rows' names, drawn again by a view of its own that
// lies over the grid's left edge and stays there while the grid scrolls
// sideways. It shares the grid's rows, selection and vertical scrolling, and
// never takes the focus.
QTableView* FrozenColumn(const QTableView* view) {
    return view ? view->findChild<QTableView*>("FrozenColumn", Qt::FindDirectChildrenOnly)
                : nullptr;
}

// How wide the frozen column is on screen, 0 when there is none.
int FrozenWidth(const QTableView* view) {
    const QTableView* frozen = FrozenColumn(view);
    return frozen != nullptr && !frozen->isHidden() ? view->horizontalHeader()->sectionSize(0) : 0;
}

// Lays the frozen column over the grid's first column, from the top of the
// column titles to the bottom of the rows, and shows only that column in it.
void PlaceFrozenColumn(QTableView* view) {
    QTableView* frozen = FrozenColumn(view);
    if (frozen == nullptr) {
        return;
    }
    const int columns = view->model()->columnCount();
    for (int column = 1; column < columns; ++column) {
        frozen->setColumnHidden(column, true);
    }
    frozen->setVisible(columns > 0);
    if (columns == 0) {
        return;
    }
    const QHeaderView* titles = view->horizontalHeader();
    frozen->verticalHeader()->setDefaultSectionSize(view->verticalHeader()->defaultSectionSize());
    frozen->horizontalHeader()->setFixedHeight(titles->height());
    frozen->horizontalHeader()->resizeSection(0, titles->sectionSize(0));
    frozen->setGeometry(view->viewport()->x(), titles->y(), titles->sectionSize(0),
                        view->viewport()->height() + titles->height());
}

// Shows the sort mark as the program set it, in the grid's titles and, for
// the first column, in the frozen column's title too. It runs again whenever
// a header changes its mark on its own, as it does at a click: only the
// program sets the mark, once it has sorted the rows.
void ShowSortMark(QTableView* view) {
    const GridModel* model = Model(view);
    const int column = model->SortColumn();
    // Qt's styles point an ascending order's arrow down; rows sorted up get an
    // arrow pointing up, as the Windows program's titles show it.
    const Qt::SortOrder order =
        model->SortMarkSet() == SortMark::Down ? Qt::AscendingOrder : Qt::DescendingOrder;
    QHeaderView* titles = view->horizontalHeader();
    titles->setSortIndicatorShown(column >= 0);
    titles->setSortIndicator(column, order);
    if (QTableView* frozen = FrozenColumn(view)) {
        frozen->horizontalHeader()->setSortIndicatorShown(column == 0);
        frozen->horizontalHeader()->setSortIndicator(column == 0 ? 0 : -1, order);
    }
}

// The current cell's frame in the frozen column, drawn while the grid has the
// keyboard focus, as the grid draws it in its other columns.
class FrozenCellDelegate : public QStyledItemDelegate {
public:
    FrozenCellDelegate(QTableView* grid, QObject* parent)
        : QStyledItemDelegate(parent), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        if (grid_->hasFocus() && index == grid_->currentIndex()) {
            cell.state |= QStyle::State_HasFocus;
        }
        QStyledItemDelegate::paint(painter, cell, index);
        // A darker edge tells the frozen column from the columns scrolling
        // under it.
        painter->save();
        painter->setPen(grid_->palette().color(QPalette::Dark));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    QTableView* grid_;
};

// Set while the selection is drawn without the keyboard focus too.
const char* const kKeepSelectionProperty = "braskKeepSelection";

// The selected row is drawn only while the grid has the keyboard focus: without
// it, the selection takes the colours of the rows around it.
void ShowSelection(QTableView* view, bool shown) {
    QPalette palette = view->palette();
    const QPalette standard = QApplication::palette(view);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         shown ? standard.color(group, QPalette::Highlight) : Qt::white);
        palette.setColor(group, QPalette::HighlightedText,
                         shown ? standard.color(group, QPalette::HighlightedText) : Qt::black);
    }
    view->setPalette(palette);
    if (QTableView* frozen = FrozenColumn(view)) {
        frozen->setPalette(palette);
    }
}

// The grid's keys, typing and mouse, all raised for the program, which moves
// the current cell and the selection itself: the view's own handling of them
// is kept out. Tab still moves the focus on. Focus changes show or hide the
// selection.
class GridEvents : public QObject {
public:
    GridEvents(int window, int role, QTableView* view)
        : QObject(view), window_(window), role_(role), view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_) {
            return ViewEvent(event);
        }
        if (event->type() == QEvent::Resize && watched == view_->viewport()) {
            PlaceFrozenColumn(view_);
        }
        source_ = static_cast<QWidget*>(watched);
        return ViewportEvent(event);
    }

private:
    // A point of the viewport the event came to (the grid's or the frozen
    // column's), in the grid's client area.
    void RaiseAt(EventKind kind, QPoint viewportPoint, unsigned modifiers = 0) {
        const QPoint point = source_->mapTo(view_, viewportPoint) - view_->contentsRect().topLeft();
        Raise(window_, {kind, role_, 0, point.x(), point.y(), modifiers});
    }

    bool ViewEvent(QEvent* event) {
        switch (event->type()) {
            case QEvent::FocusIn:
                ShowSelection(view_, true);
                break;
            case QEvent::FocusOut:
                // The grid's own context menu leaves the cells it acts on shown.
                if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
                    !view_->property(kKeepSelectionProperty).toBool()) {
                    ShowSelection(view_, false);
                }
                break;
            case QEvent::ShortcutOverride:
                // The grid's own keys come before any shortcut of the window.
                event->accept();
                return true;
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                const unsigned modifiers = Modifiers(key->modifiers());
                const QString text = key->text();
                if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                    !text.isEmpty() && text.at(0).isPrint()) {
                    Raise(window_, {EventKind::TextTyped, role_, 0, 0, 0, 0, FromQt(text)});
                    return true;
                }
                const int code = KeyCode(key);
                if (code == key::kTab || code == 0) {
                    break;
                }
                Raise(window_, {EventKind::KeyPressed, role_, code, 0, 0, modifiers});
                return true;
            }
            case QEvent::KeyRelease: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (!key->isAutoRepeat() && KeyCode(key) != 0) {
                    Raise(window_, {EventKind::KeyReleased, role_, KeyCode(key), 0, 0,
                                    Modifiers(key->modifiers())});
                }
                return true;
            }
            case QEvent::ContextMenu:
                // From the keyboard; the mouse's comes through the viewport.
                Raise(window_, {EventKind::MenuAsked, role_, 0, -1, -1});
                return true;
            case QEvent::InputMethod: {
                // Text from an input method, Chinese typed by its spelling.
                const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
                if (!text.isEmpty()) {
                    Raise(window_, {EventKind::TextTyped, role_, 0, 0, 0, 0, FromQt(text)});
                }
                return true;
            }
            default:
                break;
        }
        return false;
    }

    bool ViewportEvent(QEvent* event) {
        switch (event->type()) {
            case QEvent::MouseButtonDblClick: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton) {
                    RaiseAt(EventKind::DoubleClicked, mouse->position().toPoint());
                }
                return true;
            }
            case QEvent::MouseButtonPress: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                dragging_ = mouse->button() == Qt::LeftButton;
                if (dragging_) {
                    RaiseAt(EventKind::Pressed, mouse->position().toPoint(),
                            Modifiers(mouse->modifiers()));
                }
                return true;
            }
            case QEvent::MouseMove: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (dragging_ && (mouse->buttons() & Qt::LeftButton)) {
                    RaiseAt(EventKind::Dragged, mouse->position().toPoint());
                }
                return true;
            }
            case QEvent::MouseButtonRelease:
                dragging_ = false;
                return true;
            case QEvent::ContextMenu: {
                const auto* menu = static_cast<QContextMenuEvent*>(event);
                if (menu->reason() == QContextMenuEvent::Mouse) {
                    RaiseAt(EventKind::MenuAsked, menu->pos());
                } else {
                    Raise(window_, {EventKind::MenuAsked, role_, 0, -1, -1});
                }
                return true;
            }
            default:
                return false;
        }
    }

    int window_;
    int role_;
    QTableView* view_;
    QWidget* source_ = nullptr;  // the viewport of the event being handled
    bool dragging_ = false;      // the left button went down in the grid and is held
};

// Makes the frozen column over the grid's left edge and keeps it in step
// with the grid: its rows, scrolling, the first column's width both ways
// (a drag or a double-click on the divider of either title), and its place.
void AddFrozenColumn(QTableView* view, GridEvents* events) {
    auto* frozen = new QTableView(view);
    frozen->setObjectName("FrozenColumn");
    frozen->setModel(view->model());
    QItemSelectionModel* own = frozen->selectionModel();
    frozen->setSelectionModel(view->selectionModel());
    delete own;
    frozen->setItemDelegate(new FrozenCellDelegate(view, frozen));
    frozen->setFocusPolicy(Qt::NoFocus);
    frozen->setFrameStyle(QFrame::NoFrame);
    frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    frozen->setSelectionMode(QAbstractItemView::SingleSelection);
    frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen->setAutoScroll(false);
    frozen->setShowGrid(true);
    frozen->setWordWrap(false);
    frozen->setTabKeyNavigation(false);
    QHeaderView* header = frozen->horizontalHeader();
    const QHeaderView* titles = view->horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(titles->defaultAlignment());
    header->setTextElideMode(titles->textElideMode());
    header->setMinimumSectionSize(0);
    header->setResizeContentsPrecision(titles->resizeContentsPrecision());
    QHeaderView* rows = frozen->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(view->verticalHeader()->defaultSectionSize());
    rows->setMinimumSectionSize(1);
    frozen->viewport()->installEventFilter(events);
    QObject::connect(frozen->verticalScrollBar(), &QScrollBar::valueChanged,
                     view->verticalScrollBar(), &QScrollBar::setValue);
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged,
                     frozen->verticalScrollBar(), &QScrollBar::setValue);
    QObject::connect(header, &QHeaderView::sectionResized, view, [view](int column, int, int size) {
        if (column == 0) {
            view->horizontalHeader()->resizeSection(0, size);
        }
    });
    QObject::connect(titles, &QHeaderView::sectionResized, view, [view](int column) {
        if (column == 0) {
            PlaceFrozenColumn(view);
        }
    });
    QAbstractItemModel* model = view->model();
    QObject::connect(model, &QAbstractItemModel::columnsInserted, view,
                     [view] { PlaceFrozenColumn(view); });
    QObject::connect(model, &QAbstractItemModel::modelReset, view,
                     [view] { PlaceFrozenColumn(view); });
    frozen->hide();
}

}  // namespace

QTableView* MakeGrid(int window, const ControlLayout& layout, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setModel(new GridModel(view));
    view->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAttribute(Qt::WA_InputMethodEnabled);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setTabKeyNavigation(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setTextElideMode(Qt::ElideRight);  // a title too long for its column ends in "…"
    header->setMinimumSectionSize(0);
    // A double-click on a title's divider fits the column to the widest text
    // of its rows, not of the rows on screen alone: of every row of any table
    // a player usually has, and of a bounded number around those on screen
    // in a table of a million.
    header->setResizeContentsPrecision(100000);
    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QFontMetrics(view->font()).height() + 3);
    rows->setMinimumSectionSize(1);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    view->setPalette(palette);
    ShowSelection(view, false);
    auto* events = new GridEvents(window, layout.role, view);
    view->installEventFilter(events);
    view->viewport()->installEventFilter(events);
    AddFrozenColumn(view, events);
    // A click on a title goes to the program, which sorts the rows of its
    // own view of the table and sets the sort mark; the view never sorts.
    // The header raises no click for a divider's drag or double-click, nor
    // for the right button.
    for (QHeaderView* titles : {header, FrozenColumn(view)->horizontalHeader()}) {
        titles->setSectionsClickable(true);
        QObject::connect(titles, &QHeaderView::sectionClicked, view,
                         [window, role = layout.role](int column) {
                             Raise(window, {EventKind::TitleClicked, role, 0, column});
                         });
        QObject::connect(titles, &QHeaderView::sortIndicatorChanged, view,
                         [view] { ShowSortMark(view); });
    }
    ShowSortMark(view);
    return view;
}

}  // namespace qt

using namespace qt;

void SetGridSource(Control grid, const GridSource* source) {
    if (GridModel* model = Model(GridView(grid))) {
        model->SetSource(source);
    }
}

void CellsChanged(Control grid, CellBlock block) {
    if (GridModel* model = Model(GridView(grid))) {
        model->DrawAgain(block);
    }
}

void RowsChanged(Control grid) {
    if (GridModel* model = Model(GridView(grid))) {
        model->ReadRowsAgain();
    }
}

void RowsAdded(Control grid) {
    if (GridModel* model = Model(GridView(grid))) {
        model->TakeRowsAdded();
    }
}

int RowCount(Control grid) {
    const GridModel* model = Model(GridView(grid));
    return model ? model->rowCount({}) : 0;
}

std::string CellText(Control grid, int row, int column) {
    const GridModel* model = Model(GridView(grid));
    if (model == nullptr || model->Source() == nullptr) {
        return {};
    }
    return std::string(model->Source()->CellText(row, column));
}

bool IsCellMarked(Control grid, int row, int column) {
    const GridModel* model = Model(GridView(grid));
    return model != nullptr && model->Source() != nullptr &&
           model->Source()->Mark(row, column) != CellMark::None;
}

bool IsCellUnfit(Control grid, int row, int column) {
    const GridModel* model = Model(GridView(grid));
    return model != nullptr && model->Source() != nullptr &&
           model->Source()->Mark(row, column) == CellMark::Unfit;
}

CopyMark CellCopyMark(Control grid, int row, int column) {
    const GridModel* model = Model(GridView(grid));
    return model != nullptr && model->Source() != nullptr ? model->Source()->CopyMarkOf(row, column)
                                                          : CopyMark::None;
}

std::string CellTip(Control grid, int row, int column) {
    const GridModel* model = Model(GridView(grid));
    return model != nullptr && model->Source() != nullptr ? model->Source()->CellTip(row, column)
                                                          : std::string();
}

void RemoveAllColumns(Control grid) {
    QTableView* view = GridView(grid);
    if (GridModel* model = Model(view)) {
        model->RemoveColumns();
        ShowSortMark(view);
    }
}

void AppendColumn(Control grid, const std::string& title, int width, const std::string& tip) {
    QTableView* view = GridView(grid);
    if (GridModel* model = Model(view)) {
        model->AddColumn({title, tip});
        view->horizontalHeader()->resizeSection(model->ColumnTotal() - 1, width);
    }
}

void SetColumnTip(Control grid, int column, const std::string& tip) {
    if (GridModel* model = Model(GridView(grid))) {
        model->SetColumnTip(column, tip);
    }
}

int ColumnCount(Control grid) {
    const GridModel* model = Model(GridView(grid));
    return model ? model->ColumnTotal() : 0;
}

std::string ColumnTitle(Control grid, int column) {
    const GridModel* model = Model(GridView(grid));
    if (model == nullptr || column < 0 || column >= model->ColumnTotal()) {
        return {};
    }
    return model->Columns()[static_cast<std::size_t>(column)].title;
}

int ColumnWidth(Control grid, int column) {
    QTableView* view = GridView(grid);
    if (view == nullptr || column < 0 || column >= ColumnCount(grid)) {
        return 0;
    }
    return view->horizontalHeader()->sectionSize(column);
}

void SetSortMark(Control grid, int column, SortMark mark) {
    QTableView* view = GridView(grid);
    if (GridModel* model = Model(view)) {
        model->SetSortMark(column, mark);
        ShowSortMark(view);
    }
}

// The mark the grid's titles show.
SortMark ColumnSortMark(Control grid, int column) {
    const QTableView* view = GridView(grid);
    if (view == nullptr || column < 0 || column >= ColumnCount(grid)) {
        return SortMark::None;
    }
    const QHeaderView* titles = view->horizontalHeader();
    if (!titles->isSortIndicatorShown() || titles->sortIndicatorSection() != column) {
        return SortMark::None;
    }
    return titles->sortIndicatorOrder() == Qt::AscendingOrder ? SortMark::Down : SortMark::Up;
}

GridHit HitTest(Control grid, int x, int y) {
    QTableView* view = GridView(grid);
    if (view == nullptr) {
        return {-1, -1};
    }
    const QPoint point = QPoint(x, y) - ViewportOffset(view);
    if (point.x() < 0 || point.y() < 0 || point.x() >= view->viewport()->width() ||
        point.y() >= view->viewport()->height()) {
        return {-1, -1};
    }
    const int row = view->rowAt(point.y());
    const int column = point.x() < FrozenWidth(view) ? 0 : view->columnAt(point.x());
    return {column < 0 ? -1 : row, column};
}

Point RowPosition(Control grid, int row) {
    QTableView* view = GridView(grid);
    if (view == nullptr) {
        return {0, 0};
    }
    const QPoint offset = ViewportOffset(view);
    return {offset.x() - view->horizontalHeader()->offset(),
            offset.y() + view->rowViewportPosition(row)};
}

Rect CellPlace(Control grid, Cell cell) {
    QTableView* view = GridView(grid);
    if (view == nullptr) {
        return {0, 0, 0, 0};
    }
    const QPoint offset = ViewportOffset(view);
    const int left =
        cell.column == 0 && FrozenWidth(view) > 0 ? 0 : view->columnViewportPosition(cell.column);
    return {offset.x() + left, offset.y() + view->rowViewportPosition(cell.row),
            view->columnWidth(cell.column), view->rowHeight(cell.row)};
}

void SelectCells(Control grid, Cell current, CellBlock block) {
    QTableView* view = GridView(grid);
    GridModel* model = Model(view);
    if (model == nullptr) {
        return;
    }
    const QModelIndex at = model->index(current.row, current.column);
    if (!at.isValid()) {
        return;
    }
    // The frozen column is always in view: a cell of it scrolls the rows
    // only, and a cell of another column is scrolled out from under it. The
    // view scrolls to its current cell as soon as that is set.
    QScrollBar* sideways = view->horizontalScrollBar();
    const int scrolled = sideways->value();
    QItemSelectionModel* selection = view->selectionModel();
    if (block.first == block.last) {
        selection->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selection->select(QItemSelection(model->index(block.first.row, block.first.column),
                                         model->index(block.last.row, block.last.column)),
                          QItemSelectionModel::ClearAndSelect);
    }
    selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    view->scrollTo(at);
    const int frozen = FrozenWidth(view);
    if (frozen > 0 && current.column == 0) {
        sideways->setValue(scrolled);
    } else if (frozen > 0 && view->columnViewportPosition(current.column) < frozen) {
        sideways->setValue(sideways->value() + view->columnViewportPosition(current.column) -
                           frozen);
    }
}

void KeepSelectionShown(Control grid, bool kept) {
    if (QTableView* view = GridView(grid)) {
        view->setProperty(kKeepSelectionProperty, kept);
        ShowSelection(view, kept || view->hasFocus());
    }
}

int RowsPerPage(Control grid) {
    QTableView* view = GridView(grid);
    if (view == nullptr) {
        return 1;
    }
    return std::max(1, view->viewport()->height() / view->verticalHeader()->defaultSectionSize());
}

void SuspendDrawing(Control grid) {
    if (QTableView* view = GridView(grid)) {
        view->setUpdatesEnabled(false);
    }
}

void ResumeDrawing(Control grid) {
    if (QTableView* view = GridView(grid)) {
        view->setUpdatesEnabled(true);
    }
}

}  // namespace tk
