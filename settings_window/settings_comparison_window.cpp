/*
 * Shows a dialog that compares the working settings with a daily backup of the settings file and
 * puts chosen backup values back. CompareSettingsWithBackup first stores any value still being
 * typed, lists the backup days that hold a copy and opens the dialog. On creation the first day is
 * chosen and ShowSettingsOfDay reads its copy; ShowDifferences then fills SettingGrid, which draws
 * its rows through kDifferenceRows from the shared SettingsComparison state. Restoring stores the
 * backup values as working values and compares again, so restored rows drop out of the grid.
 */
#include "settings_window/settings_comparison_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "backup/backup_days.h"
#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "settings/settings_comparison.h"
#include "settings/settings_conversion.h"
#include "settings_window/settings_editor.h"
#include "settings_window/settings_window_layout.h"
#include "state/app_state.h"

namespace {

using namespace ComparisonRole;
using enum tk::ControlKind;

// clang-format off
constexpr tk::ControlLayout kControls[] = {
    // role, name, kind, parent, left, top, width, height, shown, enabled, tab stop, text
    {DayLabel, "DayLabel", Label, tk::kWindowRole, 12, 14, 110, 20, true, true, false, ""},
    {DayList, "DayList", DropDownList, tk::kWindowRole, 126, 10, 200, 20, true, true, true, ""},
    {CountLabel, "CountLabel", Label, tk::kWindowRole, 12, 44, 520, 20, true, true, false, ""},
    {SettingGrid, "SettingGrid", Grid, tk::kWindowRole, 12, 70, 520, 240, true, true, true, ""},
    {RestoreButton, "RestoreButton", PushButton, tk::kWindowRole, 12, 322, 130, 30, true, true,
     true, ""},
    {RestoreAllButton, "RestoreAllButton", PushButton, tk::kWindowRole, 152, 322, 130, 30, true,
     true, true, ""},
    {CloseButton, "CloseButton", PushButton, tk::kWindowRole, 402, 322, 130, 30, true, true, true,
     ""},
};
// clang-format on

struct SettingsComparison {
    // The days whose backup holds a settings copy, in the order of DayList's items, so a DayList
    // index is an index here.
    std::vector<BackupDay> days;
    std::string dayText;
    // False when the chosen copy could not be read; ReadSettingsCopy has then cleared
    // copyProfileText.
    bool copyRead = false;
    std::string copyProfileText;  // the chosen day's settings, as the working profile holds them
    std::vector<SettingDifference> differences;
    // Kept by SelectRow between 0 and the last row, and 0 when there are no rows.
    int selected = 0;  // the selected row of SettingGrid
};

// One state for the one dialog, read by the event handler and by the grid source. It is reset when
// the dialog opens and again after it closes.
SettingsComparison& Comparison() {
    static SettingsComparison comparison;
    return comparison;
}

tk::Control Role(int role) {
    return ComparisonControl(role);
}

tk::Control MainRole(int role) {
    return SettingsControl(role);
}

// The rows of SettingGrid: a setting's name in the current language, its
// value in the backup and its working value.
class DifferenceRows final : public tk::GridSource {
public:
    int RowCount() const override { return static_cast<int>(Comparison().differences.size()); }
    // The returned view must outlive the call, so a name, which is built on request, is kept in
    // name_; the value columns are views into the stored differences.
    std::string_view CellText(int row, int column) const override {
        const auto& differences = Comparison().differences;
        // A row outside the list gives an empty cell, not an out-of-range read.
        if (row < 0 || row >= RowCount()) {
            return {};
        }
        const SettingDifference& difference = differences[static_cast<std::size_t>(row)];
        switch (column) {
            case 0:
                // difference.index is the setting's place in the INI list, and SettingList holds
                // the names in the same order.
                name_ = tk::ItemText(MainRole(SettingsRole::SettingList),
                                     static_cast<int>(difference.index));
                return name_;
            case 1:
                return difference.copyValue;
            case 2:
                return difference.workingValue;
            default:
                return {};
        }
    }
    tk::CellMark Mark(int, int) const override { return tk::CellMark::None; }
    tk::CopyMark CopyMarkOf(int row, int column) const override {
        // Only the backup column of an existing row is marked, since every listed row differs.
        return column == 1 && row < RowCount() ? tk::CopyMark::Differs : tk::CopyMark::None;
    }

private:
    mutable std::string name_;
};

const DifferenceRows kDifferenceRows;

// The settings-file keys of the setting lists, in their order.
std::vector<std::string> SettingKeys() {
    // The keys are read from INI in item order, so each difference's index is also its place in
    // SettingList.
    const tk::Control keys = MainRole(SettingsRole::INI);
    std::vector<std::string> result;
    for (int i = 0, count = tk::ItemCount(keys); i < count; ++i) {
        result.push_back(tk::ItemText(keys, i));
    }
    return result;
}

void SelectRow(int row) {
    const int count = static_cast<int>(Comparison().differences.size());
    // Example: with 3 rows, row 5 becomes 2 and row -1 becomes 0; with no rows, selected becomes 0
    // and nothing is selected.
    Comparison().selected = std::clamp(row, 0, std::max(count - 1, 0));
    if (count > 0) {
        const tk::Cell cell{Comparison().selected, 0};
        // The selection covers the row's three columns, from column 0 to column 2.
        tk::SelectCells(Role(SettingGrid), cell, {cell, {cell.row, 2}});
    }
}

// Lists the settings that differ from the chosen day's, keeping the selected
// row's place.
void ShowDifferences() {
    SettingsComparison& comparison = Comparison();
    // The comparison is made afresh each time, so values stored since the last one are counted.
    comparison.differences = CompareSettings(comparison.copyProfileText, SettingKeys());
    const int count = static_cast<int>(comparison.differences.size());
    // The grid is told of the new row count before a row is selected in it.
    tk::RowsChanged(Role(SettingGrid));
    // The old row number is kept and clamped: after the last of 4 rows is restored, 3 remain and
    // row 3 becomes row 2.
    SelectRow(comparison.selected);
    std::string text;
    // An unread copy has no values, so its message is shown instead of a count.
    if (!comparison.copyRead) {
        text = ReadLanguageText(messages::kSettingsBackupNotRead.key,
                                messages::kSettingsBackupNotRead.fallback);
    } else if (count == 0) {
        text = FillMarks(ReadLanguageText("86", "No setting differs from the backup of {day}."),
                         {{"{day}", comparison.dayText}});
    } else {
        text =
            FillMarks(ReadLanguageText("79", "{count} settings differ from the backup of {day}."),
                      {{"{count}", std::to_string(count)}, {"{day}", comparison.dayText}});
    }
    tk::SetText(Role(CountLabel), text);
    // With nothing listed, both restore buttons are disabled.
    tk::SetEnabled(Role(RestoreButton), count > 0);
    tk::SetEnabled(Role(RestoreAllButton), count > 0);
}

// What the main window shows of a setting whose working value changed.
void ShowRestoredValues(const std::vector<SettingDifference>& settings) {
    // ValueEdit is enabled while a setting is being edited. Its text is replaced only when the
    // setting selected in INI is among the restored ones, matched by index.
    if (tk::IsEnabled(MainRole(SettingsRole::ValueEdit))) {
        const int selected = tk::Selection(MainRole(SettingsRole::INI));
        for (const SettingDifference& difference : settings) {
            if (static_cast<int>(difference.index) == selected) {
                tk::SetText(MainRole(SettingsRole::ValueEdit), difference.copyValue);
            }
        }
    }
    EnableSave();
}

void Restore(const std::vector<SettingDifference>& settings) {
    for (const SettingDifference& difference : settings) {
        // StoreSettingValue writes each value into the working profile and remembers it for Save.
        StoreSettingValue(difference.key, difference.copyValue);
    }
    ShowRestoredValues(settings);
    // Runs last, because it replaces the list of differences.
    ShowDifferences();
}

void ApplyTexts() {
    tk::SetText(Role(SettingsComparisonWindow),
                ReadLanguageText("71", "Settings compared with a backup"));
    tk::SetText(Role(DayLabel), ReadLanguageText("72", "Backup of:"));
    tk::SetText(Role(RestoreButton), ReadLanguageText("76", "Restore"));
    tk::SetText(Role(RestoreAllButton), ReadLanguageText("77", "Restore all"));
    tk::SetText(Role(CloseButton), ReadLanguageText("78", "Close"));
    const tk::Control grid = Role(SettingGrid);
    // The columns are added in the order CellText numbers them, 0 to 2.
    tk::AppendColumn(grid, ReadLanguageText("73", "Setting"), 220, "");
    tk::AppendColumn(grid, ReadLanguageText("74", "In the backup"), 140, "");
    tk::AppendColumn(grid, ReadLanguageText("75", "Now"), 140, "");
    // One item per day, in days' order, so DayList's selection indexes days.
    for (const BackupDay& day : Comparison().days) {
        tk::AddItem(Role(DayList), DayStamp(day.date));
    }
}

void GridKeyPressed(int key) {
    // The page step is the number of rows the grid shows at once.
    const int page = tk::RowsPerPage(Role(SettingGrid));
    // -1 when the list is empty; SelectRow turns it into 0.
    const int last = static_cast<int>(Comparison().differences.size()) - 1;
    switch (key) {
        case tk::key::kUp:
            SelectRow(Comparison().selected - 1);
            break;
        case tk::key::kDown:
            SelectRow(Comparison().selected + 1);
            break;
        case tk::key::kPageUp:
            SelectRow(Comparison().selected - page);
            break;
        case tk::key::kPageDown:
            SelectRow(Comparison().selected + page);
            break;
        case tk::key::kHome:
            SelectRow(0);
            break;
        case tk::key::kEnd:
            SelectRow(last);
            break;
        case tk::key::kEnter:
            // Enter restores the selected setting, as the Restore button does.
            RestoreSetting();
            break;
        case tk::key::kEscape:
            tk::DestroyWindow(kSettingsComparisonWindow);
            break;
        default:
            break;
    }
}

void HandleComparisonEvent(const tk::Event& event) {
    using enum tk::EventKind;
    switch (event.role) {
        case SettingsComparisonWindow:
            if (event.kind == Created) {
                ApplyTexts();
                // The grid gets its rows only after ApplyTexts has added its columns.
                tk::SetGridSource(Role(SettingGrid), &kDifferenceRows);
                // The setting the buttons act on stays marked while they have the focus.
                tk::KeepSelectionShown(Role(SettingGrid), true);
                // The first day is selected here and its settings are shown by the direct call
                // that follows.
                tk::SetSelection(Role(DayList), 0);
                ShowSettingsOfDay();
                tk::GiveFocus(Role(SettingGrid));
            }
            break;
        case DayList:
            if (event.kind == ItemSelected) {
                ShowSettingsOfDay();
            }
            break;
        case SettingGrid:
            if (event.kind == Pressed) {
                const tk::GridHit hit = tk::HitTest(Role(SettingGrid), event.x, event.y);
                // A press outside the rows keeps the current selection.
                if (hit.row >= 0) {
                    SelectRow(hit.row);
                }
            } else if (event.kind == DoubleClicked) {
                if (tk::HitTest(Role(SettingGrid), event.x, event.y).row >= 0) {
                    RestoreSetting();
                }
            } else if (event.kind == KeyPressed) {
                GridKeyPressed(event.key);
            }
            break;
        case RestoreButton:
        case RestoreAllButton:
        case CloseButton:
            if (event.kind == Clicked) {
                if (event.role == RestoreButton) {
                    RestoreSetting();
                } else if (event.role == RestoreAllButton) {
                    RestoreAllSettings();
                } else {
                    tk::DestroyWindow(kSettingsComparisonWindow);
                }
            } else if (event.kind == KeyPressed && event.key == tk::key::kEscape) {
                tk::DestroyWindow(kSettingsComparisonWindow);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void CompareSettingsWithBackup() {
    // A value still being typed counts as a working value.
    if (tk::IsEnabled(MainRole(SettingsRole::ValueEdit))) {
        // Stored first, so a value being typed counts as a working value in the comparison.
        StoreValue();
    }
    // Cleared so nothing from an earlier opening remains.
    Comparison() = {};
    Comparison().days = BackupDaysHolding(DailyCopyName("\\data\\ini.txt"));
    // With no backup day to choose, a message is shown and no dialog opens.
    if (Comparison().days.empty()) {
        ShowLanguageMessage(messages::kNoSettingsBackupDay);
        return;
    }
    const tk::WindowLayout layout{
        kSettingsComparisonWindow, "SettingsComparisonWindow", "", 560, 400, 0, kControls,
        HandleComparisonEvent};
    tk::OpenWindow(layout, tk::WindowMode::Dialog);
    // Once the dialog has closed, the grid source and the state are cleared.
    tk::SetGridSource(Role(SettingGrid), nullptr);
    Comparison() = {};
}

void ShowSettingsOfDay() {
    SettingsComparison& comparison = Comparison();
    const int chosen = tk::Selection(Role(DayList));
    // No selection (-1) or an index past the days leaves the shown comparison as it was.
    if (chosen < 0 || chosen >= static_cast<int>(comparison.days.size())) {
        return;
    }
    const BackupDay& day = comparison.days[static_cast<std::size_t>(chosen)];
    comparison.dayText = DayStamp(day.date);
    // A new day starts at its first row.
    comparison.selected = 0;
    // The day's copy is looked up inside that day's backup folder, relative to the program folder.
    const std::string path = InProgramFolder(day.folder + DailyCopyName("\\data\\ini.txt"));
    std::string failure;
    comparison.copyRead = ReadSettingsCopy(path, comparison.copyProfileText, failure);
    if (!comparison.copyRead) {
        ShowLanguageMessage(messages::kSettingsBackupNotRead, failure);
    }
    // Runs even when the read failed, so the grid empties and the count label gives the reason.
    ShowDifferences();
}

void RestoreSetting() {
    const auto& differences = Comparison().differences;
    const auto selected = static_cast<std::size_t>(Comparison().selected);
    // With no rows, selected is 0, which is not below the size, so nothing is restored.
    if (selected < differences.size()) {
        // A one-element copy is passed, since Restore compares again and replaces the list it came
        // from.
        Restore({differences[selected]});
    }
}

void RestoreAllSettings() {
    // A copy of the whole list is passed, for the same reason as in RestoreSetting.
    Restore(std::vector<SettingDifference>(Comparison().differences));
}
