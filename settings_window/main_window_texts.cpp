/*
 * Fills the main window with texts from the language file. ChooseStartLanguage sets the language
 * section from the system language code, and FillSettingNames reads the display names from that
 * section. FillSettingLists adds those names to SettingList, then each catalogue key's
 * settings-file key from the "INI" section to INI. Both lists are filled from kSettingCatalogue in
 * its order, so one index names the same setting in both lists.
 */
#include "settings_window/main_window_texts.h"

#include <string>

#include "ini/profile_access.h"
#include "localisation/language_choice.h"
#include "localisation/language_file.h"
#include "settings/setting_catalogue.h"
#include "settings_window/settings_window_layout.h"
#include "state/app_state.h"
#include "toolkit/toolkit.h"

namespace {

struct Caption {
    // The SettingsRole of the control whose caption is set.
    int role;
    const char* key;
    // The fallback passed to ReadLanguageText with the key.
    const char* defaultText;
};

// In the order they are set.
constexpr Caption kMainCaptions[] = {
    {SettingsRole::SettingsGroup, "1", ""},
    {SettingsRole::SaveButton, "5", ""},
    {SettingsRole::TablesGroup, "6", ""},
    {SettingsRole::RatingButton, "7", ""},
    {SettingsRole::ResearchButton, "12", ""},
    {SettingsRole::TrainingButton, "16", ""},
    {SettingsRole::CustomButton, "18", ""},
    {SettingsRole::PublishButton, "19", ""},
    {SettingsRole::LanguageLabel, "language", "language"},
    {SettingsRole::CompareButton, "70", "Compare backup"},
};

}  // namespace

void ChooseStartLanguage() {
    const Language* language = LanguageOfSystemCode(SystemLanguageCode());
    State().languageSection = language->section;
    tk::SetSelection(SettingsControl(SettingsRole::change), language->item);
}

void ApplyMainCaptions() {
    // The version string is pasted after the title, ten spaces apart, in the same language text.
    tk::SetText(SettingsControl(SettingsRole::SettingsEditorWindow),
                ReadLanguageText("title", "Brask Tools") + "          Version:" BRASK_VERSION);
    for (const Caption& caption : kMainCaptions) {
        tk::SetText(SettingsControl(caption.role),
                    ReadLanguageText(caption.key, caption.defaultText));
    }
}

void FillSettingNames() {
    const std::string languageFile = LanguageFilePath();
    const tk::Control list = SettingsControl(SettingsRole::SettingList);
    for (const char* key : kSettingCatalogue) {
        // Passing the key as the default makes a setting with no name in this section show under
        // its key.
        tk::AddItem(list, ReadProfileValue(languageFile, State().languageSection, key, key));
    }
}

void FillSettingLists() {
    FillSettingNames();
    const std::string languageFile = LanguageFilePath();
    const tk::Control keys = SettingsControl(SettingsRole::INI);
    for (const char* key : kSettingCatalogue) {
        // The key is also the default here, so a catalogue entry the INI section lacks keeps its
        // own name.
        tk::AddItem(keys, ReadProfileValue(languageFile, "INI", key, key));
    }
}
