// What the Qt backend's files share: the windows it keeps, the way texts
// cross into Qt, and the grid's making. Private to toolkit/qt/.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

class QEventLoop;
class QKeyEvent;
class QTableView;
class QWidget;

namespace tk::qt {

class TopWindow;

// A key's code as the program knows keys (0 for keys it has no use for), and
// the modifier keys held.
int KeyCode(const QKeyEvent* event);
unsigned Modifiers(Qt::KeyboardModifiers modifiers);

// Texts cross into Qt through the code page converter.
QString ToQt(std::string_view text);
std::string FromQt(const QString& text);

struct QtWindow {
    WindowLayout layout;
    TopWindow* widget;
    std::map<int, QWidget*> controls;
    QEventLoop* dialogLoop = nullptr;  // the loop that runs while a dialog-mode window is open
    bool keepOpen = false;             // asked by the handler of CloseAsked
};

struct System {
    std::map<int, QtWindow> windows;
};

inline System& Sys() {
    static System system;
    return system;
}

void EnsureApplication();
QtWindow* FindWindow(int window);
QWidget* Widget(Control control);
void Raise(int window, const Event& event);
bool AnyWindowAlwaysOnTop();

// A report view over the rows of its own model; rows appended reach the view
// once PublishRows shows them.
QTableView* MakeGrid(int window, const ControlLayout& layout, QWidget* parent);
void PublishRows(QWidget* control);

}  // namespace tk::qt
