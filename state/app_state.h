// AppState: the one program-wide state record, and the names of the program's
// fixed files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "toolkit/toolkit.h"

// Which table the table window edits.
enum class TableMode { Rating, Research, Training, Custom };

// The cell being edited, as the grid's hit test found it.
struct HitInfo {
    std::int32_t item = 0;     // the row; -1 for none
    std::int32_t subItem = 0;  // the column
};

// One cell's text before and after one edit.
struct CellEdit {
    tk::Cell cell;
    std::string before;
    std::string after;
};

// Rows that one step puts into the grid or takes out of it. While they are
// out of the grid the step holds them, with their fields beyond the columns
// and their cells' texts at the last load or save, by row counted from first.
struct RowChange {
    int first = 0;
    int count = 0;      // 0: the step changes cells, not rows
    bool puts = false;  // doing the step puts the rows in; undoing it takes them out
    tk::GridRows rows;
    std::map<int, std::vector<std::string>> extraFields;
    std::map<std::pair<int, int>, std::string> savedTexts;
};

// One step of the edit history: cells given new texts, or rows put in or
// taken out.
struct EditStep {
    std::vector<CellEdit> cells;
    RowChange rows;
};

// The table window's state: set by the table button that opens it, and reset
// in one assignment when the window goes.
struct TableWindowState {
    TableMode tableMode = TableMode::Custom;
    platform::FileNumber tableFile = 0;
    std::string tablePath;  // of tableFile, to name it in a message
    // The grid holds the table read from tablePath, so that a save writes it
    // there; it needs no open file, since a save writes beside the table.
    bool tableLoaded = false;
    HitInfo hitInfo;
    // The header keys as read, which saving writes back: titles are for
    // display only.
    std::vector<std::string> columnKeys;
    // Fields beyond the last column, by row, written back after the row's cells.
    std::map<int, std::vector<std::string>> extraFields;
    // The header line gave no fields, so the columns were made for the rows.
    bool headerWithoutFields = false;
    // The file held no byte at the last load or save: while the table has no
    // header fields and no rows, a save writes none either.
    bool tableFileEmpty = false;
    // Why a read error ended loading early, the file and the reason: such a
    // file is not written back.
    std::string tableReadFailure;
    // The file began with a UTF-16 byte-order mark: written back as the table
    // format writes it, every character of it would change.
    bool tableInUtf16 = false;
    // The path chosen in the table window's open dialog; the dialog starts with it.
    std::string chosenPath;
    // The text each changed cell, by row and column, had at the last load or
    // save, and whether the title shows that there are changes.
    std::map<std::pair<int, int>, std::string> savedTexts;
    bool titleMarked = false;
    // The grid's current cell, and the opposite corner of the selected block:
    // the cell where Shift started extending it.
    tk::Cell currentCell{0, 0};
    // The cell being edited was reached by the keyboard, which Enter and Tab
    // then give back to the grid; after a double-click the focus goes as the
    // window system sends it.
    bool editByKeyboard = false;
    tk::Cell blockAnchor{0, 0};
    // Edits to undo and to redo, the latest last; a step is one commit, paste,
    // clearing, replacement or change of rows. They hold the changed cells
    // alone, or the rows.
    std::vector<EditStep> undoSteps;
    std::vector<EditStep> redoSteps;
    // Where in the history the rows are as in the file: the number of steps
    // to undo at the last load or save. The rows differ from the file while a
    // step of rows lies between there and now, and for good once a new step
    // cut the way back across a step of rows.
    std::size_t savedStep = 0;
    bool savedRowsOutOfReach = false;
};

struct AppState {
    std::string programFolder;  // the program file's folder, without a final "\"
    std::string languageSection;

    TableWindowState table;
    // The file last chosen in the table window's open dialog, kept when the
    // window goes.
    std::string openedFileName;
    std::string openedFolderName;

    // Whether this instance passed the single-instance guard and so owns the
    // working profile it deletes at the end.
    bool holdsInstance = false;
    // Whether the working profile on disk is still the one start-up built from
    // the settings file, with every stored value in it.
    bool workingProfileIntact = false;
    // The size and checksum of what the program last wrote into the working
    // profile: anything else found there was changed from outside.
    std::uint64_t workingProfileSize = 0;
    std::uint64_t workingProfileChecksum = 0;
    // Every settings value stored during the run, latest value per key, in the
    // order first stored: what Save puts back into a rebuilt working profile.
    std::vector<std::pair<std::string, std::string>> storedValues;
    // Each setting stored with a new value since start-up or the last Save
    // that worked, with the value it had then: what a Save has yet to write.
    std::map<std::string, std::string> unsavedSettings;
};

AppState& State();

// Gives every field its initial value.
void ResetState();

// Gives back the memory the state holds.
void ReleaseState();

// ProgramFolder followed by a relative path that starts with "\".
std::string InProgramFolder(std::string_view relative);

std::string SettingsFilePath();    // data\ini.txt
std::string WorkingProfilePath();  // data\nolt.ini
std::string LanguageFilePath();    // language.ini
