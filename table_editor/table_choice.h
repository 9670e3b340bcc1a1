// Letting the user choose any table file in the table window's open dialog.
#pragma once

#include <string>

// Shows the open dialog; a chosen file becomes the open table file, its names
// are kept for the publish copy, and the day's backup of it is made.
void ChooseTableFile();
// Makes path, a file of the player's choice, the open table file as a choice
// in the dialog does.
void OpenChosenFile(const std::string& path);

// The name of the chosen table's copy in a day's folder of toolsbak:
// "\\" and its file name, after its own folder's name unless that is data.
std::string ChosenTableCopyName();
