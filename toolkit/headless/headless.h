// Driving the headless toolkit the way a user drives a real one, and reading
// back what it showed. Message boxes are recorded and dismissed at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace tk::headless {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// Grids: the column header's height and each row's height.
constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 17;

struct ShownMessage {
    MessageKind kind;
    std::string caption;
    std::string text;
};

// Every message box shown since the last Reset, in order.
const std::vector<ShownMessage>& Messages();

// Every question asked since the last Reset, in order, and the user's answer
// to the next one; a question with no answer waiting is answered No.
const std::vector<ShownMessage>& Questions();
void AnswerNextQuestion(Answer answer);

bool IsOpen(int window);
bool IsDrawingSuspended(Control grid);
bool IsSelectionKeptShown(Control grid);
bool IsAllTextSelected(Control edit);
std::optional<Control> FocusedControl();

// The open-file dialogs shown since the last Reset, with what they started with.
struct ShownOpenDialog {
    int window;
    std::string filter;
    std::string initialFolder;
    std::string path;
};
const std::vector<ShownOpenDialog>& OpenDialogs();

// Answers the next open-file dialog: a path the user picks, or nullopt for
// Cancel. A dialog with no answer waiting is cancelled.
void AnswerOpenDialog(std::optional<std::string> path);

// What the user does while the next dialog-mode window is open. The window is
// closed after it if the script leaves it open.
void WhenDialogOpens(std::function<void()> script);

// The user's actions. Each does nothing on a control that is disabled or not
// on screen, as a real window system would.
void Click(Control button);
void Pick(Control list, int index);
void Focus(Control control);
void Type(const std::string& text);  // into the focused edit box, over a whole selection
void ReleaseKey(int code, unsigned modifiers = 0);  // in the focused edit box
void Close(int window);                             // the close command of the window's frame
void DoubleClick(Control grid, int x, int y);       // x, y in the grid's client area
void Maximise(int window);
void Restore(int window);

// The grid's current cell and selected block as last shown, and the first row
// on screen; a page shows the rows that fit below the column header.
struct ShownCells {
    Cell current;
    CellBlock block;
    int topRow;
};
ShownCells SelectedCells(Control grid);
// The tip of a column's title.
std::string ColumnTip(Control grid, int column);

// The clipboard's text as another program would put it there or find it, in
// UTF-8; while refused, the program cannot use the clipboard.
void PutOnClipboard(const std::string& utf8);
std::string ClipboardContents();
void RefuseClipboard(bool refused);

// The context menus shown since the last Reset, and the user's choice in the
// next one (an index, or -1 to dismiss it); unscripted menus are dismissed.
struct ShownMenu {
    Control control;
    int x, y;
    std::vector<MenuItem> items;
};
const std::vector<ShownMenu>& Menus();
void ChooseInNextMenu(int index);

// Keys and the mouse on grids and edit boxes. A key goes down in the focused
// control and comes up in the one focused then. Typing on a grid sends its
// first character as typed text and the rest into what has the focus then.
void PressKey(int code, unsigned modifiers = 0);
void Press(Control grid, int x, int y, unsigned modifiers = 0);
void Drag(Control grid, int x, int y);
void RightClick(Control grid, int x, int y);
// A click on a column's title.
void ClickTitle(Control grid, int column);

// Work a window asked to have done while the program waits for the user
// (RunWhenIdle) is done at once unless held; held, each DoIdleWork does one
// turn of it, and returns false when there was none to do.
void HoldIdleWork(bool held);
bool DoIdleWork();

// Forgets every window and message, as at a fresh start.
void Reset();

}  // namespace tk::headless
