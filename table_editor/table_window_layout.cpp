/*
 * Lays out the table editor window. It declares its controls with their starting places and builds
 * the window layout from them. ArrangeTableWindow places the grid, the filter bar, the comparison
 * status, the buttons and the find bar again. It works from the window's present size and from the
 * filterBar and comparison.active flags in TableWindow(), so it must run again after either of
 * those changes. Many controls start hidden; ArrangeTableWindow only moves them and never shows or
 * hides any.
 */
#include "table_editor/table_window_layout.h"

#include <algorithm>

#include "table_editor/table_window_state.h"

namespace {

using enum tk::ControlKind;
using namespace TableRole;

// "宋体" in the program's code page.
constexpr const char* kSongFace = "\xCB\xCE\xCC\xE5";

// clang-format off
constexpr tk::ControlLayout kControls[] = {
    // role, name, kind, parent, left, top, width, height, shown, enabled, tab stop, text,
    // style, items, font
    {TableGrid, "TableGrid", Grid, tk::kWindowRole, 8, 8, 736, 400, true, true, true, "",
     tk::kPlain, {}, {kSongFace, 14}},
    {CellEditor, "CellEditor", EditBox, tk::kWindowRole, 8, 8, 97, 22, false, true, true, "",
     tk::kFieldText | tk::kThinBorder | tk::kOwnTabKey, {}, {kSongFace, 16}},
    {TableSaveButton, "TableSaveButton", PushButton, tk::kWindowRole, 16, 420, 80, 32, true, false,
     true, ""},
    {HintButton, "HintButton", PushButton, tk::kWindowRole, 159, 420, 80, 32, true, true, true, ""},
    {OpenButton, "OpenButton", PushButton, tk::kWindowRole, 328, 421, 136, 32, true, true, true,
     ""},
    {FindEdit, "FindEdit", EditBox, tk::kWindowRole, 420, 406, 120, 22, false, true, true, "",
     tk::kFieldText},
    {FindNextButton, "FindNextButton", PushButton, tk::kWindowRole, 544, 405, 100, 24, false, true,
     true, ""},
    {FindPreviousButton, "FindPreviousButton", PushButton, tk::kWindowRole, 648, 405, 100, 24,
     false, true, true, ""},
    {ReplaceEdit, "ReplaceEdit", EditBox, tk::kWindowRole, 420, 432, 120, 22, false, true, true, "",
     tk::kFieldText},
    {ReplaceButton, "ReplaceButton", PushButton, tk::kWindowRole, 544, 431, 100, 24, false, true,
     true, ""},
    {ReplaceAllButton, "ReplaceAllButton", PushButton, tk::kWindowRole, 648, 431, 100, 24, false,
     true, true, ""},
    {FindStatus, "FindStatus", Label, tk::kWindowRole, 28, 440, 380, 18, false, true, false, ""},
    {EncodingButton, "EncodingButton", PushButton, tk::kWindowRole, 166, 421, 60, 32, true, false,
     true, ""},
    {CompareStatus, "CompareStatus", Label, tk::kWindowRole, 8, 390, 736, 18, false, true, false,
     ""},
    {FilterColumn, "FilterColumn", DropDownList, tk::kWindowRole, 8, 8, 140, 20, false, true, true,
     ""},
    {FilterEdit, "FilterEdit", EditBox, tk::kWindowRole, 152, 8, 180, 22, false, true, true, "",
     tk::kFieldText},
    {FilterStatus, "FilterStatus", Label, tk::kWindowRole, 344, 11, 400, 18, false, true, false,
     ""},
};
// clang-format on

tk::Control Role(int role) {
    return TableControl(role);
}

void MoveTo(int role, int left, int top) {
    const tk::Rect place = tk::Place(Role(role));
    // Moves a control and keeps its size.
    tk::SetPlace(Role(role), {left, top, place.width, place.height});
}

}  // namespace

tk::WindowLayout TableWindowLayout(void (*handle)(const tk::Event& event)) {
    const unsigned frame = tk::kMaximiseBox | tk::kAlwaysOnTop;
    // The window starts at 756 by 486. It can be maximised and stays above other windows.
    return {kTableWindow, "TableEditorWindow", "", 756, 486, frame, kControls, handle};
}

void ArrangeTableWindow() {
    const tk::Rect window = tk::Place(Role(TableEditorWindow));
    tk::Rect grid = tk::Place(Role(TableGrid));
    // A window 756 by 486 gives a grid 741 wide and 386 high before the bars take their share.
    grid.width = window.width - 15;
    grid.height = window.height - 100;
    // The filter bar takes the top of the grid's space.
    const int barHeight = TableWindow().view.filterBar ? tk::Place(Role(FilterEdit)).height + 6 : 0;
    // The grid starts at FilterEdit's top, 8, or 28 lower when the bar is shown.
    grid.top = tk::Place(Role(FilterEdit)).top + barHeight;
    grid.height -= barHeight;
    const tk::Rect status = tk::Place(Role(FilterStatus));
    // FilterStatus stretches to the grid's right edge and never goes below width 0. A grid at left
    // 8 and 741 wide, with the status at left 344, gives 405.
    tk::SetPlace(Role(FilterStatus),
                 {status.left, status.top, std::max(0, grid.width - status.left + grid.left),
                  status.height});
    // A comparison's status line takes the grid's last line of space.
    const int statusHeight = tk::Place(Role(CompareStatus)).height;
    const bool comparing = TableWindow().comparison.active;
    // The comparison status sits in the bottom strip of the grid's space. The grid stops 4 pixels
    // above it.
    tk::SetPlace(Role(TableGrid), {grid.left, grid.top, grid.width,
                                   comparing ? grid.height - statusHeight - 4 : grid.height});
    tk::SetPlace(Role(CompareStatus),
                 {grid.left, grid.top + grid.height - statusHeight, grid.width, statusHeight});
    // The buttons' top follows the grid's height, not its bottom edge.
    const int top = grid.height + barHeight + 20;
    MoveTo(OpenButton, grid.left + 20, top);
    MoveTo(TableSaveButton, grid.left + 220, top);
    MoveTo(HintButton, grid.left + 320, top);
    // EncodingButton sits at 158, between OpenButton at 20 and TableSaveButton at 220.
    MoveTo(EncodingButton, grid.left + 158, top);
    // The find bar in the free space right of HintButton, in two rows: find
    // on the buttons' line, replace under it; the status under the buttons.
    const int left = grid.left + 412;
    MoveTo(FindEdit, left, top);
    MoveTo(FindNextButton, left + 124, top - 1);
    MoveTo(FindPreviousButton, left + 228, top - 1);
    MoveTo(ReplaceEdit, left, top + 26);
    MoveTo(ReplaceButton, left + 124, top + 25);
    MoveTo(ReplaceAllButton, left + 228, top + 25);
    // The find status goes under the buttons, at the left, 34 pixels below their top.
    MoveTo(FindStatus, grid.left + 20, top + 34);
}
