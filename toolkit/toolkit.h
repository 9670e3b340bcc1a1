// The window operations the program uses. A window is built from a table of its
// controls and hands every user event to the one handler its layout names.
// Each program links exactly one backend: headless (tests), Qt or Win32.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

enum class ControlKind { GroupBox, DropDownList, EditBox, PushButton, Label, Grid };

// Style flags of a control.
enum ControlStyle : unsigned {
    kPlain = 0,
    kCentredText = 1,  // edit box: text centred; label: centred and wrapped at words
    kFieldText = 2,    // edit box: refuses ";" and line breaks, which a table field cannot hold
    kThinBorder = 4,   // edit box: a one-pixel border instead of the sunken edge
    kOwnTabKey = 8,    // edit box: Tab and Shift+Tab raise KeyPressed instead of moving the focus
};

// A control's own font; an empty face keeps the system's font.
struct Font {
    const char* face = "";
    int pixelHeight = 0;
};

// Role 0 names the window itself in every window's role enum.
constexpr int kWindowRole = 0;

struct ControlLayout {
    int role;
    const char* name;  // the role's name, also the control's object name
    ControlKind kind;
    int parent;  // the role of a group box, or kWindowRole
    int left, top, width, height;
    bool shown, enabled, tabStop;
    const char* text;
    unsigned style = kPlain;
    std::span<const char* const> items = {};  // fixed items of a drop-down list
    Font font = {};
};

enum FrameOption : unsigned {
    kMinimiseBox = 1,
    kMaximiseBox = 2,
    kAlwaysOnTop = 4,
};

enum class EventKind {
    Created,
    SizeChanged,
    WillBeDestroyed,
    ItemSelected,
    GotFocus,
    LostFocus,
    KeyReleased,
    Clicked,
    DoubleClicked,
    CloseAsked,  // the user gave the window's close command
    // Grids and push buttons: a key went down (a button's keys go on to the
    // button too, so that a window's shortcuts work while it has the focus;
    // edit boxes: Tab, with kOwnTabKey, and F3, which no edit box uses itself,
    // so that a command on it sees the keys held with it however they are
    // let go); printable text
    // was typed, by keys or an input method; the left mouse button went down,
    // or moved while held down after going down in the grid; the context menu
    // was asked for, by the right mouse button or the keyboard.
    KeyPressed,
    TextTyped,
    Pressed,
    Dragged,
    MenuAsked,
    // Edit boxes: the user changed the text (typing, deleting, pasting, an
    // input method); never raised when the program sets it.
    TextEdited,
    // Grids: a column's title was clicked with the left button, not on a
    // divider between titles; the column is in x.
    TitleClicked,
};

// Keys held with a key or a mouse button.
enum Modifier : unsigned {
    kShift = 1,
    kControl = 2,
};

// Key codes of KeyPressed and KeyReleased; a letter key is its capital letter.
namespace key {
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kDelete = 46;
constexpr int kF2 = 113;
constexpr int kF3 = 114;
constexpr int kF8 = 119;
constexpr int kPlus = 187;   // the "+" key, on the main keys or the number pad
constexpr int kMinus = 189;  // the "-" key, on the main keys or the number pad
}  // namespace key

struct Event {
    EventKind kind;
    int role;     // kWindowRole for the window's own events
    int key = 0;  // KeyPressed and KeyReleased: the key code
    int x = 0;    // DoubleClicked, Pressed, Dragged, MenuAsked: the point in the control's
    int y = 0;    // client area (MenuAsked from the keyboard: -1, -1)
    unsigned modifiers = 0;  // KeyPressed, KeyReleased, Pressed: Modifier flags
    std::string text = {};   // TextTyped: the text, in the program's code page
};

struct WindowLayout {
    int window;  // the program's number for this window, unique among open windows
    const char* name;
    const char* title;
    int width, height;  // outer size, frame and title bar included
    unsigned frame;     // FrameOption flags; the frame is always fixed
    std::span<const ControlLayout> controls;
    void (*handle)(const Event& event);
};

struct Control {
    int window;
    int role;
};

struct Rect {
    int left, top, width, height;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class WindowMode {
    Normal,
    // Every other window takes no input while this one is open, and OpenWindow
    // returns only once it has closed.
    Dialog,
};

// Builds the window without raising events, raises Created and SizeChanged,
// then shows it, centred on the screen.
void OpenWindow(const WindowLayout& layout, WindowMode mode = WindowMode::Normal);
// Asked from inside an event, the window goes after that event returns, after
// raising WillBeDestroyed.
void DestroyWindow(int window);
// Runs until no window of the program is left.
void RunMessageLoop();

// Left and top in the parent's client area, outer width and height. For the
// window itself: its place on the screen and its outer size.
Rect Place(Control control);
void SetPlace(Control control, Rect place);
bool IsShown(Control control);  // on screen, the control and every window it lies in
void SetShown(Control control, bool shown);
bool IsEnabled(Control control);
void SetEnabled(Control control, bool enabled);
std::string Text(Control control);  // a caption, an edit box's text or a window's title
void SetText(Control control, const std::string& text);
void GiveFocus(Control control);
void SelectAllText(Control control);
void PutCaretAtEnd(Control edit);

// The characters an edit box takes: a typed or pasted character for which
// holds (given one character of the program's text) is false is refused, as a
// field refuses ";", with a beep. Null, the first state, takes every character.
using CharacterRule = bool (*)(std::string_view character);
void SetCharacterRule(Control edit, CharacterRule holds);

// Drop-down lists. Setting the selection raises no event; -1 selects nothing.
void AddItem(Control list, const std::string& text);
void DeleteItem(Control list, int index);
int ItemCount(Control list);
std::string ItemText(Control list, int index);  // the empty text outside the list
int Selection(Control list);
void SetSelection(Control list, int index);

// A grid's cell, and a block of cells.
struct Cell {
    int row, column;
    friend bool operator==(const Cell&, const Cell&) = default;
};
struct CellBlock {
    Cell first, last;  // the top-left and bottom-right cells
    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

// Grids: columns with titles over rows of cells, all texts as bytes. Columns
// and rows are counted from 0. A grid keeps no cell: it asks its source for
// the row count and for the cells it draws, and is told when they changed.
// A cell is changed since the table was loaded or saved, or holds what its
// column does not take (a letter in a column of numbers), which is drawn
// apart from every other mark.
enum class CellMark { None, Changed, Unfit };
// How a cell stands against an earlier copy the grid's rows are compared
// with: its text differs, its row is not in the copy, or its row is the
// copy's alone (shown in place, not part of the table). Drawn apart from the
// changed-cell mark, which can come with it.
enum class CopyMark { None, Differs, Added, OnlyInCopy };
class GridSource {
public:
    virtual int RowCount() const = 0;
    // The cell's text; the empty text outside the table. Valid until the
    // source is next asked or changed.
    virtual std::string_view CellText(int row, int column) const = 0;
    virtual CellMark Mark(int row, int column) const = 0;
    virtual CopyMark CopyMarkOf(int row, int column) const {
        static_cast<void>(row);
        static_cast<void>(column);
        return CopyMark::None;
    }
    // Shown when the pointer rests on the cell; the empty text for none.
    virtual std::string CellTip(int row, int column) const {
        static_cast<void>(row);
        static_cast<void>(column);
        return {};
    }

protected:
    ~GridSource() = default;
};
// The source stays the grid's until another is set; nullptr shows no rows.
void SetGridSource(Control grid, const GridSource* source);
// The cells of block changed: they are drawn again.
void CellsChanged(Control grid, CellBlock block);
// Rows were put in or taken out: the grid asks for its rows again.
void RowsChanged(Control grid);
// Rows were added below the last: the rows the grid has stay as they were.
void RowsAdded(Control grid);
int RowCount(Control grid);
// What the grid shows in a cell, as its source gives it.
std::string CellText(Control grid, int row, int column);
bool IsCellMarked(Control grid, int row, int column);  // any mark
bool IsCellUnfit(Control grid, int row, int column);
CopyMark CellCopyMark(Control grid, int row, int column);
std::string CellTip(Control grid, int row, int column);

void RemoveAllColumns(Control grid);
// tip is shown when the pointer rests on the column's title.
void AppendColumn(Control grid, const std::string& title, int width, const std::string& tip);
void SetColumnTip(Control grid, int column, const std::string& tip);
int ColumnCount(Control grid);
std::string ColumnTitle(Control grid, int column);
int ColumnWidth(Control grid, int column);
// An arrow in a column's title saying how the rows are sorted by it; one
// column at most has one, so setting it takes any other column's away.
enum class SortMark { None, Up, Down };
void SetSortMark(Control grid, int column, SortMark mark);
SortMark ColumnSortMark(Control grid, int column);

// The cell at x, y of the grid's client area, which the column header is
// part of: row -1 when the point lies on no row, column -1 on no column.
struct GridHit {
    int row;
    int column;
};
GridHit HitTest(Control grid, int x, int y);
struct Point {
    int x, y;
};
// The top-left corner of a row in the grid's client area.
Point RowPosition(Control grid, int row);
// Where a cell is seen in the grid's client area. The first column, the
// rows' names, stays in view at the left while the grid scrolls sideways.
Rect CellPlace(Control grid, Cell cell);
// The current cell is drawn with a focus frame inside its row and scrolled
// into view. A block of more than one cell is drawn as selected cells;
// otherwise the current cell's row is drawn selected.
void SelectCells(Control grid, Cell current, CellBlock block);
// While kept, the grid draws its selection without the keyboard focus too, as
// for a search typed elsewhere in its window.
void KeepSelectionShown(Control grid, bool kept);
// Rows that one page of the grid shows in full, at least 1.
int RowsPerPage(Control grid);
// While suspended the grid does not draw itself on screen. One resume ends
// any suspension.
void SuspendDrawing(Control grid);
void ResumeDrawing(Control grid);

// Work done while the program waits for the user: the window's event loop
// calls work whenever it has no event to deliver, until work returns false or
// the window goes. A window has at most one; a new one takes the old one's place.
void RunWhenIdle(int window, bool (*work)());

// The open-file dialog of a window. filter: pairs of description and pattern
// list, all separated by "|"; empty shows every file. path: the name the
// dialog starts with. When the user confirms a file that exists, path becomes
// its full path, its folder becomes the process's current folder, and the
// result is true.
bool RunOpenDialog(int window, const std::string& filter, const std::string& initialFolder,
                   std::string& path);

enum class MessageKind { Information, SystemModalInformation, Warning };

// A message box with one OK button and no owner; returns once dismissed.
void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text);

// A question with Yes, No and Cancel, above every window of the program;
// returns the user's answer, Cancel when the box is closed without one.
enum class Answer { Yes, No, Cancel };
Answer AskYesNoCancel(const std::string& caption, const std::string& text);

// The system's clipboard, as Unicode text in UTF-8. Offering text takes the
// clipboard at once and makes the text only when it is first asked for, by
// another program's paste or the program's own, as spreadsheets do with a
// big block; false when the clipboard could not be taken. Reading it gives
// false when it could not be read, and the empty text when it holds no text.
bool OfferClipboardText(std::function<std::string()> makeUtf8);
bool ReadClipboardText(std::string& utf8);

// A context menu at x, y of the control's client area (-1, -1: beside its
// focus). Each item is its text, a tab and its keys' name; a disabled item
// cannot be chosen. Returns the chosen item's index, or -1.
struct MenuItem {
    std::string text;
    bool enabled;
};
int ShowMenu(Control control, int x, int y, std::span<const MenuItem> items);

// Called while a window's CloseAsked event runs, keeps the window open. A
// window whose handler does not call it closes once the event has returned.
void KeepOpen(int window);

// A key the window takes whichever of its controls has the keys: pressed with
// exactly the modifiers given, it raises the window's own KeyPressed (role
// kWindowRole) and reaches no control. key: a letter (its capital) or a digit.
void AddWindowShortcut(int window, int key, unsigned modifiers);

}  // namespace tk
