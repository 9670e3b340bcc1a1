// The Qt backend's windows and controls. Events reach the program only when
// they come from the user.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <limits>

#include "platform/platform.h"
#include "toolkit/event_order.h"
#include "toolkit/qt/backend.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace qt {

// A top-level window: the frame's close command asks for the window's destruction.
// A top-level window of a fixed size. One with a maximise box may be maximised
// and restored, but never resized by dragging its edges: any other size goes
// back to the window's own.
class TopWindow : public QWidget {
public:
    TopWindow(int window, const WindowLayout& layout)
        : window_(window),
          outer_(layout.width, layout.height),
          client_(outer_),
          maximisable_(layout.frame & kMaximiseBox) {
        SetClientSize(client_);
        lastSize_ = client_;
    }

    // With a window manager the frame is known only once the window is on
    // screen: then the client area becomes what the frame leaves of the outer size.
    void FitFrame() {
        const QSize frame = frameGeometry().size() - geometry().size();
        if (frame.isEmpty() || fitted_) {
            return;
        }
        fitted_ = true;
        client_ = outer_ - frame;
        SetClientSize(client_);
        const QRect screen = this->screen()->geometry();
        move(screen.left() + (screen.width() - outer_.width()) / 2,
             screen.top() + (screen.height() - outer_.height()) / 2);
    }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        FitFrame();
    }
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetClientSize(QSize size) {
        if (maximisable_) {
            resize(size);
        } else {
            setFixedSize(size);
        }
    }

    int window_;
    QSize outer_;
    QSize client_;
    bool maximisable_;
    bool fitted_ = false;
    QSize lastSize_;
};

QString ToQt(std::string_view text) {
    return QString::fromUtf8(platform::AnsiToUtf8(text));
}

std::string FromQt(const QString& text) {
    return platform::Utf8ToAnsi(text.toUtf8().toStdString());
}

namespace {

// Drop-down lists open as a list below the field, several items high, as a
// drop-down list box does, rather than as a menu over the whole screen.
class DropDownStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The closed field and its open list take at least this many pixels together.
constexpr int kDropDownTotalHeight = 160;

}  // namespace

void EnsureApplication() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "brask-tools";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        QApplication::setStyle(new DropDownStyle);
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/brask-tools.png")));
    }
}

QtWindow* FindWindow(int window) {
    auto it = Sys().windows.find(window);
    return it == Sys().windows.end() ? nullptr : &it->second;
}

QWidget* Widget(Control control) {
    QtWindow* window = FindWindow(control.window);
    if (window == nullptr) {
        return nullptr;
    }
    if (control.role == kWindowRole) {
        return window->widget;
    }
    auto it = window->controls.find(control.role);
    return it == window->controls.end() ? nullptr : it->second;
}

namespace {

// Handlers and idle work running in the loop that runs now; a dialog-mode
// window's nested loop starts from none, as it does for the order of events.
int busyDepth = 0;

// Idle work runs only in the program's own loops, while it waits for the
// user: never inside a handler or other idle work, whose nested loops (a
// message box, a menu) would else run it halfway through them.
bool MayRunIdleWork() {
    return busyDepth == 0;
}

// Idle work held back while it could not run starts again once it can.
void ResumeIdleWork() {
    if (!MayRunIdleWork()) {
        return;
    }
    for (auto& [number, window] : Sys().windows) {
        if (window.idleWork != nullptr && !window.idleTimer->isActive()) {
            window.idleTimer->start();
        }
    }
}

void RunIdleWork(int window) {
    QtWindow* state = FindWindow(window);
    if (state == nullptr) {
        return;
    }
    if (state->idleWork == nullptr || !MayRunIdleWork()) {
        // Stopped rather than skipped, so that the timer does not spin while
        // the work waits; ResumeIdleWork starts it again.
        state->idleTimer->stop();
        return;
    }
    const unsigned set = state->idleWorkSet;
    ++busyDepth;
    const bool more = state->idleWork();
    --busyDepth;
    // The work may have closed its window or set other work in its place.
    state = FindWindow(window);
    if (state != nullptr && !more && state->idleWorkSet == set) {
        state->idleWork = nullptr;
        state->idleTimer->stop();
    }
    ResumeIdleWork();
}

void DestroyNow(int window) {
    QtWindow* state = FindWindow(window);
    if (state == nullptr) {
        return;
    }
    Raise(window, {EventKind::WillBeDestroyed, kWindowRole});
    if (QtWindow* remaining = FindWindow(window)) {
        // A window that is going does no more idle work.
        if (remaining->idleTimer != nullptr) {
            remaining->idleTimer->stop();
        }
        // Forgotten first: hiding moves the focus, and a window that is going
        // raises no more events.
        TopWindow* widget = remaining->widget;
        QEventLoop* dialogLoop = remaining->dialogLoop;
        Sys().windows.erase(window);
        if (dialogLoop != nullptr) {
            dialogLoop->quit();
        }
        widget->hide();
        widget->deleteLater();
    }
    if (Sys().windows.empty()) {
        QCoreApplication::quit();
    }
}

}  // namespace

void Raise(int window, const Event& event) {
    if (const QtWindow* state = FindWindow(window)) {
        ++busyDepth;
        RunHandler(state->layout.handle, event, DestroyNow);
        --busyDepth;
        ResumeIdleWork();
    }
}

void TopWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    // The program may keep the window, for a question of its own.
    if (QtWindow* state = FindWindow(window_)) {
        state->keepOpen = false;
    }
    Raise(window_, {EventKind::CloseAsked, kWindowRole});
    const QtWindow* state = FindWindow(window_);
    if (state != nullptr && !state->keepOpen) {
        DestroyWindow(window_);
    }
}

void TopWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!isVisible()) {
        return;
    }
    if (maximisable_ && !isMaximized() && !isFullScreen() && size() != client_) {
        resize(client_);
        return;
    }
    if (size() != lastSize_) {
        lastSize_ = size();
        Raise(window_, {EventKind::SizeChanged, kWindowRole});
    }
}

int KeyCode(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key::kEnter;
        case Qt::Key_Escape:
            return key::kEscape;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return key::kTab;
        case Qt::Key_PageUp:
            return key::kPageUp;
        case Qt::Key_PageDown:
            return key::kPageDown;
        case Qt::Key_End:
            return key::kEnd;
        case Qt::Key_Home:
            return key::kHome;
        case Qt::Key_Left:
            return key::kLeft;
        case Qt::Key_Up:
            return key::kUp;
        case Qt::Key_Right:
            return key::kRight;
        case Qt::Key_Down:
            return key::kDown;
        case Qt::Key_Delete:
            return key::kDelete;
        case Qt::Key_F2:
            return key::kF2;
        case Qt::Key_F3:
            return key::kF3;
        case Qt::Key_F8:
            return key::kF8;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return key::kPlus;
        case Qt::Key_Minus:
            return key::kMinus;
        default:
            // Letters and digits have the same codes in both.
            return event->key() < 128 ? event->key() : 0;
    }
}

unsigned Modifiers(Qt::KeyboardModifiers modifiers) {
    return ((modifiers & Qt::ShiftModifier) ? kShift : 0u) |
           ((modifiers & Qt::ControlModifier) ? kControl : 0u);
}

namespace {

// Edit boxes hand back the bytes the program gave them as long as the user
// has not changed the text: display cannot alter a text nobody edited.
const char* const kBytesProperty = "braskBytes";
const char* const kShownProperty = "braskShown";

// While the program takes the focus from a control it disables, no focus
// event reaches it: the focus simply goes nowhere.
bool quietFocusChange = false;

// Keys pressed on a push button: raised, so that a window's shortcuts work
// while a button has the focus, and then the button's own.
class ButtonKeys : public QObject {
public:
    ButtonKeys(int window, int role, QObject* parent)
        : QObject(parent), window_(window), role_(role) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            Raise(window_,
                  {EventKind::KeyPressed, role_, KeyCode(key), 0, 0, Modifiers(key->modifiers())});
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int window_;
    int role_;
};

// Focus and key events of edit boxes.
class EditEvents : public QObject {
public:
    EditEvents(int window, int role, bool ownTabKey, QObject* parent)
        : QObject(parent), window_(window), role_(role), ownTabKey_(ownTabKey) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (quietFocusChange) {
            return QObject::eventFilter(watched, event);
        }
        switch (event->type()) {
            case QEvent::FocusIn:
                Raise(window_, {EventKind::GotFocus, role_});
                break;
            case QEvent::FocusOut:
                Raise(window_, {EventKind::LostFocus, role_});
                break;
            case QEvent::KeyPress: {
                const auto* key = static_cast<QKeyEvent*>(event);
                if (ownTabKey_ && KeyCode(key) == key::kTab) {
                    Raise(window_, {EventKind::KeyPressed, role_, key::kTab, 0, 0,
                                    Modifiers(key->modifiers())});
                    return true;  // the key is the program's, not a move of the focus
                }
                if (KeyCode(key) == key::kF3) {
                    Raise(window_, {EventKind::KeyPressed, role_, key::kF3, 0, 0,
                                    Modifiers(key->modifiers())});
                }
                break;
            }
            case QEvent::KeyRelease:
                if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
                    const auto* key = static_cast<QKeyEvent*>(event);
                    Raise(window_, {EventKind::KeyReleased, role_, KeyCode(key), 0, 0,
                                    Modifiers(key->modifiers())});
                }
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int window_;
    int role_;
    bool ownTabKey_;
};

// The keys windows take whatever control has them (AddWindowShortcut): seen
// by the application before the control, whose own handling of keys (a
// grid's, which comes before any shortcut) would otherwise keep them.
class WindowShortcuts : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const QWidget* top = static_cast<QWidget*>(watched)->window();
        for (const auto& [number, window] : Sys().windows) {
            if (static_cast<const QWidget*>(window.widget) != top) {
                continue;
            }
            const int code = KeyCode(key);
            const unsigned modifiers = Modifiers(key->modifiers());
            for (const auto& [shortcutKey, shortcutModifiers] : window.shortcuts) {
                if (code != 0 && code == shortcutKey && modifiers == shortcutModifiers) {
                    // The handler may close windows: nothing of the map is used after it.
                    const int taken = number;
                    Raise(taken, {EventKind::KeyPressed, kWindowRole, code, 0, 0, modifiers});
                    return true;
                }
            }
            return false;
        }
        return false;
    }
};

// While the program sets an edit box's text, the text is taken as it is.
bool programSetsText = false;

// What an edit box takes of a change the user makes (typing, pasting, an
// input method): never a line break, as it holds one line; in a field no ";";
// with a character rule only the characters the rule holds for, judged in the
// program's text. The refused characters are left out of the change and the
// rest of it kept; a refusal beeps, but for a line break dropped from a box
// that is no field. The program's own texts are taken as they are, only their
// line breaks left out of a box that is no field.
class EditCharacters : public QValidator {
public:
    EditCharacters(bool field, QLineEdit* edit)
        : QValidator(edit), field_(field), accepted_(edit->text()) {}

    void SetRule(CharacterRule rule) { rule_ = rule; }

    State validate(QString& input, int& position) const override {
        if (programSetsText) {
            // The program's text is shown as it is, on one line.
            if (!field_) {
                for (qsizetype at = input.size(); at-- > 0;) {
                    if (input[at] == u'\r' || input[at] == u'\n') {
                        input.remove(at, 1);
                        position -= at < position ? 1 : 0;
                    }
                }
            }
            accepted_ = input;
            return Acceptable;
        }
        // The change: what lies between the parts it left as they were.
        qsizetype before = 0;
        while (before < input.size() && before < accepted_.size() &&
               input[before] == accepted_[before]) {
            ++before;
        }
        qsizetype after = 0;
        while (after < input.size() - before && after < accepted_.size() - before &&
               input[input.size() - 1 - after] == accepted_[accepted_.size() - 1 - after]) {
            ++after;
        }
        const qsizetype end = input.size() - after;
        const int cursor = position;
        QString kept = input.left(before);
        bool beep = false;
        for (qsizetype at = before; at < end;) {
            const qsizetype length =
                input[at].isHighSurrogate() && at + 1 < end && input[at + 1].isLowSurrogate() ? 2
                                                                                              : 1;
            const QString character = input.mid(at, length);
            const bool lineBreak = character == u"\r" || character == u"\n";
            if (lineBreak || (field_ && character == u";") ||
                (rule_ != nullptr && !rule_(FromQt(character)))) {
                beep = beep || field_ || !lineBreak;
                if (at < cursor) {
                    position -= static_cast<int>(length);
                }
            } else {
                kept += character;
            }
            at += length;
        }
        kept += input.right(after);
        if (beep) {
            QApplication::beep();
        }
        input = kept;
        accepted_ = input;
        return Acceptable;
    }

private:
    bool field_;
    CharacterRule rule_ = nullptr;
    mutable QString accepted_;  // the text as last taken
};

QWidget* MakeControl(int window, const ControlLayout& layout, QWidget* parent) {
    const QString text = ToQt(layout.text);
    switch (layout.kind) {
        case ControlKind::GroupBox: {
            auto* group = new QGroupBox(text, parent);
            // The title sits in the frame's top edge, at the left, as the layout
            // places the children from the group box's top-left corner.
            group->setStyleSheet(QStringLiteral(
                "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
                "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
            return group;
        }
        case ControlKind::DropDownList: {
            auto* list = new QComboBox(parent);
            const int itemHeight = list->fontMetrics().height() + 1;
            list->setMaxVisibleItems(
                std::max(1, (kDropDownTotalHeight - layout.height) / itemHeight));
            // The layout fixes its size: measuring every item for a size hint is wasted work.
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            for (const char* item : layout.items) {
                list->addItem(ToQt(item));
            }
            list->setCurrentIndex(-1);
            // activated comes from the user only, never from setCurrentIndex.
            QObject::connect(list, &QComboBox::activated, list, [window, role = layout.role](int) {
                Raise(window, {EventKind::ItemSelected, role});
            });
            return list;
        }
        case ControlKind::EditBox: {
            auto* edit = new QLineEdit(text, parent);
            edit->setMaxLength(std::numeric_limits<int>::max());  // no limit on the text
            if (layout.style & kCentredText) {
                edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            }
            edit->setValidator(new EditCharacters((layout.style & kFieldText) != 0, edit));
            if (layout.style & kThinBorder) {
                edit->setStyleSheet(QStringLiteral(
                    "QLineEdit { border: 1px solid black; background: white; color: black; "
                    "padding: 0px; }"));
            }
            edit->installEventFilter(
                new EditEvents(window, layout.role, (layout.style & kOwnTabKey) != 0, edit));
            // textEdited comes from the user only, never from setText.
            QObject::connect(edit, &QLineEdit::textEdited, edit, [window, role = layout.role] {
                Raise(window, {EventKind::TextEdited, role});
            });
            return edit;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, parent);
            button->setAutoDefault(false);
            button->installEventFilter(new ButtonKeys(window, layout.role, button));
            QObject::connect(button, &QPushButton::clicked, button, [window, role = layout.role] {
                Raise(window, {EventKind::Clicked, role});
            });
            return button;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(text, parent);
            if (layout.style & kCentredText) {
                label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                label->setWordWrap(true);
            }
            return label;
        }
        case ControlKind::Grid:
            return MakeGrid(window, layout, parent);
    }
    return nullptr;
}

// The layout's font; a face the system lacks falls back to one that has the
// face's characters.
void ApplyFont(QWidget* widget, const Font& font) {
    if (font.face[0] == '\0' && font.pixelHeight == 0) {
        return;
    }
    QFont made = widget->font();
    if (font.face[0] != '\0') {
        made.setFamilies({ToQt(font.face), QStringLiteral("SimSun"),
                          QStringLiteral("Noto Serif CJK SC"),
                          QStringLiteral("WenQuanYi Micro Hei")});
    }
    if (font.pixelHeight > 0) {
        made.setPixelSize(font.pixelHeight);
    }
    made.setWeight(QFont::Normal);
    made.setItalic(false);
    made.setUnderline(false);
    widget->setFont(made);
    if (auto* view = qobject_cast<QTableView*>(widget)) {
        view->verticalHeader()->setDefaultSectionSize(QFontMetrics(made).height() + 3);
    }
}

int Clamp(int value, int low, int high) {
    return std::max(low, std::min(high, value));
}

}  // namespace

bool AnyWindowAlwaysOnTop() {
    return std::any_of(Sys().windows.begin(), Sys().windows.end(),
                       [](const auto& entry) { return entry.second.layout.frame & kAlwaysOnTop; });
}

}  // namespace qt

using namespace qt;

void OpenWindow(const WindowLayout& layout, WindowMode mode) {
    EnsureApplication();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (layout.frame & kMinimiseBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (layout.frame & kMaximiseBox) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    if (layout.frame & kAlwaysOnTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    auto* widget = new TopWindow(layout.window, layout);
    widget->setWindowFlags(flags);
    widget->setObjectName(layout.name);
    widget->setWindowTitle(ToQt(layout.title));
    // Until a window manager shows its frame, the outer size is the client size.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    widget->move(screen.left() + (screen.width() - layout.width) / 2,
                 screen.top() + (screen.height() - layout.height) / 2);

    QtWindow window{layout, widget, {}};
    // Controls are made in table order, so a later one lies above an earlier one.
    for (const ControlLayout& control : layout.controls) {
        QWidget* parent =
            control.parent == kWindowRole ? widget : window.controls.at(control.parent);
        QWidget* made = MakeControl(layout.window, control, parent);
        made->setObjectName(control.name);
        ApplyFont(made, control.font);
        made->setGeometry(control.left, control.top, control.width, control.height);
        made->setEnabled(control.enabled);
        if (!control.shown) {
            made->setVisible(false);
        }
        if (!control.tabStop) {
            made->setFocusPolicy(Qt::NoFocus);
        }
        window.controls[control.role] = made;
    }
    Sys().windows.emplace(layout.window, window);

    Raise(layout.window, {EventKind::Created, kWindowRole});
    Raise(layout.window, {EventKind::SizeChanged, kWindowRole});
    QtWindow* opened = FindWindow(layout.window);
    if (opened == nullptr) {
        return;
    }
    if (mode == WindowMode::Normal) {
        widget->show();
        return;
    }
    widget->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    opened->dialogLoop = &loop;
    widget->show();
    OuterEvents outer = EnterNestedLoop();
    const int outerBusyDepth = busyDepth;
    busyDepth = 0;
    ResumeIdleWork();
    loop.exec();
    busyDepth = outerBusyDepth;
    LeaveNestedLoop(std::move(outer));
    ResumeIdleWork();
}

void DestroyWindow(int window) {
    DestroyAfterEvents(window, DestroyNow);
}

void RunWhenIdle(int window, bool (*work)()) {
    QtWindow* state = FindWindow(window);
    if (state == nullptr) {
        return;
    }
    state->idleWork = work;
    ++state->idleWorkSet;
    if (state->idleTimer == nullptr) {
        // A timer of no interval times out each time the loop has nothing
        // else to do; owned by the window, it goes with it.
        state->idleTimer = new QTimer(state->widget);
        state->idleTimer->setInterval(0);
        QObject::connect(state->idleTimer, &QTimer::timeout, state->widget,
                         [window] { RunIdleWork(window); });
    }
    if (work == nullptr) {
        state->idleTimer->stop();
    } else if (MayRunIdleWork()) {
        state->idleTimer->start();
    }
}

void KeepOpen(int window) {
    if (QtWindow* state = FindWindow(window)) {
        state->keepOpen = true;
    }
}

void AddWindowShortcut(int window, int key, unsigned modifiers) {
    QtWindow* state = FindWindow(window);
    if (state == nullptr) {
        return;
    }
    state->shortcuts.emplace_back(key, modifiers);
    // One filter for the application, made again for a new one.
    static QPointer<WindowShortcuts> filter;
    if (filter == nullptr) {
        filter = new WindowShortcuts(QApplication::instance());
        QApplication::instance()->installEventFilter(filter);
    }
}

void RunMessageLoop() {
    if (!Sys().windows.empty()) {
        QApplication::exec();
    }
}

Rect Place(Control control) {
    QWidget* widget = Widget(control);
    if (widget == nullptr) {
        return {};
    }
    const QRect place = control.role == kWindowRole ? widget->frameGeometry() : widget->geometry();
    return {place.x(), place.y(), place.width(), place.height()};
}

void SetPlace(Control control, Rect place) {
    QWidget* widget = Widget(control);
    if (widget == nullptr) {
        return;
    }
    widget->setGeometry(Clamp(place.left, -32627, 32627), Clamp(place.top, -32627, 32627),
                        Clamp(place.width, 0, 32627), Clamp(place.height, 0, 32627));
}

bool IsShown(Control control) {
    QWidget* widget = Widget(control);
    return widget != nullptr && widget->isVisible();
}

void SetShown(Control control, bool shown) {
    if (QWidget* widget = Widget(control)) {
        widget->setVisible(shown);
    }
}

bool IsEnabled(Control control) {
    QWidget* widget = Widget(control);
    return widget != nullptr && widget->isEnabled();
}

void SetEnabled(Control control, bool enabled) {
    QWidget* widget = Widget(control);
    if (widget == nullptr) {
        return;
    }
    // Qt would pass the focus of a control being disabled down the tab chain,
    // and the control it lands on would raise GotFocus. The system's own
    // controls leave the focus nowhere instead, and so does this.
    QWidget* focused = QApplication::focusWidget();
    if (!enabled && focused != nullptr && (focused == widget || widget->isAncestorOf(focused))) {
        quietFocusChange = true;
        focused->clearFocus();
        quietFocusChange = false;
    }
    widget->setEnabled(enabled);
}

std::string Text(Control control) {
    QWidget* widget = Widget(control);
    if (widget == nullptr) {
        return {};
    }
    if (control.role == kWindowRole) {
        return FromQt(widget->windowTitle());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->text() == edit->property(kShownProperty).toString()) {
            return edit->property(kBytesProperty).toByteArray().toStdString();
        }
        return FromQt(edit->text());
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        return FromQt(button->text());
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        return FromQt(group->title());
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return FromQt(label->text());
    }
    return {};
}

void SetText(Control control, const std::string& text) {
    QWidget* widget = Widget(control);
    if (widget == nullptr) {
        return;
    }
    const QString qtext = ToQt(text);
    if (control.role == kWindowRole) {
        widget->setWindowTitle(qtext);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        programSetsText = true;
        edit->setText(qtext);
        programSetsText = false;
        edit->setProperty(kShownProperty, edit->text());
        edit->setProperty(kBytesProperty, QByteArray::fromStdString(text));
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(qtext);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(qtext);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(qtext);
    }
}

void SetCharacterRule(Control edit, CharacterRule holds) {
    if (auto* box = qobject_cast<QLineEdit*>(Widget(edit))) {
        for (QObject* child : box->children()) {
            if (auto* characters = dynamic_cast<EditCharacters*>(child)) {
                characters->SetRule(holds);
            }
        }
    }
}

void GiveFocus(Control control) {
    if (QWidget* widget = Widget(control)) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void SelectAllText(Control control) {
    if (auto* edit = qobject_cast<QLineEdit*>(Widget(control))) {
        edit->selectAll();
    }
}

void PutCaretAtEnd(Control edit) {
    if (auto* line = qobject_cast<QLineEdit*>(Widget(edit))) {
        line->end(false);
    }
}

void AddItem(Control list, const std::string& text) {
    if (auto* combo = qobject_cast<QComboBox*>(Widget(list))) {
        const QSignalBlocker quiet(combo);
        combo->addItem(ToQt(text));
        // A list that had no selection keeps none.
        if (combo->count() == 1) {
            combo->setCurrentIndex(-1);
        }
    }
}

void DeleteItem(Control list, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(Widget(list))) {
        const QSignalBlocker quiet(combo);
        const int selected = combo->currentIndex();
        combo->removeItem(index);
        if (selected == index) {
            combo->setCurrentIndex(-1);
        }
    }
}

int ItemCount(Control list) {
    auto* combo = qobject_cast<QComboBox*>(Widget(list));
    return combo ? combo->count() : 0;
}

std::string ItemText(Control list, int index) {
    auto* combo = qobject_cast<QComboBox*>(Widget(list));
    if (combo == nullptr || index < 0 || index >= combo->count()) {
        return {};
    }
    return FromQt(combo->itemText(index));
}

int Selection(Control list) {
    auto* combo = qobject_cast<QComboBox*>(Widget(list));
    return combo ? combo->currentIndex() : -1;
}

void SetSelection(Control list, int index) {
    if (auto* combo = qobject_cast<QComboBox*>(Widget(list))) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(Clamp(index, -1, combo->count() - 1));
    }
}

}  // namespace tk
