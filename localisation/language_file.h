// Texts and messages from the language file, in the current language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

// A message of the language file: its MessageKey, fixed caption, box kind, and
// the text used when the language file lacks the key.
struct LanguageMessage {
    const char* key;
    const char* caption;
    tk::MessageKind kind;
    const char* fallback = "";
};

namespace messages {
using enum tk::MessageKind;
inline constexpr LanguageMessage kSettingsFileMissing{"2", "HELP", Information};
inline constexpr LanguageMessage kBackupMade{"3", "HELP:", Information};
inline constexpr LanguageMessage kSettingsSaved{"4", "HELP", Information};
inline constexpr LanguageMessage kAnotherInstance{"9", "Info:", Information};
inline constexpr LanguageMessage kSettingsNotSaved{
    "25", "HELP", Warning,
    "The settings were not saved: data\\ini.txt could not be written. Your edits are kept "
    "while the program runs; try Save again."};
inline constexpr LanguageMessage kSettingsFileUnreadable{
    "29", "HELP", Warning,
    "data\\ini.txt could not be read in full, so the values shown may be empty. Save reads it "
    "again and writes nothing unless it can be read in full."};
inline constexpr LanguageMessage kWorkingProfileUnwritable{
    "30", "HELP", Warning,
    "data\\nolt.ini could not be written, so the values shown may be empty. Save reads "
    "data\\ini.txt again and writes nothing unless it can be read in full."};
inline constexpr LanguageMessage kTableSaved{"4", "Info:", SystemModalInformation};
inline constexpr LanguageMessage kRatingHint{"11", "Info:", SystemModalInformation};
inline constexpr LanguageMessage kResearchHint{"14", "Info:", SystemModalInformation};
inline constexpr LanguageMessage kTrainingHint{"17", "Info:", SystemModalInformation};
inline constexpr LanguageMessage kCustomHint{"21", "Info:", SystemModalInformation};
inline constexpr LanguageMessage kPublished{"23", "HELP", SystemModalInformation};
inline constexpr LanguageMessage kTableNotSaved{
    "26", "Info:", Warning,
    "The table was not saved and its file was not changed: it could not be read or written in "
    "full. Your edits are still in the window; save again once the problem is solved."};
inline constexpr LanguageMessage kTableCellCut{
    "31", "Info:", Warning,
    "The table was not saved and its file was not changed: the cell in row {row}, column "
    "{column} ends with half of a two-byte character, which would take the \";\" after it. "
    "Mend that cell and save again."};
inline constexpr LanguageMessage kTableCellUnencodable{
    "32", "Info:", Warning,
    "The table was not saved and its file was not changed: the cell in row {row}, column "
    "{column} holds a character that this table's encoding ({encoding}) has no place for. Mend "
    "that cell and save again."};
inline constexpr LanguageMessage kTableChangesQuestion{
    "34", "Info:", Information,
    "The table has changes that are not saved. Save them now? Yes: save, then go on. No: go on "
    "without them. Cancel: keep editing."};
inline constexpr LanguageMessage kUnfitCellsQuestion{
    "92", "Info:", Information,
    "Some cells hold what their column does not take, and the game may misread the table. Save "
    "anyway? Yes: save the table as it is. No or Cancel: go to the first of them."};
inline constexpr LanguageMessage kSettingsChangesQuestion{
    "35", "HELP", Information,
    "Settings were changed and not saved. Save them now? Yes: save, then close. No: close "
    "without them. Cancel: keep editing."};
inline constexpr LanguageMessage kPasteFieldBreak{
    "36", "Info:", Warning,
    "Nothing was pasted: the cell in row {row}, column {column} would hold a \";\" or a line "
    "break, which a table cell cannot hold."};
inline constexpr LanguageMessage kPasteCharacterMissing{
    "37", "Info:", Warning,
    "Nothing was pasted: the cell in row {row}, column {column} would hold a character that "
    "this table's encoding has no place for."};
inline constexpr LanguageMessage kClipboardUnavailable{
    "38", "Info:", Warning,
    "The clipboard could not be used, so nothing was copied or pasted. Try again."};
inline constexpr LanguageMessage kTableNotOpened{
    "33", "Info:", Warning,
    "This table could not be opened for reading and writing, so it is shown empty and cannot be "
    "saved:"};
inline constexpr LanguageMessage kTableNotReopened{
    "58", "Info:", Warning,
    "The table was saved, but it could not be opened again afterwards. The window shows what "
    "was saved, and the next save writes it again:"};
inline constexpr LanguageMessage kPublishIncomplete{
    "28", "HELP", Warning,
    "Publishing is incomplete: these files could not be copied into Brask Plus:"};
inline constexpr LanguageMessage kPublishedOutOfGameReach{
    "59", "Info:", Warning,
    "The table was saved and copied into Brask Plus, but the game cannot open that copy: the "
    "name of its folder or file has characters outside the Chinese (GBK) code page in which the "
    "game reads names. Rename them before you share this file:"};
inline constexpr LanguageMessage kTableNotInEncoding{
    "60", "Info:", Warning,
    "This table cannot be read as {encoding}: some of its bytes form no character of it, or "
    "would not be written back the same. The table stays as it was."};
inline constexpr LanguageMessage kNoBackupDay{
    "84", "Info:", Information,
    "No day's backup in toolsbak holds a copy of this table yet, so there is nothing to compare "
    "it with. The first start of each day backs up the game's tables; a table you choose is "
    "backed up when you open it."};
inline constexpr LanguageMessage kBackupNotRead{
    "85", "Info:", Warning, "The backup could not be read, so the table is not compared with it:"};
inline constexpr LanguageMessage kNoSettingsBackupDay{
    "87", "HELP", Information,
    "No day's backup in toolsbak holds the settings file yet, so there is nothing to compare the "
    "settings with. The first start of each day backs it up."};
inline constexpr LanguageMessage kSettingsBackupNotRead{
    "88", "HELP", Warning,
    "The backup could not be read, so the settings are not compared with it:"};
inline constexpr LanguageMessage kBackupIncomplete{
    "27", "HELP:", Warning,
    "Today's backup is incomplete: these files could not be copied into toolsbak:"};
}  // namespace messages

// The value of key in the current language's section, or defaultValue when the
// file, the section or the key is missing.
std::string ReadLanguageText(std::string_view key, std::string_view defaultValue = {});

// What a warning says of a file that failed: its path as the user of the
// system writes it, and the system's reason.
std::string FailureDetail(const std::string& path);

// A mark in a message's text and what takes its place, such as {"{row}", "3"}.
struct MessageFill {
    std::string_view mark;
    std::string text;
};

// text with every mark replaced by its fill.
std::string FillMarks(std::string text, std::initializer_list<MessageFill> fills);

// Shows the message's text, its marks filled, under its caption, then detail
// on lines of its own when there is any; returns when the user has dismissed it.
void ShowLanguageMessage(const LanguageMessage& message, const std::string& detail = {},
                         std::initializer_list<MessageFill> fills = {});

// Asks the message's text as a question with Yes, No and Cancel, detail on
// lines of its own after it when there is any.
tk::Answer AskLanguageQuestion(const LanguageMessage& message, const std::string& detail = {});
