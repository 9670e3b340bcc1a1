// The Qt front end under the offscreen platform: the main window's layout,
// captions and the settings flow driven with QTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/start_up.h"
#include "backup/daily_backup.h"
#include "platform/platform.h"
#include "settings_window/settings_window_layout.h"
#include "table_editor/table_window_layout.h"
#include "tests/game_folder.h"
#include "toolkit/toolkit.h"

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Every control of a layout table: its kind, place, parent and states.
void ExpectControlsAsLaidOut(QWidget* window, const tk::WindowLayout& layout) {
    for (const tk::ControlLayout& control : layout.controls) {
        SCOPED_TRACE(control.name);
        QWidget* widget = window->findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(),
                  QRect(control.left, control.top, control.width, control.height));
        const char* parent =
            control.parent == tk::kWindowRole
                ? layout.name
                : layout.controls[static_cast<std::size_t>(control.parent - 1)].name;
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(parent));
        EXPECT_EQ(widget->isVisible(), control.shown);
        EXPECT_EQ(widget->isEnabled(), control.enabled);
        switch (control.kind) {
            case tk::ControlKind::GroupBox:
                EXPECT_NE(qobject_cast<QGroupBox*>(widget), nullptr);
                break;
            case tk::ControlKind::DropDownList:
                ASSERT_NE(qobject_cast<QComboBox*>(widget), nullptr);
                EXPECT_FALSE(qobject_cast<QComboBox*>(widget)->isEditable());
                break;
            case tk::ControlKind::EditBox:
                EXPECT_NE(qobject_cast<QLineEdit*>(widget), nullptr);
                break;
            case tk::ControlKind::PushButton:
                EXPECT_NE(qobject_cast<QPushButton*>(widget), nullptr);
                break;
            case tk::ControlKind::Label:
                EXPECT_NE(qobject_cast<QLabel*>(widget), nullptr);
                break;
            case tk::ControlKind::Grid:
                EXPECT_NE(qobject_cast<QTableView*>(widget), nullptr);
                break;
        }
    }
}

class QtBackend : public testing::Test {
protected:
    void SetUp() override {
        const auto runtime = folder.At("run");
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startDate;1976\r\nstartMoney;5000\r\n");
        // Today's backup exists, so the start shows no message.
        folder.Write("toolsbak/" + platform::AnsiToUtf8(DayStamp()) + "/ini.txt", "");
    }
    void TearDown() override {
        if (window_ != nullptr) {
            window_->close();
            QApplication::processEvents();
        }
    }

    void Start() {
        StartProgram(folder.ProgramFile());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "SettingsEditorWindow" && top->isVisible()) {
                window_ = top;
            }
        }
        ASSERT_NE(window_, nullptr);
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    }

    template <typename W>
    W* Find(const char* role) {
        return window_->findChild<W*>(QString::fromLatin1(role));
    }

    // The user picks an item of a drop-down list with the mouse: a click opens
    // its list, a click on the item chooses it.
    void Pick(const char* role, int index) { Pick(Find<QComboBox>(role), index); }
    static void Pick(QComboBox* list, int index) {
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* items = list->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return items->isVisible(); }, 2000));
        const QModelIndex item = items->model()->index(index, 0);
        items->scrollTo(item);
        // The list ignores a release that comes too soon after it opened, as
        // the end of the click that opened it; on a busy machine its timer may
        // run late, and a user would click again.
        const QPoint point = items->visualRect(item).center();
        for (int click = 0; click < 4 && items->isVisible(); ++click) {
            QTest::qWait(QApplication::doubleClickInterval() + 10);
            QTest::mouseMove(items->viewport(), point);
            QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, point);
            [[maybe_unused]] const bool closed =
                QTest::qWaitFor([&] { return !items->isVisible(); }, 500);
        }
        ASSERT_FALSE(items->isVisible());
        ASSERT_EQ(list->currentIndex(), index);
    }

    // Presses OK in the next message box, and keeps its text; questions are
    // left to their tests.
    void AnswerNextMessageBox() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->objectName() == "QuestionBox") {
                AnswerNextMessageBox();
                return;
            }
            answered_.push_back(box->windowTitle() + "|" + box->text());
            box->accept();
        });
    }

    // Presses a button of the next question box, and keeps its text in asked.
    void AnswerNextQuestion(QMessageBox::StandardButton button, QString& asked) {
        QTimer::singleShot(0, [this, button, &asked] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || box->objectName() != "QuestionBox") {
                AnswerNextQuestion(button, asked);
                return;
            }
            asked = box->text();
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        });
    }

    // Runs actions on the next context menu once it is on screen.
    void WhenMenuShows(std::function<void(QMenu*)> actions, int tries = 200) {
        QTimer::singleShot(10, [this, actions, tries] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                actions(menu);
            } else if (tries > 0) {
                WhenMenuShows(actions, tries - 1);
            } else {
                ADD_FAILURE() << "no context menu";
            }
        });
    }

    // Runs actions on a top-level window of the program once it is on screen.
    void WhenWindowShows(const char* name, std::function<void(QWidget*)> actions, int tries = 200) {
        QTimer::singleShot(10, [this, name, actions, tries] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QLatin1String(name) && top->isVisible()) {
                    actions(top);
                    return;
                }
            }
            if (tries > 0) {
                WhenWindowShows(name, actions, tries - 1);
            } else {
                ADD_FAILURE() << "no " << name;
            }
        });
    }

    // A table window's grid and its cells, by row and column.
    struct Cells {
        QTableView* grid;
        QModelIndex index(int row, int column) const { return grid->model()->index(row, column); }
        QPoint centre(int row, int column) const {
            return grid->visualRect(index(row, column)).center();
        }
        QString text(int row, int column) const { return index(row, column).data().toString(); }
    };

    // The table window active, as the user's click on it makes it.
    static void Activate(QWidget* table) {
        table->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(table));
    }

    // Presses a table button of the main window and runs actions on the table
    // window while it is open in dialog mode; closes it afterwards.
    void InTable(const char* button, const std::function<void(QWidget* table)>& actions) {
        QTimer::singleShot(0, [&] {
            QWidget* table = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == "TableEditorWindow" && top->isVisible()) {
                    table = top;
                }
            }
            if (table == nullptr) {
                ADD_FAILURE() << "no table window";
                return;
            }
            actions(table);
            table->close();
        });
        QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
    }

    GameFolder folder;
    QWidget* window_ = nullptr;
    QStringList answered_;
};

TEST_F(QtBackend, MainWindowMatchesItsLayoutTable) {
    Start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window_->frameGeometry(),
              QRect((screen.width() - 447) / 2, (screen.height() - 316) / 2, 447, 316));
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << "the frame is fixed";
    EXPECT_FALSE(window_->windowIcon().isNull());
    EXPECT_TRUE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);

    ExpectControlsAsLaidOut(window_, SettingsWindowLayout(nullptr));
    // Buttons that lie over TablesGroup without being its children are drawn above it.
    const QRect research = Find<QWidget>("ResearchButton")->geometry();
    EXPECT_EQ(window_->childAt(research.center())->objectName(), "ResearchButton");
    EXPECT_EQ(Find<QComboBox>("change")->currentIndex(), 0);
    EXPECT_EQ(Find<QComboBox>("SettingList")->currentIndex(), -1);
    EXPECT_EQ(Find<QComboBox>("INI")->count(), 104);
}

TEST_F(QtBackend, CaptionsFollowTheLanguage) {
    Start();
    EXPECT_EQ(window_->windowTitle(), Utf8("Brask 工具箱          Version:1.13"));
    EXPECT_EQ(Find<QPushButton>("SaveButton")->text(), Utf8("保存"));
    EXPECT_EQ(Find<QLabel>("LanguageLabel")->text(), Utf8("界面语言："));
    EXPECT_EQ(Find<QComboBox>("SettingList")->itemText(6), Utf8("初始资金"));

    Pick("change", 2);
    EXPECT_EQ(window_->windowTitle(), Utf8("Brask Tools          Version:1.13"));
    EXPECT_EQ(Find<QPushButton>("SaveButton")->text(), Utf8("Save"));
    EXPECT_EQ(Find<QGroupBox>("TablesGroup")->title(), Utf8("Game tables"));
    EXPECT_EQ(Find<QComboBox>("SettingList")->itemText(6), Utf8("Start money"));
    EXPECT_EQ(Find<QPushButton>("AboutButton")->text(), Utf8("About"));

    Pick("change", 1);
    EXPECT_EQ(Find<QPushButton>("SaveButton")->text(), Utf8("儲存"));
    EXPECT_EQ(Find<QPushButton>("PublishButton")->text(), Utf8("發佈我的修改"));
    EXPECT_EQ(Find<QPushButton>("AboutButton")->text(), Utf8("About"));
    EXPECT_EQ(Find<QComboBox>("change")->itemText(1), Utf8("[Chinese Traditional]"));
}

TEST_F(QtBackend, WithoutALanguageFileTheDefaultsShow) {
    std::filesystem::remove(folder.At("language.ini"));
    Start();
    EXPECT_EQ(window_->windowTitle(), Utf8("Brask Tools          Version:1.13"));
    EXPECT_EQ(Find<QLabel>("LanguageLabel")->text(), Utf8("language"));
    EXPECT_EQ(Find<QPushButton>("SaveButton")->text(), QString());
    EXPECT_EQ(Find<QComboBox>("SettingList")->itemText(6), Utf8("startMoney"));
}

TEST_F(QtBackend, MessageBoxesShowTheirKind) {
    struct Shown {
        QMessageBox::Icon icon;
        bool onTop;
        QString title, text;
    };
    std::vector<Shown> shown;
    const auto answer = [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->parentWidget(), nullptr) << "a message box has no owner";
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            shown.push_back({box->icon(), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                             box->windowTitle(), box->text()});
            box->accept();
        });
    };
    answer();
    tk::ShowMessage(tk::MessageKind::Information, "HELP", "\xB1\xA3\xB4\xE6");
    answer();
    tk::ShowMessage(tk::MessageKind::SystemModalInformation, "Info:", "a\r\n\r\nb");
    answer();
    tk::ShowMessage(tk::MessageKind::Warning, "HELP:", "w");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    EXPECT_FALSE(shown[0].onTop);
    EXPECT_EQ(shown[0].title, Utf8("HELP"));
    EXPECT_EQ(shown[0].text, Utf8("保存"));
    EXPECT_EQ(shown[1].icon, QMessageBox::Information);
    EXPECT_TRUE(shown[1].onTop);
    EXPECT_EQ(shown[1].text, Utf8("a\n\nb"));
    EXPECT_EQ(shown[2].icon, QMessageBox::Warning);
    EXPECT_EQ(shown[2].title, Utf8("HELP:"));
}

TEST_F(QtBackend, PickTypeAndSaveWithMouseAndKeyboard) {
    Start();
    Pick("SettingList", 6);
    auto* value = Find<QLineEdit>("ValueEdit");
    EXPECT_EQ(value->text(), Utf8("5000"));
    auto* save = Find<QPushButton>("SaveButton");
    EXPECT_FALSE(save->isEnabled());

    QTest::mouseClick(value, Qt::LeftButton);
    EXPECT_TRUE(value->hasFocus());
    EXPECT_TRUE(save->isEnabled());
    value->selectAll();
    QTest::keyClicks(value, "a=b");

    AnswerNextMessageBox();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(folder.Read("data/ini.txt"), "startDate;1976\r\nstartMoney;a;b\r\n");
    EXPECT_EQ(value->text(), Utf8("a=b"));
    ASSERT_EQ(answered_.size(), 1);
    EXPECT_EQ(answered_[0], Utf8("HELP|已保存。"));
}

// Closing the main window with a value typed and not saved asks first; No
// closes it and the settings file keeps what it had.
TEST_F(QtBackend, ClosingWithAnUnsavedValueAsks) {
    Start();
    Pick("SettingList", 6);
    auto* value = Find<QLineEdit>("ValueEdit");
    QTest::mouseClick(value, Qt::LeftButton);
    value->selectAll();
    QTest::keyClicks(value, "7000");
    QString asked;
    AnswerNextQuestion(QMessageBox::No, asked);
    window_->close();
    EXPECT_EQ(asked, Utf8("设置已修改但尚未保存。现在保存吗？ "
                          "是：保存后关闭。否：不保存，关闭。取消：继续编辑。"));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(folder.Read("data/ini.txt"), "startDate;1976\r\nstartMoney;5000\r\n");
}

TEST_F(QtBackend, ALanguageChangeLeavesSaveDisabledWhateverHoldsTheFocus) {
    Start();
    Pick("SettingList", 6);
    auto* save = Find<QPushButton>("SaveButton");
    auto* language = Find<QComboBox>("change");
    ASSERT_FALSE(save->isEnabled());

    // With the mouse: the language box holds the focus when it is disabled.
    Pick("change", 2);
    EXPECT_FALSE(save->isEnabled()) << "the focus went on into ValueEdit";
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(Find<QPushButton>("SaveButton")->text(), Utf8("Save"));

    // With the keyboard, after ValueEdit had the focus and Save was enabled.
    QTest::mouseClick(Find<QLineEdit>("ValueEdit"), Qt::LeftButton);
    ASSERT_TRUE(save->isEnabled());
    language->setFocus(Qt::TabFocusReason);
    QTest::keyClick(language, Qt::Key_Up);
    EXPECT_EQ(language->currentIndex(), 1);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(save->text(), Utf8("儲存"));
}

TEST_F(QtBackend, LineBreaksPastedIntoTheValueAreDropped) {
    Start();
    Pick("SettingList", 6);
    auto* value = Find<QLineEdit>("ValueEdit");
    QTest::mouseClick(value, Qt::LeftButton);
    value->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("5000\r\nrogue;1\n"));
    QTest::keyClick(value, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(value->text(), QStringLiteral("5000rogue;1"));

    AnswerNextMessageBox();
    QTest::mouseClick(Find<QPushButton>("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(folder.Read("data/ini.txt"), "startDate;1976\r\nstartMoney;5000rogue;1\r\n");
}

TEST_F(QtBackend, TableWindowFrameGridAndButtons) {
    folder.Write("data/genres1.txt", "name;foo;\r\nA;1;\r\n");
    Start();
    InTable("RatingButton", [&](QWidget* table) {
        EXPECT_EQ(QApplication::activeModalWidget(), table) << "opened in dialog mode";
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(table->frameGeometry(),
                  QRect((screen.width() - 756) / 2, (screen.height() - 486) / 2, 756, 486));
        const Qt::WindowFlags flags = table->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);

        auto* grid = table->findChild<QTableView*>("TableGrid");
        ASSERT_NE(grid, nullptr);
        const auto places = [table] {
            QList<QRect> found;
            for (const char* name : {"TableGrid", "OpenButton", "TableSaveButton", "HintButton"}) {
                found << table->findChild<QWidget*>(name)->geometry();
            }
            return found;
        };
        const QList<QRect> restored = {QRect(8, 8, 741, 386), QRect(28, 406, 136, 32),
                                       QRect(228, 406, 80, 32), QRect(328, 406, 80, 32)};
        EXPECT_EQ(places(), restored);
        EXPECT_FALSE(table->findChild<QWidget*>("OpenButton")->isVisible());
        EXPECT_FALSE(table->findChild<QWidget*>("CellEditor")->isVisible());
        EXPECT_EQ(table->findChild<QWidget*>("CellEditor")->height(), 20);
        EXPECT_TRUE(table->findChild<QWidget*>("TableSaveButton")->isEnabled());

        // A grid: no sorting by the view itself, titles clicked for the
        // program but never moved, whole rows selected.
        EXPECT_FALSE(grid->isSortingEnabled());
        EXPECT_TRUE(grid->horizontalHeader()->sectionsClickable());
        EXPECT_FALSE(grid->horizontalHeader()->sectionsMovable());
        EXPECT_TRUE(grid->showGrid());
        EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(grid->font().pixelSize(), 14);
        EXPECT_EQ(grid->font().families().value(0), Utf8("宋体"));
        EXPECT_EQ(table->findChild<QWidget*>("CellEditor")->font().pixelSize(), 16);
        EXPECT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), Utf8("名称"));
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  Utf8("name"));
        EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 70);

        table->showMaximized();
        QTest::qWait(50);
        const QSize maximised = table->frameGeometry().size();
        ASSERT_GT(maximised.width(), 756);
        EXPECT_EQ(places(),
                  (QList<QRect>{QRect(8, 8, maximised.width() - 15, maximised.height() - 100),
                                QRect(28, maximised.height() - 80, 136, 32),
                                QRect(228, maximised.height() - 80, 80, 32),
                                QRect(328, maximised.height() - 80, 80, 32)}));
        EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 70);
        table->showNormal();
        QTest::qWait(50);
        EXPECT_EQ(places(), restored);
        // Dragging an edge is no way to resize it.
        table->resize(600, 300);
        EXPECT_EQ(table->frameGeometry().size(), QSize(756, 486));
    });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(QtBackend, CellEditorOverADoubleClickedCell) {
    // The second row's middle cell holds bytes that are no GB18030 text.
    folder.Write("data/genres1.txt",
                 "name;gameplay;start;\r\nAction;9;1976;\r\nRacing;\x80\xFF;1980;\r\n");
    Start();
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        auto* editor = table->findChild<QLineEdit*>("CellEditor");
        grid->horizontalHeader()->resizeSection(0, 90);  // the user widens a column
        QTest::qWait(10);

        for (const auto& [row, column] : {std::pair{0, 0}, std::pair{1, 2}, std::pair{0, 1}}) {
            SCOPED_TRACE(column);
            const QRect cell = grid->visualRect(grid->model()->index(row, column));
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            // The cell's corner in the grid's client area, which holds the header too.
            const QPoint corner =
                grid->viewport()->mapTo(grid, cell.topLeft()) - grid->contentsRect().topLeft();
            const QRect place = grid->geometry();
            EXPECT_EQ(editor->geometry(),
                      QRect(place.left() + corner.x(), place.top() + corner.y() + 1,
                            cell.width() + 1, 20));
            EXPECT_TRUE(editor->isVisible());
            EXPECT_TRUE(editor->hasFocus());
            EXPECT_EQ(editor->selectedText(), editor->text());
            EXPECT_FALSE(grid->updatesEnabled()) << "the grid does not draw over the editor";
        }
        // Typing replaces the selected text; ";" and line breaks are refused.
        QTest::keyClicks(editor, "8;");
        EXPECT_EQ(editor->text(), Utf8("8"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(grid->updatesEnabled());
        EXPECT_EQ(grid->model()->index(0, 1).data().toString(), Utf8("8"));

        // The selected row shows only while the grid has the focus.
        const auto rowColour = [grid] {
            const QRect cell = grid->visualRect(grid->model()->index(0, 2));
            return grid->viewport()->grab(cell).toImage().pixelColor(cell.width() - 4,
                                                                     cell.height() / 2);
        };
        grid->selectRow(0);
        ASSERT_FALSE(grid->hasFocus());
        EXPECT_EQ(rowColour(), QColor(Qt::white));
        table->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(table));
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
        EXPECT_EQ(rowColour(),
                  QApplication::palette().color(QPalette::Active, QPalette::Highlight));

        // Leaving the editor unchanged keeps bytes that do not display as they are.
        const QRect odd = grid->visualRect(grid->model()->index(1, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, odd.center());
        EXPECT_TRUE(editor->isVisible());
        AnswerNextMessageBox();
        QTest::mouseClick(table->findChild<QPushButton*>("HintButton"), Qt::LeftButton);
        AnswerNextMessageBox();
        QTest::mouseClick(table->findChild<QPushButton*>("TableSaveButton"), Qt::LeftButton);
        EXPECT_EQ(folder.Read("data/genres1.txt"),
                  "name;gameplay;start;\r\nAction;8;1976;\r\nRacing;\x80\xFF;1980;\r\n");

        // Below the last row there is nothing to edit.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                           QPoint(5, grid->viewport()->height() - 5));
        EXPECT_FALSE(editor->isVisible());
    });
    // The hint and the confirmation, each above the window that stays on top.
    ASSERT_EQ(answered_.size(), 2);
    EXPECT_TRUE(answered_[0].startsWith(Utf8("Info:|双击单元格")));
    EXPECT_EQ(answered_[1], Utf8("Info:|已保存。"));
}

// A cell edited with the mouse and the keyboard is drawn on a tint and the
// title starts with "*" until a save.
TEST_F(QtBackend, ChangedCellsAreTintedUntilSaved) {
    folder.Write("data/genres1.txt", "name;gameplay;start;\r\nAction;9;1976;\r\n");
    Start();
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        auto* editor = table->findChild<QLineEdit*>("CellEditor");
        const QString title = table->windowTitle();
        const auto background = [grid](int column) {
            const QRect cell = grid->visualRect(grid->model()->index(0, column));
            return grid->viewport()->grab(cell).toImage().pixelColor(cell.width() - 4,
                                                                     cell.height() / 2);
        };
        const QColor plain = background(1);
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, "8");
        QTest::keyClick(editor, Qt::Key_Return);
        grid->clearSelection();
        EXPECT_EQ(table->windowTitle(), "*" + title);
        EXPECT_NE(background(1), plain);
        EXPECT_EQ(background(2), plain);

        AnswerNextMessageBox();
        QTest::mouseClick(table->findChild<QPushButton*>("TableSaveButton"), Qt::LeftButton);
        grid->clearSelection();
        EXPECT_EQ(table->windowTitle(), title);
        EXPECT_EQ(background(1), plain);
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;gameplay;start;\r\nAction;8;1976;\r\n");
}

// Comparing with a day's backup: the day chosen in the menu Ctrl+B shows,
// the differing cell drawn apart with the backup's text as its tip, the status
// line, F8 between differences, and a restore from the context menu.
TEST_F(QtBackend, ComparedWithABackupDayByKeysAndMouse) {
    folder.Write("data/genres1.txt",
                 "name;gameplay;start;\r\nAction;9;1976;\r\nSport;7;1980;\r\nNew;1;2000;\r\n");
    const platform::Date earlier{2026, 1, 2};
    folder.Write(
        std::filesystem::relative(
            folder.At("toolsbak") / SystemPathOf(DayStamp(earlier)) / "genres1.txt", folder.Root())
            .string(),
        "name;gameplay;start;\r\nAction;9;1976;\r\nSport;6;1980;\r\n");
    Start();
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        auto* status = table->findChild<QLabel*>("CompareStatus");
        const Cells cells{grid};
        const auto colour = [&](int row, int column) {
            const QRect cell = grid->visualRect(cells.index(row, column));
            return grid->viewport()->grab(cell).toImage().pixelColor(cell.width() - 4,
                                                                     cell.height() / 2);
        };
        Activate(table);
        grid->clearSelection();
        const QColor plain = colour(0, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 0));
        EXPECT_FALSE(status->isVisible());

        // Ctrl+B lists the days that hold the table, newest first; the
        // earlier day, the last, is clicked.
        QStringList days;
        WhenMenuShows([&](QMenu* menu) {
            for (const QAction* action : menu->actions()) {
                days << action->text();
            }
            QTest::mouseClick(menu, Qt::LeftButton, {},
                              menu->actionGeometry(menu->actions().last()).center());
        });
        QTest::keyClick(grid, Qt::Key_B, Qt::ControlModifier);
        ASSERT_FALSE(days.isEmpty());
        EXPECT_EQ(days.last(), Utf8("2026年1月2日"));
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(status->text(),
                  Utf8("与 2026年1月2日 的备份比较：1 个单元格不同，新增 1 行，缺少 0 行"));
        grid->clearSelection();
        const QColor differs = colour(1, 1);
        const QColor added = colour(2, 1);
        EXPECT_NE(differs, plain);
        EXPECT_NE(added, plain);
        EXPECT_NE(added, differs);
        EXPECT_EQ(colour(1, 2), plain);
        EXPECT_EQ(cells.index(1, 1).data(Qt::ToolTipRole).toString(),
                  Utf8("2026年1月2日 的备份中为：6"));

        // F8 goes to the differing cell, then to the added row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 0));
        QTest::keyClick(grid, Qt::Key_F8);
        EXPECT_EQ(grid->currentIndex(), cells.index(1, 1));
        QTest::keyClick(grid, Qt::Key_F8);
        EXPECT_EQ(grid->currentIndex(), cells.index(2, 0));
        QTest::keyClick(grid, Qt::Key_F8, Qt::ShiftModifier);
        EXPECT_EQ(grid->currentIndex(), cells.index(1, 1));

        // The cell's backup text back by the context menu, as an unsaved edit.
        WhenMenuShows([&](QMenu* menu) {
            QAction* restore = menu->actions().at(14);
            EXPECT_EQ(restore->text(), Utf8("从备份恢复单元格"));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(restore).center());
        });
        QTest::mouseClick(table->windowHandle(), Qt::RightButton, {},
                          grid->viewport()->mapTo(table, cells.centre(1, 1)));
        EXPECT_EQ(cells.text(1, 1), "6");
        EXPECT_EQ(status->text(),
                  Utf8("与 2026年1月2日 的备份比较：0 个单元格不同，新增 1 行，缺少 0 行"));
        grid->clearSelection();
        EXPECT_NE(colour(1, 1), plain);
        EXPECT_NE(colour(1, 1), differs);
        EXPECT_EQ(table->windowTitle().left(1), "*");

        AnswerNextMessageBox();
        QTest::mouseClick(table->findChild<QPushButton*>("TableSaveButton"), Qt::LeftButton);
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"),
              "name;gameplay;start;\r\nAction;9;1976;\r\nSport;6;1980;\r\nNew;1;2000;\r\n");
}

// The settings compared with an earlier day's backup from the main window's
// button: the day picked with the mouse, the differing setting clicked and
// put back, and the main window's Save writing it.
TEST_F(QtBackend, SettingsComparedWithABackupDayAndOneRestored) {
    folder.Write("toolsbak/" + platform::AnsiToUtf8(DayStamp({2026, 1, 2})) + "/ini.txt",
                 "startDate;1970\r\nstartMoney;5000\r\n");
    Start();
    QStringList days;
    QString count;
    WhenWindowShows("SettingsComparisonWindow", [&](QWidget* dialog) {
        auto* dayList = dialog->findChild<QComboBox*>("DayList");
        auto* grid = dialog->findChild<QTableView*>("SettingGrid");
        auto* label = dialog->findChild<QLabel*>("CountLabel");
        for (int i = 0; i < dayList->count(); ++i) {
            days << dayList->itemText(i);
        }
        // Today's copy is empty: nothing of it to put back.
        EXPECT_EQ(grid->model()->rowCount(), 0);
        Pick(dayList, 1);
        const Cells cells{grid};
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(cells.text(0, 0), Utf8("开始日期"));
        EXPECT_EQ(cells.text(0, 1), "1970");
        EXPECT_EQ(cells.text(0, 2), "1976");
        count = label->text();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 1));
        QTest::mouseClick(dialog->findChild<QPushButton*>("RestoreButton"), Qt::LeftButton);
        EXPECT_EQ(grid->model()->rowCount(), 0);
        EXPECT_FALSE(dialog->findChild<QPushButton*>("RestoreAllButton")->isEnabled());
        QTest::mouseClick(dialog->findChild<QPushButton*>("CloseButton"), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>("CompareButton"), Qt::LeftButton);
    EXPECT_EQ(days,
              (QStringList{Utf8(platform::AnsiToUtf8(DayStamp()).c_str()), Utf8("2026年1月2日")}));
    EXPECT_EQ(count, Utf8("1 项设置与 2026年1月2日 的备份不同。"));
    EXPECT_EQ(folder.Read("data/ini.txt"), "startDate;1976\r\nstartMoney;5000\r\n");
    AnswerNextMessageBox();
    QTest::mouseClick(Find<QPushButton>("SaveButton"), Qt::LeftButton);
    EXPECT_EQ(folder.Read("data/ini.txt"), "startDate;1970\r\nstartMoney;5000\r\n");
}

// Closing the table window with an unsaved change asks first; Yes saves, then
// the window goes.
TEST_F(QtBackend, ClosingWithUnsavedChangesAsksAndSaves) {
    folder.Write("data/genres1.txt", "name;gameplay;start;\r\nAction;9;1976;\r\n");
    Start();
    QString asked;
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        auto* editor = table->findChild<QLineEdit*>("CellEditor");
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, "8");
        QTest::keyClick(editor, Qt::Key_Return);

        AnswerNextMessageBox();  // the save's confirmation
        AnswerNextQuestion(QMessageBox::Yes, asked);
        table->close();
        EXPECT_FALSE(table->isVisible());
    });
    EXPECT_EQ(asked, Utf8("表格有尚未保存的修改。现在保存吗？ "
                          "是：保存后继续。否：不保存，继续。取消：继续编辑。"));
    ASSERT_EQ(answered_.size(), 1);
    EXPECT_EQ(answered_[0], Utf8("Info:|已保存。"));
    EXPECT_EQ(folder.Read("data/genres1.txt"), "name;gameplay;start;\r\nAction;8;1976;\r\n");
}

// The search over all tables: Ctrl+Shift+F on the main window's list and
// on the table window's grid, a text typed, a result double-clicked opening
// its table at its cell.
TEST_F(QtBackend, SearchOverAllTablesOpensADoubleClickedResult) {
    folder.Write("data/genres1.txt", "name;gameplay;start;\r\nAction;9;1976;\r\nSport;7;1980;\r\n");
    folder.Write("data/research.txt",
                 "name;time;costs;\r\nSport engine;5;100;\r\nGraphics;3;50;\r\n");
    Start();
    bool onTop = false;
    const auto search = [&](const char* text, int result, QStringList& listed) {
        WhenWindowShows("TableSearchWindow", [&listed, &onTop, text, result](QWidget* dialog) {
            // Seen over the table window, which stays on top.
            onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            auto* edit = dialog->findChild<QLineEdit*>("SearchEdit");
            auto* grid = dialog->findChild<QTableView*>("ResultGrid");
            Activate(dialog);
            EXPECT_TRUE(edit->hasFocus());
            QTest::keyClicks(edit, text);
            const Cells cells{grid};
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                listed << cells.text(row, 0) + "|" + cells.text(row, 1) + "|" + cells.text(row, 3);
            }
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(result, 1));
        });
    };

    // From the main window: the research table opens at the result's cell.
    QStringList listed;
    search("sport", 1, listed);
    QModelIndex current;
    QString title;
    WhenWindowShows("TableEditorWindow", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        current = grid->currentIndex();
        title = table->windowTitle();
        table->close();
    });
    QTest::keyClick(Find<QComboBox>("SettingList"), Qt::Key_F,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(listed,
              (QStringList{"data\\genres1.txt|2|Sport", "data\\research.txt|1|Sport engine"}));
    EXPECT_EQ(current.row(), 0);
    EXPECT_EQ(current.column(), 0);
    EXPECT_EQ(title, Utf8("研究表"));
    EXPECT_FALSE(onTop);

    // From the table window's grid: the window shows the other table there.
    listed.clear();
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        Activate(table);
        search("graph", 0, listed);
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(table->windowTitle(), Utf8("研究表"));
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 0));
        EXPECT_EQ(grid->currentIndex().data().toString(), "Graphics");
    });
    EXPECT_EQ(listed, (QStringList{"data\\research.txt|2|Graphics"}));
    EXPECT_TRUE(onTop);
}

// A table of a million rows of 36 columns: "r<row>" and numbers.
std::string MillionRows() {
    std::string table;
    table.reserve(90'000'000);
    char field[16];
    table += "name";
    for (int column = 1; column < 36; ++column) {
        std::snprintf(field, sizeof field, ";k%d", column);
        table += field;
    }
    table += ";\r\n";
    for (int row = 0; row < 1'000'000; ++row) {
        std::snprintf(field, sizeof field, "r%d", row);
        table += field;
        for (int column = 1; column < 36; ++column) {
            std::snprintf(field, sizeof field, ";%d", (row + column) % 100);
            table += field;
        }
        table += ";\r\n";
    }
    return table;
}

// A million rows open with their first screen and the keys answering; the
// end is reached by the keys, a cell there is edited and saved.
TEST_F(QtBackend, AMillionRowsToTheEndAndBack) {
    std::string table = MillionRows();
    folder.Write("data/genres1.txt", table);
    Start();
    QString unfitAsked;
    InTable("RatingButton", [&](QWidget* window) {
        auto* grid = window->findChild<QTableView*>("TableGrid");
        const auto index = [grid](int row, int column) {
            return grid->model()->index(row, column);
        };
        Activate(window);
        ASSERT_GT(grid->model()->rowCount(), 30);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(index(1, 1)).center());
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(grid->currentIndex(), index(2, 1));
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        ASSERT_EQ(grid->model()->rowCount(), 1'000'000);
        EXPECT_EQ(grid->currentIndex(), index(999'999, 35));
        EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(index(999'999, 35))));
        EXPECT_EQ(index(999'999, 0).data().toString(), Utf8("r999999"));
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(grid->currentIndex(), index(0, 0));
        EXPECT_EQ(index(0, 0).data().toString(), Utf8("r0"));
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(grid, "Z");
        QTest::keyClick(window->findChild<QLineEdit*>("CellEditor"), Qt::Key_Return);
        EXPECT_EQ(index(999'999, 35).data().toString(), Utf8("Z"));
        // A letter in a column of numbers: the save asks, and is told to go on.
        AnswerNextQuestion(QMessageBox::Yes, unfitAsked);
        AnswerNextMessageBox();
        QTest::mouseClick(window->findChild<QPushButton*>("TableSaveButton"), Qt::LeftButton);
    });
    EXPECT_TRUE(unfitAsked.contains(Utf8("第 1000000 行"))) << unfitAsked.toStdString();
    ASSERT_EQ(answered_.size(), 1);
    EXPECT_EQ(answered_[0], Utf8("Info:|已保存。"));
    // The last cell, between the row's last two ";".
    const std::size_t end = table.size() - 3;
    const std::size_t begin = table.rfind(';', end - 1) + 1;
    table.replace(begin, end - begin, 1, 'Z');
    EXPECT_TRUE(folder.Read("data/genres1.txt") == table) << "the file as saved";
}

// The grid edited with the keyboard alone, an input method included.
TEST_F(QtBackend, KeysMoveTheCurrentCellAndEditIt) {
    folder.Write("data/genres1.txt", "name;gameplay;start;\r\nAction;9;1976;\r\nSport;7;1980;\r\n");
    Start();
    QString asked;
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        auto* editor = table->findChild<QLineEdit*>("CellEditor");
        const auto index = [grid](int row, int column) {
            return grid->model()->index(row, column);
        };
        const auto text = [&](int row, int column) { return index(row, column).data().toString(); };
        Activate(table);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(index(0, 1)).center());
        ASSERT_TRUE(grid->hasFocus());
        EXPECT_EQ(grid->currentIndex(), index(0, 1));
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_EQ(grid->currentIndex(), index(1, 2));
        EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, {}));

        // F2 keeps the text with the caret at its end; Enter commits, moves
        // down (the last row stays) and gives the keys back to the grid.
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(editor->text(), Utf8("1980"));
        EXPECT_EQ(editor->cursorPosition(), 4);
        EXPECT_TRUE(editor->selectedText().isEmpty());
        QTest::keyClicks(editor, "5");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(text(1, 2), Utf8("19805"));
        EXPECT_TRUE(grid->hasFocus());

        // A letter typed on the grid replaces the text; Tab commits and moves right.
        QTest::keyClick(grid, Qt::Key_Home);
        QTest::keyClick(grid, Qt::Key_X);
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, "yz");
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_EQ(text(1, 0), Utf8("xyz"));
        EXPECT_EQ(grid->currentIndex(), index(1, 1));
        EXPECT_TRUE(grid->hasFocus());

        // Chinese from an input method starts an edit too; Shift+Tab moves left.
        QInputMethodEvent typed;
        typed.setCommitString(Utf8("动作"));
        QApplication::sendEvent(grid, &typed);
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), Utf8("动作"));
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(text(1, 1), Utf8("动作"));
        EXPECT_EQ(grid->currentIndex(), index(1, 0));

        // Ctrl+Z takes the last edit back, Ctrl+Y brings it again.
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text(1, 1), Utf8("7"));
        EXPECT_EQ(grid->currentIndex(), index(1, 1));
        QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(text(1, 1), Utf8("动作"));

        // Ctrl+G asks for a row number, typed and confirmed with Enter.
        QString label;
        WhenWindowShows("GoToWindow", [&](QWidget* goTo) {
            label = goTo->findChild<QLabel*>("RowLabel")->text();
            auto* row = goTo->findChild<QLineEdit*>("RowEdit");
            QTest::keyClicks(row, "1");
            QTest::keyClick(row, Qt::Key_Return);
        });
        QTest::keyClick(grid, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(label, Utf8("行号（1 到 2）："));
        EXPECT_EQ(grid->currentIndex(), index(0, 1));
        EXPECT_EQ(table->focusWidget(), grid);

        // Chinese in the column of numbers: the save asks, and is told to go on.
        AnswerNextQuestion(QMessageBox::Yes, asked);
        AnswerNextMessageBox();
        QTest::mouseClick(table->findChild<QPushButton*>("TableSaveButton"), Qt::LeftButton);
    });
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(folder.Read("data/genres1.txt"),
              "name;gameplay;start;\r\nAction;9;1976;\r\nxyz;\xB6\xAF\xD7\xF7;19805;\r\n");
}

// Blocks by Shift, dragging and Ctrl+A, drawn as selected cells; the system's
// clipboard both ways; Delete; the context menu with the mouse.
TEST_F(QtBackend, BlocksTheClipboardAndTheMenu) {
    folder.Write("data/genres1.txt",
                 "name;gameplay;start;\r\n\xB6\xAF\xD7\xF7;9;1976;\r\nSport;7;1980;\r\n");
    Start();
    QString asked;
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        const Cells cells{grid};
        const auto colour = [&](int row, int column) {
            const QRect cell = grid->visualRect(cells.index(row, column));
            return grid->viewport()->grab(cell).toImage().pixelColor(cell.width() - 4,
                                                                     cell.height() / 2);
        };
        QClipboard* clipboard = QGuiApplication::clipboard();
        Activate(table);

        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 0));
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 4);
        // The block's cells are drawn selected, not their whole rows.
        const QColor highlight =
            QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        const QColor selected = colour(1, 1);
        EXPECT_LE(std::abs(selected.red() - highlight.red()) +
                      std::abs(selected.green() - highlight.green()) +
                      std::abs(selected.blue() - highlight.blue()),
                  6);
        EXPECT_EQ(colour(1, 2), QColor(Qt::white));
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), Utf8("动作\t9\r\nSport\t7\r\n"));

        // A drag from one cell to another.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 1));
        QTest::mouseMove(grid->viewport(), cells.centre(1, 2));
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cells.centre(1, 2));
        EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 4);
        EXPECT_TRUE(grid->selectionModel()->isSelected(cells.index(0, 1)));
        EXPECT_TRUE(grid->selectionModel()->isSelected(cells.index(1, 2)));
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 6);

        // What another program put on the clipboard lands cell by cell.
        clipboard->setText(Utf8("\"a \"\"b\"\"\"\t竞速\r\n"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(1, 1));
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cells.text(1, 1), Utf8("a \"b\""));
        EXPECT_EQ(cells.text(1, 2), Utf8("竞速"));
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(cells.text(1, 1), QString());
        EXPECT_EQ(cells.text(1, 2), QString());

        // The context menu: its items in the language, Undo chosen with the mouse.
        QStringList items;
        WhenMenuShows([&](QMenu* menu) {
            for (const QAction* action : menu->actions()) {
                items << action->text();
            }
            QAction* undo = menu->actions().at(3);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(undo).center());
        });
        // Through the window, as the window system delivers a click.
        QTest::mouseClick(table->windowHandle(), Qt::RightButton, {},
                          grid->viewport()->mapTo(table, cells.centre(1, 2)));
        ASSERT_EQ(items.size(), 19);
        EXPECT_EQ(items.at(9), Utf8("与备份比较...\tCtrl+B"));
        EXPECT_EQ(items.at(18), Utf8("筛选行\tCtrl+Shift+L"));
        EXPECT_EQ(items.mid(0, 9),
                  QStringList({Utf8("复制\tCtrl+C"), Utf8("粘贴\tCtrl+V"), Utf8("清除\tDelete"),
                               Utf8("撤销\tCtrl+Z"), Utf8("重做\tCtrl+Y"),
                               Utf8("在上方插入行\tCtrl++"), Utf8("在下方插入行"),
                               Utf8("插入所选行的副本"), Utf8("删除所选行\tCtrl+-")}));
        EXPECT_EQ(cells.text(1, 2), Utf8("竞速"));

        // From the keyboard it opens at the current cell; Escape closes it.
        QPoint shownAt;
        WhenMenuShows([&](QMenu* menu) {
            shownAt = menu->pos();
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        // What the window system sends for the menu key or Shift+F10.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {}, {}, Qt::NoModifier);
        QApplication::sendEvent(grid, &menuKey);
        const QRect current = grid->visualRect(grid->currentIndex());
        EXPECT_EQ(shownAt, grid->viewport()->mapToGlobal(current.center()));
        AnswerNextQuestion(QMessageBox::No, asked);
    });
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_EQ(folder.Read("data/genres1.txt"),
              "name;gameplay;start;\r\n\xB6\xAF\xD7\xF7;9;1976;\r\nSport;7;1980;\r\n");
}

// The find bar with the keys and an input method, the row keys, the menu's
// row commands, and a column fitted to its text by a double-click on the
// divider at the right of its title.
TEST_F(QtBackend, FindBarRowKeysAndColumnsFittedToTheirText) {
    folder.Write("data/genres1.txt",
                 "name;gameplay;start;\r\n\xB6\xAF\xD7\xF7;9;1976;\r\n"
                 "Sport;7;1980;\r\nA genre with a long name;5;1990;x;\r\n");
    Start();
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        const Cells cells{grid};
        auto* field = table->findChild<QLineEdit*>("FindEdit");
        auto* status = table->findChild<QLabel*>("FindStatus");
        Activate(table);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 0));
        EXPECT_FALSE(field->isVisible());
        QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(field->isVisible());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_FALSE(table->findChild<QWidget*>("ReplaceEdit")->isVisible());
        // Right of HintButton on the buttons' line, within the grid's width.
        const QRect hint = table->findChild<QWidget*>("HintButton")->geometry();
        auto* previous = table->findChild<QPushButton*>("FindPreviousButton");
        EXPECT_GT(field->geometry().left(), hint.right());
        EXPECT_EQ(field->geometry().top(), hint.top());
        EXPECT_LE(previous->geometry().right(), grid->geometry().right());
        EXPECT_EQ(previous->text(), Utf8("查找上一个"));
        EXPECT_TRUE(status->isVisible());

        QTest::keyClicks(field, "19");
        EXPECT_EQ(grid->currentIndex(), cells.index(0, 2));
        // What is found is drawn selected while the keys go to the field.
        const QRect found = grid->visualRect(cells.index(0, 2));
        const QColor drawn =
            grid->viewport()->grab(found).toImage().pixelColor(found.width() - 4, 3);
        EXPECT_EQ(drawn, grid->palette().color(QPalette::Inactive, QPalette::Highlight));
        EXPECT_NE(drawn, QColor(Qt::white));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex(), cells.index(1, 2));
        QTest::keyClick(field, Qt::Key_F3);
        QTest::keyClick(field, Qt::Key_F3);
        EXPECT_EQ(grid->currentIndex(), cells.index(0, 2));
        EXPECT_EQ(status->text(), Utf8("已到表尾，从表头继续查找"));
        QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(grid->currentIndex(), cells.index(2, 2));
        EXPECT_EQ(status->text(), Utf8("已到表头，从表尾继续查找"));
        // Shift let go before F3: the search went back as F3 went down.
        QTest::keyPress(field, Qt::Key_F3, Qt::ShiftModifier);
        QTest::keyRelease(field, Qt::Key_F3);
        EXPECT_EQ(grid->currentIndex(), cells.index(1, 2));
        // Chinese from an input method is found as it is committed.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QInputMethodEvent typed;
        typed.setCommitString(Utf8("作"));
        QApplication::sendEvent(field, &typed);
        EXPECT_EQ(grid->currentIndex(), cells.index(0, 0));
        QTest::keyClicks(field, "x");
        EXPECT_EQ(status->text(), Utf8("未找到"));
        EXPECT_EQ(grid->currentIndex(), cells.index(0, 0));
        // A click on a button of the bar leaves the keys in the field, where
        // Escape hides the bar.
        QTest::mouseClick(previous, Qt::LeftButton);
        EXPECT_EQ(status->text(), Utf8("未找到"));
        EXPECT_TRUE(field->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(field->isVisible());
        EXPECT_TRUE(grid->hasFocus());

        // Ctrl+"+" puts an empty row above the current one, Ctrl+"-" deletes it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(1, 0));
        QTest::keyClick(grid, Qt::Key_Plus, Qt::ControlModifier);
        ASSERT_EQ(grid->model()->rowCount(), 4);
        EXPECT_EQ(cells.text(1, 0), QString());
        EXPECT_EQ(cells.text(2, 0), Utf8("Sport"));
        EXPECT_EQ(grid->currentIndex(), cells.index(1, 0));
        EXPECT_TRUE(table->windowTitle().startsWith('*'));
        QTest::keyClick(grid, Qt::Key_Minus, Qt::ControlModifier);
        ASSERT_EQ(grid->model()->rowCount(), 3);
        EXPECT_EQ(cells.text(1, 0), Utf8("Sport"));
        // The last row duplicated from the menu, chosen with the mouse.
        WhenMenuShows([&](QMenu* menu) {
            QAction* duplicate = menu->actions().at(7);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(duplicate).center());
        });
        QTest::mouseClick(table->windowHandle(), Qt::RightButton, {},
                          grid->viewport()->mapTo(table, cells.centre(2, 1)));
        ASSERT_EQ(grid->model()->rowCount(), 4);
        EXPECT_EQ(cells.text(3, 0), cells.text(2, 0));
        EXPECT_EQ(grid->currentIndex(), cells.index(3, 1));

        // A double-click on the divider right of the first title fits the
        // column to its widest text; the other columns keep their widths.
        QHeaderView* header = grid->horizontalHeader();
        ASSERT_EQ(header->sectionSize(0), 70);
        const QPoint divider(header->sectionViewportPosition(0) + header->sectionSize(0) - 1,
                             header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, divider);
        const int widest = grid->fontMetrics().horizontalAdvance(cells.text(3, 0));
        EXPECT_GE(header->sectionSize(0), widest);
        EXPECT_LE(header->sectionSize(0), widest + 40);
        EXPECT_EQ(header->sectionSize(1), 70);

        AnswerNextMessageBox();
        QTest::mouseClick(table->findChild<QPushButton*>("TableSaveButton"), Qt::LeftButton);
    });
    EXPECT_EQ(folder.Read("data/genres1.txt"),
              "name;gameplay;start;\r\n\xB6\xAF\xD7\xF7;9;1976;\r\nSport;7;1980;\r\n"
              "A genre with a long name;5;1990;x;\r\nA genre with a long name;5;1990;x;\r\n");
}

// Blocks filled with Ctrl+Enter and Ctrl+D, a letter in a column of numbers
// drawn white on red, and the name column staying at the left while the grid
// scrolls right: drawn there, edited there and fitted there.
TEST_F(QtBackend, FilledBlocksUnfitCellsAndTheFrozenNameColumn) {
    std::string file = "name";
    for (int c = 1; c < 24; ++c) {
        file.append(";k").append(std::to_string(c));
    }
    file += ";\r\n";
    for (const char* name : {"Action", "Sport", "A genre with a long name"}) {
        file += name;
        for (int c = 1; c < 24; ++c) {
            file.append(";").append(std::to_string(c * 10 + static_cast<int>(file.size() % 7)));
        }
        file += ";\r\n";
    }
    folder.Write("data/genres1.txt", file);
    Start();
    std::vector<std::vector<QString>> filled;
    QString asked;
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        auto* frozen = grid->findChild<QTableView*>("FrozenColumn");
        auto* editor = table->findChild<QLineEdit*>("CellEditor");
        const Cells cells{grid};
        ASSERT_NE(frozen, nullptr);
        Activate(table);
        const QString third = cells.text(2, 1);

        // "5" typed over a block of two rows and two columns, Ctrl+Enter.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cells.centre(1, 2));
        QTest::keyClicks(grid, "5");
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(grid->hasFocus());
        for (const auto& [row, column] : {std::pair{0, 1}, {0, 2}, {1, 1}, {1, 2}}) {
            EXPECT_EQ(cells.text(row, column), "5") << row << "," << column;
        }
        EXPECT_EQ(cells.text(2, 1), third);
        // Ctrl+D fills the top row downwards; Ctrl+Z takes the fill back whole.
        const QString top = cells.text(0, 3);
        const QString below = cells.text(1, 3);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cells.centre(2, 3));
        QTest::keyClick(grid, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(cells.text(1, 3), top);
        EXPECT_EQ(cells.text(2, 3), top);
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cells.text(1, 3), below);

        // A letter typed into the column of numbers: white on red.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(2, 1));
        QTest::keyClicks(grid, "x");
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 4));
        const QRect unfit = grid->visualRect(cells.index(2, 1));
        EXPECT_EQ(grid->viewport()->grab(unfit).toImage().pixelColor(unfit.width() - 4, 3),
                  QColor(200, 30, 30));
        EXPECT_FALSE(cells.index(2, 1).data(Qt::ToolTipRole).toString().isEmpty());

        // End goes to the last column: the grid scrolls right, and the names
        // are drawn where they were, while what lies right of them moved.
        const int nameWidth = grid->columnWidth(0);
        const QPoint rows = grid->viewport()->geometry().topLeft();
        const QRect names(rows, QSize(nameWidth - 2, grid->rowHeight(0) * 3));
        const QRect beside(rows + QPoint(nameWidth + 2, 0), QSize(200, grid->rowHeight(0) * 3));
        const QImage before = grid->grab().toImage();
        QTest::keyClick(grid, Qt::Key_End);
        ASSERT_EQ(grid->currentIndex(), cells.index(0, 23));
        ASSERT_GT(grid->horizontalScrollBar()->value(), nameWidth);
        const QImage after = grid->grab().toImage();
        EXPECT_EQ(after.copy(names), before.copy(names));
        EXPECT_NE(after.copy(beside), before.copy(beside));
        EXPECT_GT(grid->columnViewportPosition(23), nameWidth - 1);

        // A double-click on a name there edits it in place; the grid stays
        // scrolled.
        const int scrolled = grid->horizontalScrollBar()->value();
        const QPoint name = frozen->visualRect(cells.index(1, 0)).center();
        QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, {}, name);
        ASSERT_TRUE(editor->isVisible());
        const QPoint nameOnWindow = frozen->viewport()->mapTo(table, QPoint(0, name.y()));
        EXPECT_NEAR(editor->geometry().left(), nameOnWindow.x(), 2);
        EXPECT_NEAR(editor->geometry().center().y(), nameOnWindow.y(), 3);
        QTest::keyClicks(editor, "Team");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(cells.text(1, 0), "Team");
        EXPECT_EQ(grid->currentIndex(), cells.index(2, 0));  // Enter goes down
        EXPECT_EQ(grid->horizontalScrollBar()->value(), scrolled);
        // Right goes on to the first column behind the names, shown beside them.
        QTest::keyClick(grid, Qt::Key_Right);
        EXPECT_EQ(grid->currentIndex(), cells.index(2, 1));
        EXPECT_EQ(grid->columnViewportPosition(1), nameWidth);
        QTest::keyClick(grid, Qt::Key_End);

        // The names' divider, double-clicked while scrolled, fits their column.
        QHeaderView* titles = frozen->horizontalHeader();
        QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {},
                           QPoint(titles->sectionSize(0) - 1, titles->height() / 2));
        const int widest = grid->fontMetrics().horizontalAdvance(cells.text(2, 0));
        EXPECT_GE(grid->columnWidth(0), widest);
        EXPECT_EQ(frozen->width(), grid->columnWidth(0));

        AnswerNextQuestion(QMessageBox::Yes, asked);
        AnswerNextMessageBox();
        QTest::mouseClick(table->findChild<QPushButton*>("TableSaveButton"), Qt::LeftButton);
    });
    EXPECT_FALSE(asked.isEmpty());
    const std::string saved = folder.Read("data/genres1.txt");
    EXPECT_NE(saved.find("\r\nAction;5;5;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nTeam;5;5;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\r\nA genre with a long name;x;"), std::string::npos) << saved;
}

// A number column's title clicked up, down and back to the file's order, the
// filter bar opened by its keys and typed into, and a cell edited by the keys
// in the sorted, filtered grid: saved into its own row of the file, every
// other byte as it was.
TEST_F(QtBackend, SortedAndFilteredRowsEditedAndSavedIntoTheirRow) {
    const std::string header = "name;gameplay;start;\r\n";
    const std::string rows = "Action;9;1976;\r\nSport;10;1980;\r\nRacing;;1990;\r\n";
    folder.Write("data/genres1.txt", header + rows + "Puzzle;100;1985;\r\nQuiz;8;2000;\r\n");
    Start();
    InTable("RatingButton", [&](QWidget* table) {
        auto* grid = table->findChild<QTableView*>("TableGrid");
        auto* editor = table->findChild<QLineEdit*>("CellEditor");
        auto* column = table->findChild<QComboBox*>("FilterColumn");
        auto* field = table->findChild<QLineEdit*>("FilterEdit");
        auto* status = table->findChild<QLabel*>("FilterStatus");
        const Cells cells{grid};
        const auto names = [&] {
            QStringList shown;
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                shown << cells.text(row, 0);
            }
            return shown;
        };
        const auto mark = [] { return tk::ColumnSortMark(TableControl(TableRole::TableGrid), 1); };
        // The gameplay title, clicked through the window as the system
        // delivers it.
        const auto clickTitle = [&] {
            QHeaderView* titles = grid->horizontalHeader();
            const QPoint middle(titles->sectionViewportPosition(1) + titles->sectionSize(1) / 2,
                                titles->height() / 2);
            QTest::mouseClick(table->windowHandle(), Qt::LeftButton, {},
                              titles->viewport()->mapTo(table, middle));
        };
        Activate(table);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(0, 1));

        // Numbers as numbers, the empty cell last either way round.
        clickTitle();
        EXPECT_EQ(names(), QStringList({"Quiz", "Action", "Sport", "Puzzle", "Racing"}));
        EXPECT_EQ(mark(), tk::SortMark::Up);
        clickTitle();
        EXPECT_EQ(names(), QStringList({"Puzzle", "Sport", "Action", "Quiz", "Racing"}));
        EXPECT_EQ(mark(), tk::SortMark::Down);
        ASSERT_TRUE(grid->hasFocus());

        // The bar over the grid, for the current cell's column, the keys in
        // its field; rows filtered as the field's text is typed.
        EXPECT_FALSE(field->isVisible());
        QTest::keyClick(grid, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(field->isVisible());
        EXPECT_TRUE(field->hasFocus());
        EXPECT_TRUE(column->isVisible());
        EXPECT_EQ(column->currentText(), grid->model()->headerData(1, Qt::Horizontal).toString());
        EXPECT_LE(field->geometry().bottom(), grid->geometry().top());
        EXPECT_EQ(status->text(), Utf8("显示 5 行，共 5 行"));
        QTest::keyClicks(field, ">=9");
        EXPECT_EQ(names(), QStringList({"Puzzle", "Sport", "Action"}));
        EXPECT_EQ(status->text(), Utf8("显示 3 行，共 5 行"));
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_TRUE(grid->hasFocus());
        EXPECT_TRUE(field->isVisible());
        EXPECT_EQ(names(), QStringList({"Puzzle", "Sport", "Action"}));

        // The first row shown, the fourth of the file: its start typed over.
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Right);
        EXPECT_EQ(grid->currentIndex(), cells.index(0, 2));
        QTest::keyClicks(grid, "1");
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, "977");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(cells.text(0, 0), "Puzzle");
        EXPECT_EQ(cells.text(0, 2), "1977");
        AnswerNextMessageBox();
        QTest::mouseClick(table->findChild<QPushButton*>("TableSaveButton"), Qt::LeftButton);
        EXPECT_EQ(folder.Read("data/genres1.txt"),
                  header + rows + "Puzzle;100;1977;\r\nQuiz;8;2000;\r\n");

        // A third click: the rows the filter keeps in the file's order. The
        // window is active again, as the user's click on it makes it after
        // the message box.
        Activate(table);
        clickTitle();
        EXPECT_EQ(names(), QStringList({"Action", "Sport", "Puzzle"}));
        EXPECT_EQ(mark(), tk::SortMark::None);
        EXPECT_EQ(status->text(), Utf8("显示 3 行，共 5 行"));
        // The keys again on the grid: the bar goes with its filter.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cells.centre(1, 1));
        QTest::keyClick(grid, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(field->isVisible());
        EXPECT_FALSE(status->isVisible());
        EXPECT_TRUE(grid->hasFocus());
        EXPECT_EQ(names(), QStringList({"Action", "Sport", "Racing", "Puzzle", "Quiz"}));
    });
    EXPECT_EQ(answered_, QStringList({Utf8("Info:|已保存。")}));
}

TEST_F(QtBackend, OpenDialogChoosesATableAndItsFolder) {
    folder.Write("data/3/trainings.txt", "name;costs;\r\nCourse;100;\r\n");
    Start();
    InTable("CustomButton", [&](QWidget* table) {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(dialog->nameFilters(),
                      QStringList({Utf8("表格文件 (*.txt)"), Utf8("所有文件 (*.*)")}));
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(),
                      QDir(QString::fromStdString(folder.Root().string())).canonicalPath());
            dialog->selectFile(QString::fromStdString(folder.At("data/3/trainings.txt").string()));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::mouseClick(table->findChild<QPushButton*>("OpenButton"), Qt::LeftButton);
        QApplication::processEvents();  // the rows reach the view once the event is done
        auto* grid = table->findChild<QTableView*>("TableGrid");
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), Utf8("Course"));
        EXPECT_EQ(QDir::current().canonicalPath(),
                  QDir(QString::fromStdString(folder.At("data/3").string())).canonicalPath());
    });
}

// Edit boxes of a window of the test's own: each refuses the one character its
// rule refuses, typed with the keyboard or pasted, and takes the others.
std::string refusedCharacter;
bool NotRefused(std::string_view character) {
    return character != refusedCharacter;
}

void IgnoreEvent(const tk::Event&) {}

TEST(QtEditBoxes, ACharacterRuleKeepsOutTheCharacterItRefuses) {
    enum Role { Window, Field, Plain };
    const tk::ControlLayout controls[] = {
        {Field, "Field", tk::ControlKind::EditBox, tk::kWindowRole, 8, 8, 200, 20, true, true, true,
         "", tk::kFieldText},
        {Plain, "Plain", tk::ControlKind::EditBox, tk::kWindowRole, 8, 40, 200, 20, true, true,
         true, ""},
    };
    const tk::WindowLayout layout{1, "RuleWindow", "", 240, 120, 0, controls, IgnoreEvent};
    const struct {
        int role;
        const char* name;
        const char* refused;
        QStringList typed;
        const char* pasted;
        const char* kept;
    } cases[] = {
        {Plain, "Plain", "冒", {"a", "冒", "保", ";", "😀"}, "x冒y\r\nz", "a保;😀xyz"},
        {Field, "Field", "😀", {"1", "😀", "2", ";"}, "3;😀冒", "123冒"},
    };
    tk::OpenWindow(layout);
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "RuleWindow") {
            window = top;
        }
    }
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refusedCharacter = platform::Utf8ToAnsi(c.refused);
        tk::SetCharacterRule({1, c.role}, NotRefused);
        auto* edit = window->findChild<QLineEdit*>(c.name);
        ASSERT_NE(edit, nullptr);
        QTest::mouseClick(edit, Qt::LeftButton);
        for (const QString& character : c.typed) {
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, character, Qt::NoModifier);
        }
        QApplication::clipboard()->setText(Utf8(c.pasted));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), Utf8(c.kept));
        EXPECT_EQ(tk::Text({1, c.role}), platform::Utf8ToAnsi(c.kept));
    }
    // A null rule takes every character.
    tk::SetCharacterRule({1, Field}, nullptr);
    QTest::sendKeyEvent(QTest::Click, window->findChild<QLineEdit*>("Field"), Qt::Key_unknown,
                        Utf8("😀"), Qt::NoModifier);
    EXPECT_EQ(window->findChild<QLineEdit*>("Field")->text(), Utf8("123冒😀"));
    tk::DestroyWindow(1);
    QApplication::processEvents();
}

// A grid of the test's own window, its titles clicked and dragged with the
// mouse through the window, where the pointer's place picks the header that
// takes it: the frozen column's over the first title, the grid's elsewhere.
std::vector<int> titlesClicked;
void RecordTitleClicks(const tk::Event& event) {
    if (event.kind == tk::EventKind::TitleClicked) {
        titlesClicked.push_back(event.x);
    }
}

class NamedRows final : public tk::GridSource {
public:
    int RowCount() const override { return 3; }
    std::string_view CellText(int row, int column) const override {
        return column == 0 ? names_[static_cast<std::size_t>(row) % 3] : "7";
    }
    tk::CellMark Mark(int, int) const override { return tk::CellMark::None; }

private:
    const char* const names_[3] = {"Action", "Sport", "Racing"};
};

TEST(QtGrids, TitleClicksAndTheSortMarkTheProgramSets) {
    enum Role { Window, Grid };
    const tk::ControlLayout controls[] = {
        {Grid, "Grid", tk::ControlKind::Grid, tk::kWindowRole, 8, 8, 384, 200, true, true, true,
         ""},
    };
    const tk::WindowLayout layout{1, "TitleWindow", "", 400, 220, 0, controls, RecordTitleClicks};
    tk::OpenWindow(layout);
    const tk::Control grid{1, Grid};
    const NamedRows rows;
    tk::AppendColumn(grid, "name", 80, "");
    for (int column = 1; column <= 12; ++column) {
        tk::AppendColumn(grid, std::string("k").append(std::to_string(column)), 70, "");
    }
    tk::SetGridSource(grid, &rows);
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "TitleWindow") {
            window = top;
        }
    }
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* view = window->findChild<QTableView*>("Grid");
    QHeaderView* titles = view->horizontalHeader();
    QHeaderView* frozen = view->findChild<QTableView*>("FrozenColumn")->horizontalHeader();
    tk::GiveFocus(grid);
    tk::SelectCells(grid, {1, 1}, {{1, 1}, {1, 1}});

    // A point of a title of a header in the window: its middle, or its
    // right edge, on the divider.
    const auto at = [&](QHeaderView* header, int column, bool divider = false) {
        const int left = header->sectionViewportPosition(column);
        const int x = divider ? left + header->sectionSize(column) - 1
                              : left + header->sectionSize(column) / 2;
        return header->viewport()->mapTo(window, QPoint(x, header->height() / 2));
    };
    const auto click = [&](QHeaderView* header, int column) {
        titlesClicked.clear();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at(header, column));
        return titlesClicked;
    };

    // The title under the pointer, scrolled sideways or not; the current
    // cell and the keys stay where they were.
    const struct {
        bool scrolled;
        QHeaderView* header;
        int column;
    } clicks[] = {{false, frozen, 0},
                  {false, titles, 1},
                  {false, titles, 4},
                  {true, frozen, 0},
                  {true, titles, 12}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << c.column << (c.scrolled ? " scrolled" : ""));
        tk::SelectCells(grid, {1, c.scrolled ? 12 : 1}, {{1, 1}, {1, 1}});
        ASSERT_EQ(view->horizontalScrollBar()->value() > 0, c.scrolled);
        const QModelIndex current = view->currentIndex();
        EXPECT_EQ(click(c.header, c.column), std::vector<int>{c.column});
        EXPECT_EQ(view->currentIndex(), current);
        EXPECT_TRUE(view->hasFocus());
    }
    tk::SelectCells(grid, {1, 1}, {{1, 1}, {1, 1}});

    // Sizing a column by its divider, dragged or double-clicked, clicks no
    // title; nor does a right click. Each follows a click on the title left
    // of the divider, so that a release taken for the end of that click
    // would show.
    const struct {
        const char* act;
        QHeaderView* header;
        int column;
    } sizings[] = {{"drag", frozen, 0}, {"drag", titles, 2},  {"fit", frozen, 0},
                   {"fit", titles, 2},  {"right", frozen, 0}, {"right", titles, 2}};
    for (const auto& s : sizings) {
        SCOPED_TRACE(testing::Message() << s.act << " " << s.column);
        ASSERT_EQ(click(s.header, s.column), std::vector<int>{s.column});
        titlesClicked.clear();
        const int width = titles->sectionSize(s.column);
        const QPoint divider = at(s.header, s.column, true);
        if (std::string_view(s.act) == "drag") {
            QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, divider);
            QTest::mouseMove(window->windowHandle(), divider + QPoint(15, 0));
            QTest::mouseMove(window->windowHandle(), divider + QPoint(30, 0));
            QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {},
                                divider + QPoint(30, 0));
            EXPECT_EQ(titles->sectionSize(s.column), width + 30);
        } else if (std::string_view(s.act) == "fit") {
            QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, divider);
            EXPECT_NE(titles->sectionSize(s.column), width);
        } else {
            QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at(s.header, s.column));
        }
        EXPECT_EQ(titlesClicked, std::vector<int>{});
    }

    // The mark shows where the program set it, on that title alone, in the
    // frozen column's title too for the first column; a click leaves it as set.
    const struct {
        int column;
        tk::SortMark mark;
        int clicked;
    } marks[] = {{3, tk::SortMark::Up, 3},
                 {3, tk::SortMark::Down, 5},
                 {0, tk::SortMark::Up, 0},
                 {0, tk::SortMark::Down, 2},
                 {0, tk::SortMark::None, 0}};
    for (const auto& m : marks) {
        SCOPED_TRACE(testing::Message() << m.column << " " << static_cast<int>(m.mark));
        tk::SetSortMark(grid, m.column, m.mark);
        for (const bool afterClick : {false, true}) {
            SCOPED_TRACE(afterClick ? "after a click" : "as set");
            if (afterClick) {
                ASSERT_EQ(click(m.clicked == 0 ? frozen : titles, m.clicked),
                          std::vector<int>{m.clicked});
            }
            const bool shown = m.mark != tk::SortMark::None;
            // Qt points an ascending order's arrow down: rows sorted up show
            // the descending order's arrow, pointing up.
            const Qt::SortOrder order =
                m.mark == tk::SortMark::Down ? Qt::AscendingOrder : Qt::DescendingOrder;
            EXPECT_EQ(titles->isSortIndicatorShown(), shown);
            if (shown) {
                EXPECT_EQ(titles->sortIndicatorSection(), m.column);
                EXPECT_EQ(titles->sortIndicatorOrder(), order);
            }
            EXPECT_EQ(frozen->isSortIndicatorShown(), shown && m.column == 0);
            if (shown && m.column == 0) {
                EXPECT_EQ(frozen->sortIndicatorSection(), 0);
                EXPECT_EQ(frozen->sortIndicatorOrder(), order);
            }
            for (int column = 0; column <= 12; ++column) {
                EXPECT_EQ(tk::ColumnSortMark(grid, column),
                          column == m.column ? m.mark : tk::SortMark::None)
                    << column;
            }
        }
    }

    // New columns come without the old mark.
    tk::SetSortMark(grid, 2, tk::SortMark::Up);
    tk::RemoveAllColumns(grid);
    tk::AppendColumn(grid, "name", 80, "");
    tk::AppendColumn(grid, "k1", 70, "");
    tk::AppendColumn(grid, "k2", 70, "");
    EXPECT_EQ(tk::ColumnSortMark(grid, 2), tk::SortMark::None);
    EXPECT_FALSE(titles->isSortIndicatorShown());
    tk::DestroyWindow(1);
    QApplication::processEvents();
}

}  // namespace
