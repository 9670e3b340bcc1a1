// An in-memory window system with the same order of events as the real ones,
// so that behaviour tests run without a display.
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "platform/platform.h"
#include "text/byte_text.h"
#include "toolkit/event_order.h"
#include "toolkit/headless/headless.h"

namespace tk {
namespace {

// State of one control, copied from its ControlLayout when the window opens and found again by
// role within its window. selection is -1 for none. allSelected makes the next Type replace the
// whole text. cells changes only through SelectCells, and its topRow starts at 0.
struct ControlState {
    ControlLayout layout{};
    Rect place{};
    bool shown = false;
    bool enabled = false;
    std::string text;
    std::vector<std::string> items;
    int selection = -1;
    bool allSelected = false;
    CharacterRule characterRule = nullptr;  // edit box: what it takes, null for everything
    struct Column {
        std::string title;
        int width;
        std::string tip;
        SortMark sortMark = SortMark::None;
    };
    std::vector<Column> columns;
    // Not owned. It is read on every RowCount, CellText, mark and tip query, and is null until
    // SetGridSource gives one.
    const GridSource* source = nullptr;
    bool drawingSuspended = false;
    bool selectionKept = false;
    headless::ShownCells cells{};
};

// State of one open window, kept in System::windows under the window's number. enabled is cleared
// only while another window runs as a dialog. idleWork is the single function RunWhenIdle
// registered, cleared once it returns false.
struct WindowState {
    WindowLayout layout;
    Rect place;
    std::string title;
    bool shown = false;
    bool enabled = true;
    bool keepOpen = false;  // asked by the handler of CloseAsked
    std::vector<ControlState> controls;
    bool (*idleWork)() = nullptr;
    std::vector<std::pair<int, unsigned>> shortcuts;  // keys and modifiers the window takes
};

// All state a test can see or script, in one object so that Reset can replace it in a single
// assignment. Each deque is a queue of scripted answers, taken front first, one per dialog,
// question or menu. An empty queue gives the default outcome: cancel, No or dismiss.
struct System {
    std::map<int, WindowState> windows;
    std::optional<Control> focus;
    std::vector<headless::ShownMessage> messages;
    std::vector<headless::ShownOpenDialog> openDialogs;
    std::deque<std::optional<std::string>> openDialogAnswers;
    std::deque<std::function<void()>> dialogScripts;
    std::vector<headless::ShownMessage> questions;
    std::deque<Answer> answers;
    std::string clipboard;
    // Set by OfferClipboardText and called at most once, by ClipboardText, the first time the text
    // is read. PutOnClipboard drops it unmade.
    std::function<std::string()> offered;  // text not yet made
    bool clipboardRefused = false;
    std::vector<headless::ShownMenu> menus;
    std::deque<int> menuChoices;
    bool idleWorkHeld = false;
};

// A function-local static, built on first use and shared by every call in this file and in
// headless.
System& Sys() {
    static System system;
    return system;
}

WindowState* FindWindow(int window) {
    auto it = Sys().windows.find(window);
    return it == Sys().windows.end() ? nullptr : &it->second;
}

// Scans the window's controls in layout order and returns the first whose role matches, so a later
// control with a duplicate role is never found. The pointer stays valid until the window's map
// entry is erased or replaced.
ControlState* FindControl(Control control) {
    WindowState* window = FindWindow(control.window);
    if (window == nullptr) {
        return nullptr;
    }
    for (ControlState& state : window->controls) {
        if (state.layout.role == control.role) {
            return &state;
        }
    }
    return nullptr;
}

// Declared ahead because Raise hands DestroyNow to RunHandler, while DestroyNow itself raises
// WillBeDestroyed.
void DestroyNow(int window);

// An event for a window that is no longer open is dropped. RunHandler gets DestroyNow as the way
// to carry out destructions during handling.
void Raise(int window, const Event& event) {
    if (const WindowState* state = FindWindow(window)) {
        RunHandler(state->layout.handle, event, DestroyNow);
    }
}

// WillBeDestroyed is raised while the window is still in the map, so its handler can still read
// controls. Focus is cleared only if it was inside this window. A second call for the same number
// does nothing.
void DestroyNow(int window) {
    if (FindWindow(window) == nullptr) {
        return;
    }
    Raise(window, {EventKind::WillBeDestroyed, kWindowRole});
    if (Sys().focus && Sys().focus->window == window) {
        Sys().focus.reset();
    }
    Sys().windows.erase(window);
}

// Bytes taken by the character at pos, a four-byte character of GB18030 (a
// pair whose second byte is a digit, and another pair) whole.
std::size_t WholeCharacterLength(std::string_view text, std::size_t pos) {
    // Example: if CharLength reports 2 at pos, the byte at pos+1 is an ASCII digit, and CharLength
    // also reports 2 at pos+2, the result is 4. In any other case it is CharLength's own length.
    const std::size_t length = CharLength(text, pos);
    const bool fourBytes = length == 2 && text[pos + 1] >= '0' && text[pos + 1] <= '9' &&
                           CharLength(text, pos + 2) == 2;
    return fourBytes ? 4 : length;
}

bool IsEditBox(Control control) {
    const ControlState* state = FindControl(control);
    return state != nullptr && state->layout.kind == ControlKind::EditBox;
}

// Focus is updated before any event, so the LostFocus and GotFocus handlers already see the new
// focus. Only edit boxes get these events; moving focus to or from a button, list or grid is
// silent. Refocusing the focused control raises nothing.
void MoveFocus(Control control) {
    System& sys = Sys();
    if (sys.focus && sys.focus->window == control.window && sys.focus->role == control.role) {
        return;
    }
    const std::optional<Control> previous = sys.focus;
    sys.focus = control;
    if (previous && IsEditBox(*previous)) {
        Raise(previous->window, {EventKind::LostFocus, previous->role});
    }
    if (IsEditBox(control)) {
        Raise(control.window, {EventKind::GotFocus, control.role});
    }
}

// A control is usable when it exists, is enabled, its window is enabled (RunDialog clears this on
// windows behind a dialog), and it and every parent up to the window are shown. FindWindow cannot
// be null here once FindControl succeeded.
bool Usable(Control control) {
    const ControlState* state = FindControl(control);
    return state != nullptr && state->enabled && FindWindow(control.window)->enabled &&
           IsShown(control);
}

// Null for a missing control and also for a control of any other kind, so grid functions ignore
// edit boxes, lists and buttons.
ControlState* FindGrid(Control grid) {
    ControlState* state = FindControl(grid);
    return state != nullptr && state->layout.kind == ControlKind::Grid ? state : nullptr;
}

// Example: a 400 by 300 layout is placed at (312, 234) on the 1024 by 768 screen. A layout larger
// than the screen gets a negative left or top.
Rect CentredPlace(const WindowLayout& layout) {
    return {(headless::kScreenWidth - layout.width) / 2,
            (headless::kScreenHeight - layout.height) / 2, layout.width, layout.height};
}

// Runs a dialog-mode window to its end before returning. Every other enabled window is disabled,
// and only those are recorded, so windows already disabled stay disabled afterwards. At most one
// queued script runs. The window is then destroyed at once, and the recorded windows that still
// exist are enabled again.
void RunDialog(int window) {
    std::vector<int> disabled;
    for (auto& [number, state] : Sys().windows) {
        if (number != window && state.enabled) {
            state.enabled = false;
            disabled.push_back(number);
        }
    }
    // The value EnterNestedLoop returns is held across the dialog and handed back to
    // LeaveNestedLoop only after the window is gone.
    OuterEvents outer = EnterNestedLoop();
    if (!Sys().dialogScripts.empty()) {
        const std::function<void()> script = std::move(Sys().dialogScripts.front());
        Sys().dialogScripts.pop_front();
        script();
    }
    // Destroyed directly rather than through DestroyWindow, so it is gone before OpenWindow
    // returns to its caller. If the script already closed it, this does nothing.
    DestroyNow(window);
    LeaveNestedLoop(std::move(outer));
    for (int number : disabled) {
        if (WindowState* state = FindWindow(number)) {
            state->enabled = true;
        }
    }
}

// If low exceeds high, low wins. Example: SetSelection on an empty list calls Clamp(i, -1, -1),
// which gives -1 for any i.
int Clamp(int value, int low, int high) {
    return std::max(low, std::min(high, value));
}

}  // namespace

// Builds the window's state from its layout, replacing any open window with the same number
// without raising WillBeDestroyed. Created and then SizeChanged are raised before the window
// counts as shown. If a handler destroys it during those events, the lookup below fails, and the
// window is neither shown nor run as a dialog.
void OpenWindow(const WindowLayout& layout, WindowMode mode) {
    WindowState window;
    window.layout = layout;
    window.title = layout.title;
    window.place = CentredPlace(layout);
    for (const ControlLayout& control : layout.controls) {
        ControlState state;
        state.layout = control;
        state.place = {control.left, control.top, control.width, control.height};
        state.shown = control.shown;
        state.enabled = control.enabled;
        state.text = control.text;
        state.items.assign(control.items.begin(), control.items.end());
        window.controls.push_back(std::move(state));
    }
    Sys().windows[layout.window] = std::move(window);
    Raise(layout.window, {EventKind::Created, kWindowRole});
    Raise(layout.window, {EventKind::SizeChanged, kWindowRole});
    if (WindowState* opened = FindWindow(layout.window)) {
        opened->shown = true;
        if (mode == WindowMode::Dialog) {
            RunDialog(layout.window);
        }
    }
}

// Does not erase at once: the window goes to DestroyAfterEvents, with DestroyNow as the way to
// finish the job.
void DestroyWindow(int window) {
    DestroyAfterEvents(window, DestroyNow);
}

// Nothing to run: each user action below raises its events directly and synchronously.
void RunMessageLoop() {}

// An unknown window or control reports an all-zero Rect.
Rect Place(Control control) {
    if (control.role == kWindowRole) {
        const WindowState* window = FindWindow(control.window);
        return window ? window->place : Rect{};
    }
    const ControlState* state = FindControl(control);
    return state ? state->place : Rect{};
}

// Each coordinate is clamped to ±32627, and width and height to 0..32627. Example: a width of -5
// is stored as 0.
void SetPlace(Control control, Rect place) {
    place = {Clamp(place.left, -32627, 32627), Clamp(place.top, -32627, 32627),
             Clamp(place.width, 0, 32627), Clamp(place.height, 0, 32627)};
    if (control.role == kWindowRole) {
        if (WindowState* window = FindWindow(control.window)) {
            window->place = place;
        }
    } else if (ControlState* state = FindControl(control)) {
        state->place = place;
    }
}

// Walks from the control up its parent roles until kWindowRole. A hidden or missing control
// anywhere on that path makes the whole answer false, and so does a hidden or closed window.
bool IsShown(Control control) {
    const WindowState* window = FindWindow(control.window);
    if (window == nullptr || !window->shown) {
        return false;
    }
    for (int role = control.role; role != kWindowRole;) {
        const ControlState* state = FindControl({control.window, role});
        if (state == nullptr || !state->shown) {
            return false;
        }
        role = state->layout.parent;
    }
    return true;
}

void SetShown(Control control, bool shown) {
    if (ControlState* state = FindControl(control)) {
        state->shown = shown;
    }
}

// A window counts as enabled whenever it is open; its enabled flag is not read here.
bool IsEnabled(Control control) {
    if (control.role == kWindowRole) {
        return FindWindow(control.window) != nullptr;
    }
    const ControlState* state = FindControl(control);
    return state != nullptr && state->enabled;
}

void SetEnabled(Control control, bool enabled) {
    if (ControlState* state = FindControl(control)) {
        state->enabled = enabled;
    }
}

std::string Text(Control control) {
    if (control.role == kWindowRole) {
        const WindowState* window = FindWindow(control.window);
        return window ? window->title : std::string();
    }
    const ControlState* state = FindControl(control);
    return state ? state->text : std::string();
}

// Clears allSelected, so the next Type appends instead of replacing.
void SetText(Control control, const std::string& text) {
    if (control.role == kWindowRole) {
        if (WindowState* window = FindWindow(control.window)) {
            window->title = text;
        }
    } else if (ControlState* state = FindControl(control)) {
        state->text = text;
        state->allSelected = false;
    }
}

// The program's own focus change: unlike Focus, it moves focus even to a disabled or hidden
// control.
void GiveFocus(Control control) {
    if (FindControl(control) != nullptr) {
        MoveFocus(control);
    }
}

void SelectAllText(Control control) {
    if (ControlState* state = FindControl(control)) {
        state->allSelected = true;
    }
}

// Type always appends at the end, so this only has to drop a whole-text selection.
void PutCaretAtEnd(Control edit) {
    if (ControlState* state = FindControl(edit)) {
        state->allSelected = false;
    }
}

// Ignored on anything that is not an edit box. A null rule lets every character through.
void SetCharacterRule(Control edit, CharacterRule holds) {
    ControlState* state = FindControl(edit);
    if (state != nullptr && state->layout.kind == ControlKind::EditBox) {
        state->characterRule = holds;
    }
}

void AddItem(Control list, const std::string& text) {
    if (ControlState* state = FindControl(list)) {
        state->items.push_back(text);
    }
}

// Keeps the selection on the same item. Example: with item 3 selected, deleting item 1 leaves the
// selection at 2. Deleting the selected item leaves no selection, and an index out of range does
// nothing.
void DeleteItem(Control list, int index) {
    ControlState* state = FindControl(list);
    if (state == nullptr || index < 0 || index >= static_cast<int>(state->items.size())) {
        return;
    }
    state->items.erase(state->items.begin() + index);
    if (state->selection == index) {
        state->selection = -1;
    } else if (state->selection > index) {
        --state->selection;
    }
}

int ItemCount(Control list) {
    const ControlState* state = FindControl(list);
    return state ? static_cast<int>(state->items.size()) : 0;
}

std::string ItemText(Control list, int index) {
    const ControlState* state = FindControl(list);
    if (state == nullptr || index < 0 || index >= static_cast<int>(state->items.size())) {
        return {};
    }
    return state->items[static_cast<std::size_t>(index)];
}

int Selection(Control list) {
    const ControlState* state = FindControl(list);
    return state ? state->selection : -1;
}

// Example: with three items, 7 becomes 2 and -5 becomes -1.
void SetSelection(Control list, int index) {
    if (ControlState* state = FindControl(list)) {
        state->selection = Clamp(index, -1, static_cast<int>(state->items.size()) - 1);
    }
}

void RemoveAllColumns(Control grid) {
    if (ControlState* state = FindGrid(grid)) {
        state->columns.clear();
    }
}

void AppendColumn(Control grid, const std::string& title, int width, const std::string& tip) {
    if (ControlState* state = FindGrid(grid)) {
        state->columns.push_back({title, width, tip});
    }
}

void SetColumnTip(Control grid, int column, const std::string& tip) {
    ControlState* state = FindGrid(grid);
    if (state != nullptr && column >= 0 && column < static_cast<int>(state->columns.size())) {
        state->columns[static_cast<std::size_t>(column)].tip = tip;
    }
}

int ColumnCount(Control grid) {
    const ControlState* state = FindGrid(grid);
    return state ? static_cast<int>(state->columns.size()) : 0;
}

std::string ColumnTitle(Control grid, int column) {
    const ControlState* state = FindGrid(grid);
    if (state == nullptr || column < 0 || column >= static_cast<int>(state->columns.size())) {
        return {};
    }
    return state->columns[static_cast<std::size_t>(column)].title;
}

int ColumnWidth(Control grid, int column) {
    const ControlState* state = FindGrid(grid);
    if (state == nullptr || column < 0 || column >= static_cast<int>(state->columns.size())) {
        return 0;
    }
    return state->columns[static_cast<std::size_t>(column)].width;
}

// At most one column carries a mark: every other column is reset to None. A column out of range
// clears them all.
void SetSortMark(Control grid, int column, SortMark mark) {
    if (ControlState* state = FindGrid(grid)) {
        for (int c = 0; c < static_cast<int>(state->columns.size()); ++c) {
            state->columns[static_cast<std::size_t>(c)].sortMark =
                c == column ? mark : SortMark::None;
        }
    }
}

SortMark ColumnSortMark(Control grid, int column) {
    const ControlState* state = FindGrid(grid);
    if (state == nullptr || column < 0 || column >= static_cast<int>(state->columns.size())) {
        return SortMark::None;
    }
    return state->columns[static_cast<std::size_t>(column)].sortMark;
}

void SetGridSource(Control grid, const GridSource* source) {
    if (ControlState* state = FindGrid(grid)) {
        state->source = source;
    }
}

// Nothing is drawn: the grid reads its source when asked what it shows.
void CellsChanged(Control, CellBlock) {}
void RowsChanged(Control) {}
void RowsAdded(Control) {}

// A grid with no source has zero rows, and its cell queries return empty text and no marks.
int RowCount(Control grid) {
    const ControlState* state = FindGrid(grid);
    return state && state->source ? state->source->RowCount() : 0;
}

std::string CellText(Control grid, int row, int column) {
    const ControlState* state = FindGrid(grid);
    return state && state->source ? std::string(state->source->CellText(row, column))
                                  : std::string();
}

// True for any mark other than None, Unfit included.
bool IsCellMarked(Control grid, int row, int column) {
    const ControlState* state = FindGrid(grid);
    return state && state->source && state->source->Mark(row, column) != CellMark::None;
}

bool IsCellUnfit(Control grid, int row, int column) {
    const ControlState* state = FindGrid(grid);
    return state && state->source && state->source->Mark(row, column) == CellMark::Unfit;
}

CopyMark CellCopyMark(Control grid, int row, int column) {
    const ControlState* state = FindGrid(grid);
    return state && state->source ? state->source->CopyMarkOf(row, column) : CopyMark::None;
}

std::string CellTip(Control grid, int row, int column) {
    const ControlState* state = FindGrid(grid);
    return state && state->source ? state->source->CellTip(row, column) : std::string();
}

// Example: with a 20-pixel header and 17-pixel rows, y from 20 to 36 is row 0, and y = 54 gives
// (54-20)/17 = 2. A point in the header, left of the grid, or past the last column gives {-1, -1}.
// A point below the last row keeps its column but gives row -1.
GridHit HitTest(Control grid, int x, int y) {
    const ControlState* state = FindGrid(grid);
    if (state == nullptr || y < headless::kHeaderHeight || x < 0) {
        return {-1, -1};
    }
    const int row = (y - headless::kHeaderHeight) / headless::kRowHeight;
    int column = -1;
    // Column c covers x from the sum of the widths before it up to, but not including, that sum
    // plus its own width.
    for (int c = 0, left = 0; c < static_cast<int>(state->columns.size()); ++c) {
        left += state->columns[static_cast<std::size_t>(c)].width;
        if (x < left) {
            column = c;
            break;
        }
    }
    if (row >= RowCount(grid) || column < 0) {
        return {-1, column};
    }
    return {row, column};
}

// y is counted as if row 0 were the first row on screen; topRow is not used.
Point RowPosition(Control grid, int row) {
    if (FindGrid(grid) == nullptr) {
        return {0, 0};
    }
    return {0, headless::kHeaderHeight + row * headless::kRowHeight};
}

// Example: with column widths 50 and 80, cell (row 1, column 2) gets left 130 and y 20+17 = 37.
// Its width comes from ColumnWidth, which is 0 for a column out of range.
Rect CellPlace(Control grid, Cell cell) {
    const ControlState* state = FindGrid(grid);
    if (state == nullptr) {
        return {0, 0, 0, 0};
    }
    int left = 0;
    for (int c = 0; c < cell.column && c < static_cast<int>(state->columns.size()); ++c) {
        left += state->columns[static_cast<std::size_t>(c)].width;
    }
    return {left, RowPosition(grid, cell.row).y, ColumnWidth(grid, cell.column),
            headless::kRowHeight};
}

// Records the current cell and block exactly as given, then scrolls by the least amount that shows
// the current row.
void SelectCells(Control grid, Cell current, CellBlock block) {
    ControlState* state = FindGrid(grid);
    if (state == nullptr) {
        return;
    }
    headless::ShownCells& cells = state->cells;
    cells.current = current;
    cells.block = block;
    // Scrolled just far enough to show the current row in full.
    const int page = RowsPerPage(grid);
    // Example: with a 10-row page and topRow 0, current row 12 sets topRow to 3, so rows 3 to 12
    // show. Current row 2 with topRow 3 sets topRow to 2.
    if (current.row < cells.topRow) {
        cells.topRow = current.row;
    } else if (current.row >= cells.topRow + page) {
        cells.topRow = current.row - page + 1;
    }
}

void KeepSelectionShown(Control grid, bool kept) {
    if (ControlState* state = FindGrid(grid)) {
        state->selectionKept = kept;
    }
}

// Example: a grid 200 pixels high shows (200-4-20)/17 = 10 rows. A grid too small for even one row
// still reports 1.
int RowsPerPage(Control grid) {
    const ControlState* state = FindGrid(grid);
    if (state == nullptr) {
        return 1;
    }
    // The grid's border takes two pixels on each side.
    return std::max(1, (state->place.height - 4 - headless::kHeaderHeight) / headless::kRowHeight);
}

void SuspendDrawing(Control grid) {
    if (ControlState* state = FindGrid(grid)) {
        state->drawingSuspended = true;
    }
}

void ResumeDrawing(Control grid) {
    if (ControlState* state = FindGrid(grid)) {
        state->drawingSuspended = false;
    }
}

// Replaces any work the window had before. The loop below turns DoIdleWork for every window that
// has work, not only this one, until none is left.
void RunWhenIdle(int window, bool (*work)()) {
    WindowState* state = FindWindow(window);
    if (state == nullptr) {
        return;
    }
    state->idleWork = work;
    // The program waits for the user between any two of the script's steps:
    // the work is done before the next, unless a test holds it.
    while (!Sys().idleWorkHeld && headless::DoIdleWork()) {
    }
}

// Records the dialog with path's value on entry. A queued answer is used up even when its file
// does not exist. On false, path is left unchanged. On success, the folder before the last
// backslash becomes the current folder; a backslash at position 0 makes it the root.
bool RunOpenDialog(int window, const std::string& filter, const std::string& initialFolder,
                   std::string& path) {
    Sys().openDialogs.push_back({window, filter, initialFolder, path});
    std::optional<std::string> answer;
    if (!Sys().openDialogAnswers.empty()) {
        answer = std::move(Sys().openDialogAnswers.front());
        Sys().openDialogAnswers.pop_front();
    }
    // The dialog takes only a file that exists; the user then cancels.
    if (!answer || !platform::PathExists(*answer)) {
        return false;
    }
    path = *answer;
    const std::size_t separator = FindLastCharacter(path, '\\');
    platform::SetCurrentFolder(separator == 0 ? "\\" : path.substr(0, separator));
    return true;
}

// Recorded only: the box is dismissed at once and nothing is returned.
void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) {
    Sys().messages.push_back({kind, caption, text});
}

// Recorded with the Information kind. Without a queued answer, the result is No.
Answer AskYesNoCancel(const std::string& caption, const std::string& text) {
    System& sys = Sys();
    sys.questions.push_back({MessageKind::Information, caption, text});
    if (sys.answers.empty()) {
        return Answer::No;
    }
    const Answer answer = sys.answers.front();
    sys.answers.pop_front();
    return answer;
}

// The maker is stored, not called, and replaces any earlier offer. While refused, nothing is
// stored, and the previous contents and offer stay.
bool OfferClipboardText(std::function<std::string()> makeUtf8) {
    if (Sys().clipboardRefused) {
        return false;
    }
    Sys().offered = std::move(makeUtf8);
    return true;
}

// The text offered, made now that it is asked for.
const std::string& ClipboardText() {
    // The maker is dropped once called, so later reads return the same string without making it
    // again.
    if (Sys().offered) {
        Sys().clipboard = Sys().offered();
        Sys().offered = nullptr;
    }
    return Sys().clipboard;
}

// While refused, utf8 is left untouched.
bool ReadClipboardText(std::string& utf8) {
    if (Sys().clipboardRefused) {
        return false;
    }
    utf8 = ClipboardText();
    return true;
}

// The menu is recorded even when dismissed. A queued choice is used up even if it is out of range
// or points at a disabled item; both give -1. Example: with three items, a choice of 3 returns -1.
int ShowMenu(Control control, int x, int y, std::span<const MenuItem> items) {
    System& sys = Sys();
    sys.menus.push_back({control, x, y, {items.begin(), items.end()}});
    if (sys.menuChoices.empty()) {
        return -1;
    }
    const int chosen = sys.menuChoices.front();
    sys.menuChoices.pop_front();
    const bool usable = chosen >= 0 && chosen < static_cast<int>(items.size()) &&
                        items[static_cast<std::size_t>(chosen)].enabled;
    return usable ? chosen : -1;
}

// Only has effect for the CloseAsked in progress, because Close clears the flag before raising it.
void KeepOpen(int window) {
    if (WindowState* state = FindWindow(window)) {
        state->keepOpen = true;
    }
}

// Each call adds a pair and duplicates are kept; PressKey stops at the first exact match.
void AddWindowShortcut(int window, int key, unsigned modifiers) {
    if (WindowState* state = FindWindow(window)) {
        state->shortcuts.emplace_back(key, modifiers);
    }
}

namespace headless {

const std::vector<ShownMessage>& Messages() {
    return Sys().messages;
}

bool IsOpen(int window) {
    return FindWindow(window) != nullptr;
}

bool IsSelectionKeptShown(Control grid) {
    const ControlState* state = FindGrid(grid);
    return state != nullptr && state->selectionKept;
}

bool IsDrawingSuspended(Control grid) {
    const ControlState* state = FindGrid(grid);
    return state != nullptr && state->drawingSuspended;
}

bool IsAllTextSelected(Control edit) {
    const ControlState* state = FindControl(edit);
    return state != nullptr && state->allSelected;
}

std::optional<Control> FocusedControl() {
    return Sys().focus;
}

const std::vector<ShownOpenDialog>& OpenDialogs() {
    return Sys().openDialogs;
}

void AnswerOpenDialog(std::optional<std::string> path) {
    Sys().openDialogAnswers.push_back(std::move(path));
}

void WhenDialogOpens(std::function<void()> script) {
    Sys().dialogScripts.push_back(std::move(script));
}

// Focus moves first, so an edit box that loses focus raises LostFocus before Clicked reaches the
// button.
void Click(Control button) {
    if (!Usable(button)) {
        return;
    }
    MoveFocus(button);
    Raise(button.window, {EventKind::Clicked, button.role});
}

// The selection is stored before ItemSelected, so the handler reads the new index. An index out of
// range does nothing at all, not even a focus change.
void Pick(Control list, int index) {
    if (!Usable(list) || index < 0 || index >= ItemCount(list)) {
        return;
    }
    MoveFocus(list);
    FindControl(list)->selection = index;
    Raise(list.window, {EventKind::ItemSelected, list.role});
}

void Focus(Control control) {
    if (Usable(control)) {
        MoveFocus(control);
    }
}

// On a focused grid, only the first character, measured by CharLength, goes out as TextTyped. If
// the handler moved focus to an edit box, the rest is typed there; otherwise it is dropped. Typing
// empty text into an edit box still raises TextEdited.
void Type(const std::string& text) {
    if (Sys().focus && FindGrid(*Sys().focus) != nullptr && !text.empty()) {
        const Control grid = *Sys().focus;
        const std::size_t first = CharLength(text, 0);
        Raise(grid.window, {EventKind::TextTyped, grid.role, 0, 0, 0, 0, text.substr(0, first)});
        if (Sys().focus && IsEditBox(*Sys().focus)) {
            Type(text.substr(first));
        }
        return;
    }
    if (!Sys().focus || !IsEditBox(*Sys().focus)) {
        return;
    }
    ControlState* state = FindControl(*Sys().focus);
    // The old text is cleared before any character is checked, so a fully selected box ends up
    // empty even if every typed character is refused.
    if (state->allSelected) {
        state->text.clear();
        state->allSelected = false;
    }
    // Steps by whole characters, so a four-byte character is judged by the rule and appended as
    // one unit.
    for (std::size_t i = 0; i < text.size(); i += WholeCharacterLength(text, i)) {
        const char c = text[i];
        const std::string_view character =
            std::string_view(text).substr(i, WholeCharacterLength(text, i));
        // Field-text boxes refuse semicolons and line breaks. Each refused character is skipped
        // while the characters after it are still taken.
        if (((state->layout.style & kFieldText) && (c == ';' || c == '\r' || c == '\n')) ||
            (state->characterRule != nullptr && !state->characterRule(character))) {
            continue;  // refused, as the real edit box refuses it
        }
        state->text.append(character);
    }
    // Raised once for the whole string, even when nothing was appended.
    Raise(Sys().focus->window, {EventKind::TextEdited, Sys().focus->role});
}

// Keys released anywhere but an edit box raise nothing.
void ReleaseKey(int code, unsigned modifiers) {
    if (Sys().focus && IsEditBox(*Sys().focus)) {
        Raise(Sys().focus->window,
              {EventKind::KeyReleased, Sys().focus->role, code, 0, 0, modifiers});
    }
}

// A window disabled behind a dialog ignores the close command. keepOpen is cleared first so that
// an earlier KeepOpen does not carry over, and the window is looked up again because the handler
// may have destroyed it.
void Close(int window) {
    WindowState* state = FindWindow(window);
    if (state == nullptr || !state->enabled) {
        return;
    }
    state->keepOpen = false;
    Raise(window, {EventKind::CloseAsked, kWindowRole});
    state = FindWindow(window);
    if (state != nullptr && !state->keepOpen) {
        DestroyWindow(window);
    }
}

const std::vector<ShownMessage>& Questions() {
    return Sys().questions;
}

void AnswerNextQuestion(Answer answer) {
    Sys().answers.push_back(answer);
}

// The point goes in the event as given; the handler has to hit-test it.
void DoubleClick(Control grid, int x, int y) {
    if (!Usable(grid) || FindGrid(grid) == nullptr) {
        return;
    }
    MoveFocus(grid);
    Raise(grid.window, {EventKind::DoubleClicked, grid.role, 0, x, y});
}

ShownCells SelectedCells(Control grid) {
    const ControlState* state = FindGrid(grid);
    return state ? state->cells : ShownCells{};
}

std::string ColumnTip(Control grid, int column) {
    const ControlState* state = FindGrid(grid);
    return state != nullptr && column >= 0 && column < static_cast<int>(state->columns.size())
               ? state->columns[static_cast<std::size_t>(column)].tip
               : std::string();
}

// A pending offer is dropped unmade, so its maker never runs.
void PutOnClipboard(const std::string& utf8) {
    Sys().offered = nullptr;
    Sys().clipboard = utf8;
}

// Makes any pending offer, whether or not the clipboard is refused.
std::string ClipboardContents() {
    return ClipboardText();
}

void RefuseClipboard(bool refused) {
    Sys().clipboardRefused = refused;
}

const std::vector<ShownMenu>& Menus() {
    return Sys().menus;
}

void ChooseInNextMenu(int index) {
    Sys().menuChoices.push_back(index);
}

// The focused control's window gets first look: an exact key-and-modifier match raises KeyPressed
// on the window and nothing else, not even a release. Otherwise KeyPressed reaches grids, buttons,
// Tab in an edit box with kOwnTabKey, or F3 in any edit box. Other keys in an edit box get only
// the release.
void PressKey(int code, unsigned modifiers) {
    if (!Sys().focus) {
        return;
    }
    const Control down = *Sys().focus;
    if (const WindowState* window = FindWindow(down.window)) {
        for (const auto& [key, held] : window->shortcuts) {
            if (key == code && held == modifiers) {
                Raise(down.window, {EventKind::KeyPressed, kWindowRole, code, 0, 0, modifiers});
                return;
            }
        }
    }
    const ControlState* state = FindControl(down);
    const bool grid = FindGrid(down) != nullptr;
    const bool button = state != nullptr && state->layout.kind == ControlKind::PushButton;
    const bool ownTab = state != nullptr && IsEditBox(down) && (state->layout.style & kOwnTabKey) &&
                        code == key::kTab;
    if (grid || button || ownTab || (IsEditBox(down) && code == key::kF3)) {
        Raise(down.window, {EventKind::KeyPressed, down.role, code, 0, 0, modifiers});
    }
    // The release goes to whatever is focused after KeyPressed was handled. Example: if a grid's
    // handler moves focus to an edit box on Tab, the edit box gets the release.
    if (Sys().focus && (IsEditBox(*Sys().focus) || FindGrid(*Sys().focus) != nullptr)) {
        const Control up = *Sys().focus;
        Raise(up.window, {EventKind::KeyReleased, up.role, code, 0, 0, modifiers});
    }
}

// Modifiers go along in the event; focus moves to the grid before it.
void Press(Control grid, int x, int y, unsigned modifiers) {
    if (!Usable(grid) || FindGrid(grid) == nullptr) {
        return;
    }
    MoveFocus(grid);
    Raise(grid.window, {EventKind::Pressed, grid.role, 0, x, y, modifiers});
}

// Unlike Press, it leaves focus where it is.
void Drag(Control grid, int x, int y) {
    if (Usable(grid) && FindGrid(grid) != nullptr) {
        Raise(grid.window, {EventKind::Dragged, grid.role, 0, x, y});
    }
}

void ClickTitle(Control grid, int column) {
    if (!Usable(grid) || FindGrid(grid) == nullptr || column < 0 || column >= ColumnCount(grid)) {
        return;
    }
    // A title takes no keyboard focus: the keys stay where they were.
    Raise(grid.window, {EventKind::TitleClicked, grid.role, 0, column, 0});
}

// Focus moves to the grid first, so a menu shown by the handler belongs to the focused grid.
void RightClick(Control grid, int x, int y) {
    if (!Usable(grid) || FindGrid(grid) == nullptr) {
        return;
    }
    MoveFocus(grid);
    Raise(grid.window, {EventKind::MenuAsked, grid.role, 0, x, y});
}

// Restore recentres at the layout's own size, not at any place SetPlace gave the window before.
void Maximise(int window) {
    if (WindowState* state = FindWindow(window)) {
        state->place = {0, 0, kScreenWidth, kScreenHeight};
        Raise(window, {EventKind::SizeChanged, kWindowRole});
    }
}

void Restore(int window) {
    if (WindowState* state = FindWindow(window)) {
        state->place = CentredPlace(state->layout);
        Raise(window, {EventKind::SizeChanged, kWindowRole});
    }
}

void HoldIdleWork(bool held) {
    Sys().idleWorkHeld = held;
}

// Visits windows in ascending number and runs one turn for only the first one with work. It
// returns true even when that turn finished the work. Example: with work on windows 1 and 2, the
// first call runs window 1's, and window 2 waits until window 1's work is done.
bool DoIdleWork() {
    for (auto& [number, window] : Sys().windows) {
        if (window.idleWork != nullptr) {
            if (!window.idleWork()) {
                // The work may have closed windows: look the window up again.
                if (WindowState* still = FindWindow(number)) {
                    still->idleWork = nullptr;
                }
            }
            return true;
        }
    }
    return false;
}

// Every queue, record and window goes with the old System; destructions still pending from
// DestroyWindow are dropped as well.
void Reset() {
    Sys() = System{};
    ForgetPendingDestructions();
}

}  // namespace headless
}  // namespace tk
