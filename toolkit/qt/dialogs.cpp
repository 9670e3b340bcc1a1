// The Qt backend's dialogs: the open-file dialog, message boxes, context
// menus and the clipboard.
#include <QAbstractItemView>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStringList>

#include "platform/platform.h"
#include "text/byte_text.h"
#include "toolkit/qt/backend.h"
#include "toolkit/toolkit.h"

namespace tk {

using namespace qt;

// Shows a file picker for one existing file; path goes in as the file to preselect and, only when
// the user accepts, comes back as the chosen file in the program's own path form, with false and
// path untouched on cancel.
bool RunOpenDialog(int window, const std::string& filter, const std::string& initialFolder,
                   std::string& path) {
    EnsureApplication();
    QFileDialog dialog(Widget({window, kWindowRole}));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Pairs of a description and its patterns, all separated by "|".
    QStringList filters;
    // Reads the filter as description and pattern pairs: for example "Text|*.txt;*.log|All|*.*"
    // yields "Text (*.txt *.log)" and "All (*.*)"; a description with nothing after it gets empty
    // patterns.
    std::string_view rest = filter;
    while (!rest.empty()) {
        const std::size_t bar = FindCharacter(rest, '|');
        const std::string_view description = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        const std::size_t next = FindCharacter(rest, '|');
        QString patterns = ToQt(rest.substr(0, next)).trimmed();
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the last brackets: a description that
        // shows them already is kept as it is.
        const QString shown = ToQt(description).trimmed();
        // A description such as "Text (*.txt)" whose patterns are "*.txt" already ends in them and
        // is kept as it is.
        filters << (shown.endsWith(QStringLiteral("(%1)").arg(patterns))
                        ? shown
                        : QStringLiteral("%1 (%2)").arg(shown, patterns));
    }
    // An empty filter leaves the dialog's name filters at Qt's default.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    // Folders and paths reach Qt in the system's form as UTF-8, unlike captions and texts, which
    // go through ToQt.
    dialog.setDirectory(QString::fromUtf8(platform::SystemPath(initialFolder)));
    if (!path.empty()) {
        dialog.selectFile(QString::fromUtf8(platform::SystemPath(path)));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    const QString chosen = QDir::cleanPath(dialog.selectedFiles().constFirst());
    // The process's current directory follows the chosen file's folder, so later relative paths
    // resolve from there.
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    path = platform::ProgramPath(chosen.toStdString());
    return true;
}

void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) {
    EnsureApplication();
    QString body = ToQt(text);
    // Line ends are turned into single newlines before the box shows the text as plain text.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    ToQt(caption), body, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // Also above a window that stays on top, where it would else be hidden.
    if (kind == MessageKind::SystemModalInformation || AnyWindowAlwaysOnTop()) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    box.exec();
}

Answer AskYesNoCancel(const std::string& caption, const std::string& text) {
    EnsureApplication();
    QString body = ToQt(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Question, ToQt(caption), body,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setEscapeButton(QMessageBox::Cancel);
    if (AnyWindowAlwaysOnTop()) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // Escape and the title bar's close button end in Cancel, through the escape button and the
    // default case.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

namespace {

// Text on the clipboard that is made only when it is first asked for: by a
// paste in another program, which the window system relays, or in this one.
class OfferedText : public QMimeData {
public:
    explicit OfferedText(std::function<std::string()> make) : make_(std::move(make)) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override {
        return type == QStringLiteral("text/plain");
    }

protected:
    // The first request for plain text runs the maker and keeps its result, so the maker runs at
    // most once and every later paste gets the same text; any other type gets an empty value.
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type != QStringLiteral("text/plain")) {
            return {};
        }
        if (make_) {
            const std::string utf8 = make_();
            text_ = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
            make_ = nullptr;
        }
        return text_;
    }

private:
    // Mutable because Qt asks for data through a const method, which still has to run and drop the
    // maker.
    mutable std::function<std::string()> make_;
    mutable QString text_;
};

}  // namespace

bool OfferClipboardText(std::function<std::string()> makeUtf8) {
    EnsureApplication();
    // The clipboard takes ownership of the offered data and deletes it when it is replaced; this
    // backend reports success without checking.
    QGuiApplication::clipboard()->setMimeData(new OfferedText(std::move(makeUtf8)));
    return true;
}

bool ReadClipboardText(std::string& utf8) {
    EnsureApplication();
    // An empty clipboard or one without text gives an empty string, still with true.
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    utf8.assign(text.constData(), static_cast<std::size_t>(text.size()));
    return true;
}

// Returns the position in items of the chosen entry, or -1 when the menu is dismissed or the
// control has no widget; x and y are in the control's client area, and a negative one means the
// menu was asked for from the keyboard.
int ShowMenu(Control control, int x, int y, std::span<const MenuItem> items) {
    QWidget* widget = Widget(control);
    if (widget == nullptr) {
        return -1;
    }
    QMenu menu(widget);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    for (const MenuItem& item : items) {
        menu.addAction(ToQt(item.text))->setEnabled(item.enabled);
    }
    // The client area of a scrolled view starts inside its frame.
    QPoint origin = widget->contentsRect().topLeft();
    QPoint point = origin + QPoint(x, y);
    if (x < 0 || y < 0) {
        // From the keyboard: at the current cell of a grid, else at the middle.
        point = widget->rect().center();
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (view != nullptr && view->currentIndex().isValid()) {
            // visualRect is in the viewport's coordinates, so the cell's centre is mapped into the
            // view's before mapToGlobal.
            point = view->viewport()->mapTo(view, view->visualRect(view->currentIndex()).center());
        }
    }
    const QAction* chosen = menu.exec(widget->mapToGlobal(point));
    // Each item adds exactly one action in order, so an action's position in the menu is its
    // item's index.
    const qsizetype index = menu.actions().indexOf(chosen);
    return chosen == nullptr ? -1 : static_cast<int>(index);
}

}  // namespace tk
