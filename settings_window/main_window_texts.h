// The main window's texts from the language file: the start-up language, the
// title and captions, and the two lists built from the setting catalogue
// position for position.
#pragma once

// Sets the start-up language and selects it in the language box, raising no event.
void ChooseStartLanguage();

// The main window's title and captions from the current language.
void ApplyMainCaptions();

// Display names into SettingList, then settings-file keys into INI.
void FillSettingLists();

// Display names alone, in the current language, into SettingList.
void FillSettingNames();
