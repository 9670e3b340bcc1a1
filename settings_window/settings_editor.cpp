/*
 * Runs the settings window's events, each through one operation. Choosing a name in SettingList
 * selects the same index in the hidden INI list, whose item text is the key whose working-profile
 * value goes into ValueEdit. Leaving ValueEdit stores its text under that key, and Save stores it
 * once more before writing the settings back. The routine given to OpenSettingsEditorWindow is
 * kept in startUp and runs on the Created event, after the GBK rule and the shortcut are set.
 */
#include "settings_window/settings_editor.h"

#include "about/about_box.h"
#include "backup/publish.h"
#include "ini/profile_access.h"
#include "localisation/language_choice.h"
#include "localisation/language_file.h"
#include "settings/setting_catalogue.h"
#include "settings/settings_conversion.h"
#include "settings_window/main_window_texts.h"
#include "settings_window/settings_comparison_window.h"
#include "settings_window/settings_window_layout.h"
#include "state/app_state.h"
#include "table_editor/held_tables.h"
#include "table_editor/table_editor.h"
#include "table_editor/table_search_window.h"
#include "text/byte_text.h"

namespace {

using namespace SettingsRole;

// What the program does once the window exists: its start-up.
void (*startUp)() = nullptr;

tk::Control Role(int role) {
    return SettingsControl(role);
}

// The key of the setting ValueEdit belongs to: the selected item of INI.
std::string SelectedKey() {
    return tk::ItemText(Role(INI), tk::Selection(Role(INI)));
}

// Every role other than the three named buttons gives Custom, CustomButton included; the handler
// calls this only for the four table buttons.
TableMode TableModeOfButton(int role) {
    switch (role) {
        case RatingButton:
            return TableMode::Rating;
        case ResearchButton:
            return TableMode::Research;
        case TrainingButton:
            return TableMode::Training;
        default:
            return TableMode::Custom;
    }
}

// Whether the settings' unsaved values may go: there are none, the player
// saved them with a Save that worked, or chose to close without them. A value
// still being typed counts as stored.
bool MayLeaveSettings() {
    // A value typed but not yet stored by LostFocus would otherwise not be among the unsaved
    // settings.
    if (tk::IsEnabled(Role(ValueEdit))) {
        StoreValue();
    }
    if (State().unsavedSettings.empty()) {
        return true;
    }
    switch (AskLanguageQuestion(messages::kSettingsChangesQuestion)) {
        case tk::Answer::Yes:
            Save();
            // True only if the Save worked and emptied unsavedSettings, so after a failed Save the
            // window stays open.
            return State().unsavedSettings.empty();
        case tk::Answer::No:
            return true;
        case tk::Answer::Cancel:
            break;
    }
    return false;
}

void HandleSettingsEvent(const tk::Event& event) {
    using enum tk::EventKind;
    switch (event.role) {
        case SettingsEditorWindow:
            if (event.kind == Created) {
                // The settings file is GBK, whatever the system.
                tk::SetCharacterRule(Role(ValueEdit), FitsGbk);
                tk::AddWindowShortcut(kSettingsWindow, 'F', tk::kControl | tk::kShift);
                startUp();
            } else if (event.kind == WillBeDestroyed && State().holdsInstance) {
                // Only an instance that passed the single-instance guard owns the working profile,
                // so another instance leaves it on disk.
                DeleteWorkingProfile();
            } else if (event.kind == CloseAsked && (!MayLeaveSettings() || !MayLeaveHeldTables())) {
                tk::KeepOpen(kSettingsWindow);
            } else if (event.kind == KeyPressed) {
                // Each key press reported for the window starts the search over every table; the
                // shortcut added on Created is Ctrl+Shift+F.
                SearchAllTables(kSettingsWindow);
            }
            break;
        case SettingList:
            if (event.kind == ItemSelected) {
                ShowSelectedSetting();
            }
            break;
        case ValueEdit:
            if (event.kind == GotFocus) {
                EnableSave();
            } else if (event.kind == LostFocus) {
                StoreValue();
            }
            break;
        case SaveButton:
            if (event.kind == Clicked) {
                Save();
            }
            break;
        case change:
            if (event.kind == ItemSelected) {
                ChangeLanguage();
            }
            break;
        case RatingButton:
        case ResearchButton:
        case TrainingButton:
        case CustomButton:
            if (event.kind == Clicked) {
                OpenTableEditor(TableModeOfButton(event.role));
            }
            break;
        case PublishButton:
            if (event.kind == Clicked) {
                PublishEdits();
            }
            break;
        case AboutButton:
            if (event.kind == Clicked) {
                ShowAbout();
            }
            break;
        case CompareButton:
            if (event.kind == Clicked) {
                CompareSettingsWithBackup();
            }
            break;
        default:
            break;
    }
}

}  // namespace

void OpenSettingsEditorWindow(void (*onCreated)()) {
    // Set before the window is opened, because its Created event calls startUp.
    startUp = onCreated;
    tk::OpenWindow(SettingsWindowLayout(HandleSettingsEvent));
}

void ShowSelectedSetting() {
    // INI holds the keys in the same order as SettingList's names, so choosing the third name
    // selects the third key, which SelectedKey then reads.
    tk::SetSelection(Role(INI), tk::Selection(Role(SettingList)));
    tk::SetText(Role(ValueEdit), ReadProfileValue(WorkingProfilePath(), "ini", SelectedKey()));
    // ValueEdit stays disabled until a setting is chosen, and MayLeaveSettings goes by this to
    // decide whether there is a value to store.
    tk::SetEnabled(Role(ValueEdit), true);
}

void EnableSave() {
    tk::SetEnabled(Role(SaveButton), true);
}

void StoreValue() {
    // With no setting picked yet (Save enabled by a value put back from a
    // backup), the value box belongs to no key.
    if (const std::string key = SelectedKey(); !key.empty()) {
        StoreSettingValue(key, tk::Text(Role(ValueEdit)));
    }
}

void Save() {
    // A value typed but not yet stored is put in first, so it is among those written.
    StoreValue();
    if (std::string failure; WriteBackSettings(failure)) {
        ShowLanguageMessage(messages::kSettingsSaved);
    } else {
        ShowLanguageMessage(messages::kSettingsNotSaved, failure);
    }
}

void ChangeLanguage() {
    // An item with no language leaves languageSection as it was, but captions and names are still
    // rebuilt.
    if (const Language* language = LanguageAtItem(tk::Selection(Role(change)))) {
        State().languageSection = language->section;
    }
    ApplyMainCaptions();
    tk::SetEnabled(Role(SaveButton), false);
    tk::SetEnabled(Role(change), false);
    const int count = tk::ItemCount(Role(SettingList));
    // Deleting item 0 count times empties the list, since each deletion moves the remaining items
    // up by one.
    for (int i = 0; i < count; ++i) {
        tk::DeleteItem(Role(SettingList), 0);
    }
    tk::SetEnabled(Role(SettingList), false);
    FillSettingNames();
    tk::SetEnabled(Role(SettingList), true);
    tk::SetEnabled(Role(change), true);
}
