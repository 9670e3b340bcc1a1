// What SettingsEditorWindow does: one operation per event.
#pragma once

#include "toolkit/toolkit.h"

// Opens the main window; onCreated runs once the window exists, before it shows.
void OpenSettingsEditorWindow(void (*onCreated)());

void ShowSelectedSetting();
void EnableSave();
void StoreValue();
void Save();
void ChangeLanguage();
