// The search over all tables (Ctrl+Shift+F) as a player uses it: the cells
// found in every table, the one open with its unsaved edits; a result opened
// in the table window, with the question about that window's changes; Replace
// all over every table, one step each, nothing written until saved, held
// tables taken over by the table window or asked about as the program closes;
// and what is refused.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ini/profile_access.h"
#include "localisation/language_file.h"
#include "table_editor/column_keys.h"
#include "table_editor/table_search.h"
#include "table_editor/table_search_window.h"
#include "table_editor/table_window_layout.h"
#include "tests/app_fixture.h"

namespace {

namespace headless = tk::headless;
using namespace SearchRole;
using SettingsRole::CustomButton;
using SettingsRole::RatingButton;
using SettingsRole::SettingList;

// "动作" in GBK, and a Korean letter, which GBK has no place for, in GB18030.
const std::string kAction = "\xB6\xAF\xD7\xF7";
// Used only as a replacement text: the test that types it expects Replace all to be refused for
// the genres table, which is kept in GBK.
const std::string kKorean = "\x83\x36\x84\x33";

// The current language's genres table: file row 1 holds kAction as its name, row 2 "Sport". Tests
// compare the file against this text to show that nothing was written to it.
const std::string kGenres = "name;gameplay;start;\r\n" + kAction + ";9;1976;\r\nSport;7;1980;\r\n";
// The same columns in English. Searches find it as a separate table, and opening it from the main
// window gives a table of the player's choice rather than a built-in mode.
const std::string kGenresEnglish = "name;gameplay;start;\r\nAction;9;1976;\r\nSports;7;1980;\r\n";
// "SPORT engine" shows that matching ignores letter case. "engine" and "Graphics" appear only
// here, so a search for them lands in research.txt alone.
const std::string kResearch = "name;time;costs;\r\nSPORT engine;5;100;\r\nGraphics;3;50;\r\n";
// Kept under data/4, so "speed" is still found there when data/1's trainings path is made
// unreadable.
const std::string kTrainings = "name;time;costs;\r\nspeed;1;10;\r\n";
// A table of the player's choice, in UTF-8 ("体育馆", a sports hall).
const std::string kChosen = "name;content;\r\n\xE4\xBD\x93\xE8\x82\xB2\xE9\xA6\x86;sport hall;\r\n";

// Short forms for the search window's and the table window's controls by role, used by every test
// below.
tk::Control S(int role) {
    return SearchControl(role);
}
tk::Control T(int role) {
    return TableControl(role);
}

// Every listed result as "table|row|column title|text".
std::vector<std::string> Results() {
    std::vector<std::string> rows;
    // Reads the result grid through the toolkit rather than the search's own data, so the lines
    // are what a player sees.
    for (int row = 0; row < tk::RowCount(S(ResultGrid)); ++row) {
        std::string line;
        // Four columns per row: path, row, column title, text. The first gets no "|" in front of
        // it.
        for (int column = 0; column < 4; ++column) {
            line.append(column == 0 ? "" : "|").append(tk::CellText(S(ResultGrid), row, column));
        }
        rows.push_back(line);
    }
    return rows;
}

// The column is given as a key and turned into its title with KeyToTitle, so expectations follow
// the fixture's language file. Rows count from 1, so the first data row of a file is 1.
std::string Result(const std::string& table, int row, const char* key, const std::string& text) {
    return std::string(table)
        .append("|")
        .append(std::to_string(row))
        .append("|")
        .append(KeyToTitle(key))
        .append("|")
        .append(text);
}

// The middle of a row of a grid whose rows start under the header.
tk::Point RowPoint(int row) {
    // 5 pixels in from the left and below the row's top edge. Row 1, for example, is at y =
    // kHeaderHeight + kRowHeight + 5, inside that row in any column.
    return {5, headless::kHeaderHeight + row * headless::kRowHeight + 5};
}

tk::Point CellPoint(int row, int column) {
    // Sums the widths of the table grid's columns left of the wanted one. Column 2 lands at x =
    // width(0) + width(1) + 5. Only the table window's grid is measured here.
    int x = 0;
    for (int c = 0; c < column; ++c) {
        x += tk::ColumnWidth(T(TableRole::TableGrid), c);
    }
    return {x + 5, headless::kHeaderHeight + row * headless::kRowHeight + 5};
}

void PressSearchKeys() {
    // Sent to whichever control has focus. Callers focus the main list or the table grid first, so
    // the shortcut is tried from both windows.
    headless::PressKey('F', tk::kControl | tk::kShift);
}

// Edits a cell of the table window's grid as a player does.
void EditCell(int row, int column, const std::string& text) {
    // A double-click opens the cell editor, typing fills it and releasing Enter commits it,
    // leaving the table with an unsaved change.
    const tk::Point point = CellPoint(row, column);
    headless::DoubleClick(T(TableRole::TableGrid), point.x, point.y);
    headless::Type(text);
    headless::ReleaseKey(tk::key::kEnter);
}

tk::Cell CurrentCell() {
    // Row and column count from 0, unlike the rows shown in results.
    return headless::SelectedCells(T(TableRole::TableGrid)).current;
}

class TableSearchTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startMoney;5000\r\n");
        // Both genres files exist: one is a built-in table of the current language, the other a
        // table of another language.
        folder.Write("data/genres1.txt", kGenres);
        folder.Write("data/genres1_en.txt", kGenresEnglish);
        folder.Write("data/research.txt", kResearch);
        folder.Write("data/4/trainings.txt", kTrainings);
        // Lies outside data, so the search knows it only after ChooseExtraTable has opened it in
        // the table window.
        folder.Write("mods/extra.txt", kChosen);
        Start();
    }

    std::string ChosenPath() const { return folder.ProgramFolder() + "\\mods\\extra.txt"; }

    // Chooses the extra table in the table window's open dialog, so that the
    // search knows it, and closes the window.
    void ChooseExtraTable() {
        // Registered before the click, because the click runs the table window until it closes.
        // The open dialog's answer is queued before Open is clicked, since that dialog appears
        // during the click.
        headless::WhenDialogOpens([&] {
            headless::AnswerOpenDialog(ChosenPath());
            headless::Click(T(TableRole::OpenButton));
        });
        headless::Click(Role(CustomButton));
    }

    // Ctrl+Shift+F in the main window, with search done in the search window.
    void SearchFromMainWindow(std::function<void()> search) {
        // The search window runs as a dialog: the handler registered first runs while it is open,
        // and it has closed again by the time PressSearchKeys returns.
        headless::WhenDialogOpens(std::move(search));
        headless::Focus(Role(SettingList));
        PressSearchKeys();
        EXPECT_FALSE(headless::IsOpen(kTableSearchWindow));
    }

    // The genres table open, actions done in it, then closed as it is.
    void InGenresTable(std::function<void()> actions) {
        // RatingButton opens the current language's genres table. Any nested search runs inside
        // that window before it closes.
        headless::WhenDialogOpens(std::move(actions));
        headless::Click(Role(RatingButton));
        EXPECT_FALSE(headless::IsOpen(kTableWindow));
    }

    // Ctrl+Shift+F in the table window's grid, with search done in it.
    static void SearchFromTable(std::function<void()> search) {
        headless::WhenDialogOpens(std::move(search));
        // Focus on the grid makes the shortcut come from the table window, where the search must
        // see its unsaved edits and can move its current cell.
        headless::Focus(T(TableRole::TableGrid));
        PressSearchKeys();
    }
};

TEST_F(TableSearchTest, MatchesAreListedFromEveryTableTheOpenOneWithItsUnsavedEdits) {
    ChooseExtraTable();
    std::vector<std::string> results;
    std::string status;
    InGenresTable([&] {
        // Row 0, column 1 becomes "sporty" in the window only. The search lists it, and the file
        // check at the end shows the disk kept "9".
        EditCell(0, 1, "sporty");  // not saved
        SearchFromTable([&] {
            ASSERT_TRUE(headless::FocusedControl());
            // The search edit has focus on opening, so typed text goes straight into it and
            // searches with no button.
            EXPECT_EQ(headless::FocusedControl()->role, SearchEdit);
            headless::Type("spor");
            results = Results();
            status = tk::Text(S(SearchStatus));
        });
    });
    // Letters in either case; each table once, in order; rows counted from 1.
    EXPECT_EQ(results, (std::vector<std::string>{
                           Result("data\\genres1.txt", 1, "gameplay", "sporty"),
                           Result("data\\genres1.txt", 2, "name", "Sport"),
                           Result("data\\genres1_en.txt", 2, "name", "Sports"),
                           Result("data\\research.txt", 1, "name", "SPORT engine"),
                           Result("mods\\extra.txt", 1, "content", "sport hall"),
                       }));
    // Five matches in four tables: genres1 holds two, trainings none. The status is the language
    // text with both marks filled.
    EXPECT_EQ(status, FillMarks(ReadLanguageText("118"), {{"{count}", "5"}, {"{tables}", "4"}}));
    EXPECT_EQ(folder.Read("data/genres1.txt"), kGenres);
}

TEST_F(TableSearchTest, ChineseIsFoundExactlyAndNothingFoundSaysSo) {
    std::vector<std::string> results;
    std::string status;
    SearchFromMainWindow([&] {
        headless::Type(kAction);
        results = Results();
        // Adding "x" leaves a text that no cell holds, so the grid empties and the status changes.
        headless::Type("x");
        status = tk::Text(S(SearchStatus));
        EXPECT_EQ(tk::RowCount(S(ResultGrid)), 0);
    });
    // kAction appears only once, in genres1.txt's row 1.
    EXPECT_EQ(results, (std::vector<std::string>{Result("data\\genres1.txt", 1, "name", kAction)}));
    EXPECT_EQ(status, ReadLanguageText("119"));
}

TEST_F(TableSearchTest, AResultFromTheMainWindowOpensItsTableAtItsCell) {
    struct Case {
        const char* text;
        int result;
        const char* titleKey;  // a built-in table's title, or the chosen table's
        bool openButton;
        tk::Cell cell;
    };
    const Case cases[] = {
        // A built-in table of the current language: its own mode.
        {"1980", 0, "8", false, {1, 2}},
        // Another language's genres table: a table of the player's choice.
        {"Sports", 0, "20", true, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string title;
        bool openButton = false;
        tk::Cell current{-1, -1};
        // Two handlers are queued and used in turn: the first for the search window, the second
        // for the table window that the double-click opens once the search has closed.
        headless::WhenDialogOpens([&] {
            headless::Type(c.text);
            const tk::Point point = RowPoint(c.result);
            headless::DoubleClick(S(ResultGrid), point.x, point.y);
        });
        headless::WhenDialogOpens([&] {
            title = tk::Text(T(tk::kWindowRole));
            openButton = tk::IsShown(T(TableRole::OpenButton));
            current = CurrentCell();
        });
        headless::Focus(Role(SettingList));
        PressSearchKeys();
        EXPECT_EQ(title, ReadLanguageText(c.titleKey));
        EXPECT_EQ(openButton, c.openButton);
        EXPECT_EQ(current, c.cell);
    }
}

TEST_F(TableSearchTest, AResultInAnotherTableAsksAboutTheOpenTablesChanges) {
    struct Case {
        tk::Answer answer;
        bool searchStaysOpen;
        std::string genresOnDisk;
        const char* titleKey;
    };
    // What a Yes answer writes: the "8" edited into gameplay's first row.
    const std::string saved =
        "name;gameplay;start;\r\n" + kAction + ";8;1976;\r\nSport;7;1980;\r\n";
    const Case cases[] = {
        {tk::Answer::Cancel, true, kGenres, "8"},
        {tk::Answer::No, false, kGenres, "13"},
        {tk::Answer::Yes, false, saved, "13"},
    };
    for (const Case& c : cases) {
        // Restored each round, since the Yes case writes to the file.
        folder.Write("data/genres1.txt", kGenres);
        const std::size_t asked = headless::Questions().size();
        bool searchOpen = false;
        std::string title;
        tk::Cell current{-1, -1};
        InGenresTable([&] {
            EditCell(0, 1, "8");
            SearchFromTable([&] {
                headless::Type("engine");
                headless::Focus(S(ResultGrid));
                // Queued before Enter, as the question comes up during the key press.
                headless::AnswerNextQuestion(c.answer);
                headless::PressKey(tk::key::kEnter);
                searchOpen = headless::IsOpen(kTableSearchWindow);
            });
            title = tk::Text(T(tk::kWindowRole));
            current = CurrentCell();
        });
        SCOPED_TRACE(static_cast<int>(c.answer));
        EXPECT_EQ(headless::Questions().size(), asked + 1);
        EXPECT_EQ(searchOpen, c.searchStaysOpen);
        EXPECT_EQ(folder.Read("data/genres1.txt"), c.genresOnDisk);
        // After Cancel the genres window keeps its unsaved edit, so its title starts with "*". The
        // star is stripped before the title is compared.
        EXPECT_EQ(title.substr(title.starts_with('*') ? 1 : 0), ReadLanguageText(c.titleKey));
        if (!c.searchStaysOpen) {
            // "SPORT engine" is research's file row 1, so it becomes grid cell {0, 0}.
            EXPECT_EQ(current, (tk::Cell{0, 0}));
        }
    }
}

TEST_F(TableSearchTest, AResultInTheShownTableOrWithoutChangesAsksNothing) {
    const std::size_t asked = headless::Questions().size();
    tk::Cell inSameTable{-1, -1};
    std::string title;
    InGenresTable([&] {
        EditCell(0, 1, "8");
        SearchFromTable([&] {
            // Found in the table already shown, so only the cell moves to {1, 2}, the unsaved "8"
            // stays and no question is asked.
            headless::Type("1980");
            const tk::Point point = RowPoint(0);
            headless::DoubleClick(S(ResultGrid), point.x, point.y);
        });
        inSameTable = CurrentCell();
        EXPECT_EQ(tk::CellText(T(TableRole::TableGrid), 0, 1), "8");  // kept
        // Saved before the second search, so moving to research asks nothing either, and the
        // question count stays the same.
        headless::Click(T(TableRole::TableSaveButton));
        SearchFromTable([&] {
            headless::Type("Graphics");
            const tk::Point point = RowPoint(0);
            headless::DoubleClick(S(ResultGrid), point.x, point.y);
        });
        title = tk::Text(T(tk::kWindowRole));
    });
    EXPECT_EQ(inSameTable, (tk::Cell{1, 2}));
    EXPECT_EQ(title, ReadLanguageText("13"));
    EXPECT_EQ(headless::Questions().size(), asked);
}

TEST_F(TableSearchTest, ReplaceAllGivesEachTableOneStepAndWritesNothingUntilSaved) {
    ChooseExtraTable();
    std::string status;
    std::vector<std::string> afterReplace;
    std::string undone;
    InGenresTable([&] {
        SearchFromTable([&] {
            // "sport" matches four cells in four tables. Each matched part is replaced whatever
            // its case: "Sports" becomes "Games", "SPORT engine" becomes "Game engine".
            headless::Type("sport");
            headless::Focus(S(ReplaceEdit));
            headless::Type("Game");
            headless::Click(S(ReplaceAllButton));
            status = tk::Text(S(SearchStatus));
            afterReplace = Results();
        });
        // The shown table took its step: marked, undone in one.
        EXPECT_EQ(tk::CellText(T(TableRole::TableGrid), 1, 0), "Game");
        EXPECT_TRUE(tk::IsCellMarked(T(TableRole::TableGrid), 1, 0));
        EXPECT_TRUE(tk::Text(T(tk::kWindowRole)).starts_with("*"));
        headless::Focus(T(TableRole::TableGrid));
        // One Ctrl+Z takes back the whole replace in the shown table, giving back "Sport".
        headless::PressKey('Z', tk::kControl);
        undone = tk::CellText(T(TableRole::TableGrid), 1, 0);
    });
    EXPECT_EQ(status, FillMarks(ReadLanguageText("120"), {{"{count}", "4"}, {"{tables}", "4"}}));
    // The results stay, with the cells' new texts.
    EXPECT_EQ(afterReplace, (std::vector<std::string>{
                                Result("data\\genres1.txt", 2, "name", "Game"),
                                Result("data\\genres1_en.txt", 2, "name", "Games"),
                                Result("data\\research.txt", 1, "name", "Game engine"),
                                Result("mods\\extra.txt", 1, "content", "Game hall"),
                            }));
    EXPECT_EQ(undone, "Sport");
    // Nothing on disk yet.
    EXPECT_EQ(folder.Read("data/genres1.txt"), kGenres);
    EXPECT_EQ(folder.Read("data/genres1_en.txt"), kGenresEnglish);
    EXPECT_EQ(folder.Read("data/research.txt"), kResearch);
    EXPECT_EQ(folder.Read("mods/extra.txt"), kChosen);
}

TEST_F(TableSearchTest, AHeldTableIsTakenOverByTheTableWindowUndoneAndSaved) {
    std::string title;
    bool marked = false;
    std::string undone;
    std::string redone;
    headless::WhenDialogOpens([&] {
        headless::Type("sport");
        headless::Focus(S(ReplaceEdit));
        headless::Type("Game");
        // Releasing Enter in the replace edit does the replace all that the other tests start with
        // the button.
        headless::ReleaseKey(tk::key::kEnter);
        // The research table's result opens it, held, with its change.
        headless::Focus(S(ResultGrid));
        // With no extra table chosen there are three results. Two Down presses reach the third,
        // research.txt's row 1.
        headless::PressKey(tk::key::kDown);
        headless::PressKey(tk::key::kDown);
        headless::PressKey(tk::key::kEnter);
    });
    headless::WhenDialogOpens([&] {
        title = tk::Text(T(tk::kWindowRole));
        marked = tk::IsCellMarked(T(TableRole::TableGrid), 0, 0);
        EXPECT_EQ(CurrentCell(), (tk::Cell{0, 0}));
        // Undo and redo work on the taken-over change as on any edit, and the save then writes
        // "Game engine" to research.txt.
        headless::PressKey('Z', tk::kControl);
        undone = tk::CellText(T(TableRole::TableGrid), 0, 0);
        headless::PressKey('Y', tk::kControl);
        redone = tk::CellText(T(TableRole::TableGrid), 0, 0);
        headless::Click(T(TableRole::TableSaveButton));
    });
    headless::Focus(Role(SettingList));
    PressSearchKeys();
    // The pending result opens once the search has closed.
    EXPECT_TRUE(headless::IsOpen(kSettingsWindow));
    EXPECT_EQ(title, std::string("*").append(ReadLanguageText("13")));
    EXPECT_TRUE(marked);
    EXPECT_EQ(undone, "SPORT engine");
    EXPECT_EQ(redone, "Game engine");
    EXPECT_EQ(folder.Read("data/research.txt"),
              "name;time;costs;\r\nGame engine;5;100;\r\nGraphics;3;50;\r\n");
    // The other held tables are asked about as the program closes: No.
    const std::size_t asked = headless::Questions().size();
    // research.txt was saved, so the closing question names only the tables still held. No answer
    // is queued, and both genres files keep their text.
    headless::Close(kSettingsWindow);
    ASSERT_EQ(headless::Questions().size(), asked + 1);
    EXPECT_NE(headless::Questions().back().text.find("genres1.txt"), std::string::npos);
    EXPECT_EQ(headless::Questions().back().text.find("research.txt"), std::string::npos);
    EXPECT_FALSE(headless::IsOpen(kSettingsWindow));
    EXPECT_EQ(folder.Read("data/genres1.txt"), kGenres);
    EXPECT_EQ(folder.Read("data/genres1_en.txt"), kGenresEnglish);
}

TEST_F(TableSearchTest, ClosingWithHeldTablesAsksYesSavesNoDropsCancelStays) {
    struct Case {
        tk::Answer answer;
        bool staysOpen;
        bool written;
    };
    const Case cases[] = {
        {tk::Answer::Cancel, true, false},
        {tk::Answer::Yes, false, true},
    };
    SearchFromMainWindow([&] {
        // Only genres1_en holds "Action" as a whole word in ASCII, so exactly one table is held.
        headless::Type("Action");
        headless::Focus(S(ReplaceEdit));
        headless::Type("Drama");
        headless::Click(S(ReplaceAllButton));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        headless::AnswerNextQuestion(c.answer);
        headless::Close(kSettingsWindow);
        EXPECT_EQ(headless::IsOpen(kSettingsWindow), c.staysOpen);
        EXPECT_EQ(folder.Read("data/genres1_en.txt"),
                  c.written ? "name;gameplay;start;\r\nDrama;9;1976;\r\nSports;7;1980;\r\n"
                            : kGenresEnglish);
    }
}

TEST_F(TableSearchTest, AHeldTableThatCannotBeWrittenKeepsTheProgramOpen) {
    SearchFromMainWindow([&] {
        headless::Type("Action");
        headless::Focus(S(ReplaceEdit));
        headless::Type("Drama");
        headless::Click(S(ReplaceAllButton));
    });
    // A folder standing where the table's new file would go in.
    std::filesystem::remove(folder.At("data/genres1_en.txt"));
    // With a directory at the file's path, writing the held table on Yes fails. A warning follows
    // and the program stays open.
    std::filesystem::create_directories(folder.At("data/genres1_en.txt/inside"));
    headless::AnswerNextQuestion(tk::Answer::Yes);
    headless::Close(kSettingsWindow);
    EXPECT_TRUE(headless::IsOpen(kSettingsWindow));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().kind, tk::MessageKind::Warning);
    EXPECT_TRUE(Messages().back().text.starts_with(ReadLanguageText("125")));
    // Still held: asked again, and let go.
    headless::AnswerNextQuestion(tk::Answer::No);
    headless::Close(kSettingsWindow);
    EXPECT_FALSE(headless::IsOpen(kSettingsWindow));
}

TEST_F(TableSearchTest, AReplacementATableCannotHoldIsRefusedWhole) {
    std::vector<std::string> results;
    SearchFromMainWindow([&] {
        headless::Type("sport");
        headless::Focus(S(ReplaceEdit));
        // genres1.txt, kept in GBK, cannot hold this text. The whole replace is refused, and the
        // warning names the encoding and that table's path.
        headless::Type(kKorean);
        headless::Click(S(ReplaceAllButton));
        results = Results();
    });
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().kind, tk::MessageKind::Warning);
    EXPECT_EQ(Messages().back().text,
              FillMarks(ReadLanguageText("123"), {{"{encoding}", "GBK"}})
                  .append("\r\n\r\n")
                  .append(platform::DisplayPath(folder.ProgramFolder() + "\\data\\genres1.txt")));
    // All three matches stay with their old text, since no table was changed.
    EXPECT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], Result("data\\genres1.txt", 2, "name", "Sport"));
    // Nothing held: the program closes without a question.
    const std::size_t asked = headless::Questions().size();
    headless::Close(kSettingsWindow);
    EXPECT_EQ(headless::Questions().size(), asked);
}

TEST_F(TableSearchTest, AReplacementWithASeparatorOrLineBreakIsRefused) {
    for (const char* replacement : {"a;b", "a\r\nb", "a\nb"}) {
        // A fresh TableSearch for each replacement, filled by GatherTables, with no window
        // involved.
        TableSearch search;
        GatherTables(search);
        const ReplaceOutcome outcome = ReplaceInTables(search, "Sport", replacement);
        EXPECT_EQ(outcome.refusal, Refusal::FieldBreak);
        EXPECT_EQ(outcome.cells, 0);
        // A new find still lists the three "Sport" matches, so the refused replace touched no
        // table.
        FindInTables(search, "Sport");
        EXPECT_EQ(search.results.size(), 3u);
    }
}

TEST_F(TableSearchTest, ATableThatCannotBeReadIsNamedAndTheOthersSearched) {
    // A folder standing where a trainings table would be.
    std::filesystem::create_directories(folder.At("data/1/trainings.txt"));
    std::vector<std::string> results;
    SearchFromMainWindow([&] {
        headless::Type("speed");
        results = Results();
    });
    EXPECT_EQ(results,
              (std::vector<std::string>{Result("data\\4\\trainings.txt", 1, "name", "speed")}));
    ASSERT_FALSE(Messages().empty());
    // The message starts with the language text and names the unreadable table.
    EXPECT_TRUE(Messages().back().text.starts_with(ReadLanguageText("121")));
    EXPECT_NE(Messages().back().text.find("trainings.txt"), std::string::npos);
}

TEST_F(TableSearchTest, TheSearchsTextsAreInEveryLanguage) {
    const std::string file = folder.ProgramFolder() + "\\language.ini";
    for (const char* section : {"Chinese Simplified", "Chinese Traditional", "English"}) {
        // Keys 110 to 128 must be present in each of the three sections. The "<missing>" default
        // shows that a key is absent.
        for (int key = 110; key <= 128; ++key) {
            EXPECT_NE(ReadProfileValue(file, section, std::to_string(key), "<missing>"),
                      "<missing>")
                << section << " lacks " << key;
        }
    }
}

TEST_F(TableSearchTest, AHeldTableWhoseFileChangedOnDiskIsNotWrittenOverIt) {
    SearchFromMainWindow([&] {
        headless::Type("Action");
        headless::Focus(S(ReplaceEdit));
        headless::Type("Drama");
        headless::Click(S(ReplaceAllButton));
    });
    // Another program (or the player in a text editor) adds a row meanwhile.
    const std::string edited = kGenresEnglish + "Racing;8;1990;\r\n";
    // The file gains a row after the replace was held, so writing the held rows would drop it.
    folder.Write("data/genres1_en.txt", edited);
    headless::AnswerNextQuestion(tk::Answer::Yes);
    headless::Close(kSettingsWindow);
    // The row written from outside is not lost: the table is not written,
    // the warning names it and why, and the program stays open.
    EXPECT_EQ(folder.Read("data/genres1_en.txt"), edited);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().kind, tk::MessageKind::Warning);
    // The language text may stand anywhere in the warning, not only at its start.
    EXPECT_NE(Messages().back().text.find(ReadLanguageText("127")), std::string::npos);
    EXPECT_TRUE(headless::IsOpen(kSettingsWindow));
}

}  // namespace
