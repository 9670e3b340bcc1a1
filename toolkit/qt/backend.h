// What the Qt backend's files share: the windows it keeps, the way texts
// cross into Qt, and the grid's making. Private to toolkit/qt/.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/toolkit.h"

class QEventLoop;
class QKeyEvent;
class QTableView;
class QTimer;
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
    // The work done while the window waits for the user, and the timer that
    // runs it from the event loop.
    bool (*idleWork)() = nullptr;
    QTimer* idleTimer = nullptr;
    unsigned idleWorkSet = 0;  // counts RunWhenIdle calls, to tell work set while work ran
    std::vector<std::pair<int, unsigned>> shortcuts = {};  // keys and modifiers it takes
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

// A grid: a view that shows the cells of the source the program sets.
QTableView* MakeGrid(int window, const ControlLayout& layout, QWidget* parent);

}  // namespace tk::qt
