// Every system call that the settings and table paths make, failed in turn,
// and a crash between any two: afterwards every file holds its old or its new
// content, nothing was confirmed that did not happen, and nothing the player
// had is lost.
#include <functional>

#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "table_editor/table_window_layout.h"
#include "table_editor/table_window_state.h"
#include "tests/app_fixture.h"

namespace {

using namespace SettingsRole;
namespace headless = tk::headless;

// The row of the setting list that EditStartMoney picks; kEdited expects that row to be
// startMoney, so the value typed there turns 5000 into 777.
constexpr int kStartMoney = 6;
// The settings the game folder starts with; the note line holds a second ';' inside its value, so
// a save or conversion that split at every ';' would lose "b".
const std::string kSettings = "startDate;1976\r\nstartMoney;5000\r\nnote;a;b\r\n";
const std::string kEdited = "startDate;1976\r\nstartMoney;777\r\nnote;a;b\r\n";
// The profile that start-up is expected to write to data/nolt.ini from kSettings: one "[ini]"
// section with each line as key=value.
const std::string kProfile = "[ini]\r\nstartDate=1976\r\nstartMoney=5000\r\nnote=a=b\r\n";
const std::string kEditedProfile = "[ini]\r\nstartDate=1976\r\nstartMoney=777\r\nnote=a=b\r\n";
// A profile left over from a killed run; start-up may find it in place of the one it would write.
const std::string kStale = "[ini]\r\nstale=1\r\n";

// Each game file the day's backup copies, and its copy's name.
const std::pair<const char*, const char*> kBackedUp[] = {
    {"data/ini.txt", "ini.txt"},
    {"data/research.txt", "research.txt"},
    {"data/genres1.txt", "genres1.txt"},
    {"data/genres1_en.txt", "ggenres1_en.txt"},
    {"data/4/trainings.txt", "4/trainings.txt"},
};

// Fixture with every file of kBackedUp present and the settings of kSettings; each test drives one
// path of the program through EveryCallFails.
class FaultInjection : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        for (const auto& [file, copy] : kBackedUp) {
            // Each game file gets content derived from its own path, for example
            // "data/research.txt;1\r\n", so a copy that came from the wrong file would not match.
            folder.Write(file, std::string(file) + ";1\r\n");
        }
        // Written after the loop so ini.txt ends up with kSettings rather than its path line.
        folder.Write("data/ini.txt", kSettings);
    }
    void TearDown() override {
        // Clears any injected fault first, so the base fixture's teardown makes its file calls
        // without failing.
        platform::InjectFault(0, false);
        ProgramTest::TearDown();
    }

    // Runs the path with each of its calls failing in turn, then with a crash
    // before each of them; check looks at the result of each run.
    void EveryCallFails(const std::function<void()>& prepare, const std::function<void()>& path,
                        const std::function<void(bool crashed)>& check) {
        // A dry run with no fault, to count the file calls the path makes; with 0 calls the loops
        // below would test nothing, hence the assertion.
        prepare();
        platform::InjectFault(0, false);
        path();
        const int calls = platform::FileCallsCounted();
        ASSERT_GT(calls, 0);
        // Two rounds over every call: first a failing call, then a crash before it. For example, a
        // path of 5 calls gives 10 runs, each starting from prepare().
        for (const bool crash : {false, true}) {
            for (int failing = 1; failing <= calls; ++failing) {
                SCOPED_TRACE((crash ? "crash before call " : "failing call ") +
                             std::to_string(failing) + " of " + std::to_string(calls));
                prepare();
                // Marks where this run's messages begin, so Shown and Showed ignore those of
                // earlier runs.
                shownBefore_ = Messages().size();
                platform::InjectFault(failing, crash);
                path();
                // The fault is cleared before check, so the reads and restarts made in check run
                // normally.
                platform::InjectFault(0, false);
                check(crash);
            }
        }
    }

    // The messages the path showed.
    std::vector<std::string> Shown() const {
        // Collects only the texts shown since shownBefore_, in order.
        std::vector<std::string> texts;
        for (std::size_t i = shownBefore_; i < Messages().size(); ++i) {
            texts.push_back(Messages()[i].text);
        }
        return texts;
    }
    bool Showed(const std::string& text) const {
        const auto texts = Shown();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The day's backup folder under toolsbak, named from DayStamp() through SystemPathOf.
    std::filesystem::path Day() const { return folder.At("toolsbak") / SystemPathOf(DayStamp()); }

    void EditStartMoney() {
        // Selecting all the text before typing makes "777" replace the old value rather than add
        // to it.
        headless::Pick(Role(SettingList), kStartMoney);
        headless::Focus(Role(ValueEdit));
        tk::SelectAllText(Role(ValueEdit));
        headless::Type("777");
    }

    // What the player does next after a failure: Save again, which must keep
    // every setting and the edit.
    void SaveAgainKeepsEverything() {
        // The edit is typed again, because a failed or crashed run may not have kept it.
        EditStartMoney();
        headless::Click(Role(SaveButton));
        EXPECT_EQ(folder.Read("data/ini.txt"), kEdited);
        // After the save, the last message must be the text of entry "4", the confirmation of a
        // save.
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
    }

    void FreshStart() {
        // Restores the settings and removes the profile, so every run starts as a first start that
        // converts kSettings.
        folder.Write("data/ini.txt", kSettings);
        std::filesystem::remove(folder.At("data/nolt.ini"));
        StartAgain();
    }

    // The index into Messages() where the current run's messages begin; it is set by
    // EveryCallFails.
    std::size_t shownBefore_ = 0;
};

TEST_F(FaultInjection, StartUpConversionAndDailyBackup) {
    EveryCallFails(
        [&] {
            folder.Write("data/ini.txt", kSettings);
            folder.Write("data/nolt.ini", kStale);  // left by a run that was killed
            // Each run starts with no backup, so every run makes the day's backup anew.
            std::filesystem::remove_all(folder.At("toolsbak"));
            headless::Reset();
        },
        [&] { StartAgain(); },
        [&](bool crashed) {
            EXPECT_EQ(folder.Read("data/ini.txt"), kSettings);
            const std::string profile = folder.Read("data/nolt.ini");
            // Accepted profiles: the stale one untouched, the complete conversion, or only its
            // section header.
            EXPECT_TRUE(profile == kStale || profile == kProfile || profile == "[ini]\r\n")
                << testing::PrintToString(profile);
            bool complete = true;
            for (const auto& [file, copy] : kBackedUp) {
                // A copy may be missing after a fault, but a copy that exists must match its game
                // file byte for byte.
                const bool exists = std::filesystem::exists(Day() / copy);
                EXPECT_TRUE(!exists || ReadBytes(Day() / copy) == folder.Read(file)) << copy;
                complete = complete && exists;
            }
            // The confirmation text of entry "3" may appear only when every copy is there.
            if (Showed(ReadLanguageText("3"))) {
                EXPECT_TRUE(complete) << "a backup confirmed that was not made";
            }
            if (crashed) {
                // The next start makes up for the backup and the profile.
                StartAgain();
                for (const auto& [file, copy] : kBackedUp) {
                    EXPECT_EQ(ReadBytes(Day() / copy), folder.Read(file)) << copy;
                }
            }
            SaveAgainKeepsEverything();
        });
}

TEST_F(FaultInjection, StoreValue) {
    EveryCallFails(
        [&] {
            FreshStart();
            EditStartMoney();
        },
        [&] { headless::Focus(Role(SettingList)); },  // ValueEdit loses the focus
        [&](bool crashed) {
            // Storing a value must leave the settings file alone; only the profile may change.
            EXPECT_EQ(folder.Read("data/ini.txt"), kSettings);
            const std::string profile = folder.Read("data/nolt.ini");
            EXPECT_TRUE(profile == kProfile || profile == kEditedProfile)
                << testing::PrintToString(profile);
            // After a crash the process is treated as gone, so Save is tried again only after a
            // plain failure.
            if (!crashed) {
                SaveAgainKeepsEverything();
            }
        });
}

TEST_F(FaultInjection, Save) {
    EveryCallFails(
        [&] {
            FreshStart();
            EditStartMoney();
        },
        [&] { headless::Click(Role(SaveButton)); },
        [&](bool crashed) {
            const std::string saved = folder.Read("data/ini.txt");
            // The file holds either all of the old settings or all of the new ones, never a mix or
            // a truncation.
            EXPECT_TRUE(saved == kSettings || saved == kEdited) << testing::PrintToString(saved);
            if (Showed(ReadLanguageText("4"))) {
                EXPECT_EQ(saved, kEdited) << "\"saved\" shown for what did not reach the disk";
            }
            if (!crashed) {
                // A save that did not reach the disk must show some message.
                EXPECT_TRUE(saved == kEdited || !Shown().empty()) << "a failure not shown";
                SaveAgainKeepsEverything();
            }
        });
}

// A table chosen in the table window, edited and saved, with its publish copy.
const std::string kTable = "name;start;\r\nA;1976;\r\n";
// kTable after EditStart, with 1976 in the first row changed to 1980.
const std::string kEditedTable = "name;start;\r\nA;1980;\r\n";
// The publish copy before the save; it differs from both tables, so a stale copy can be told
// apart.
const std::string kOldPublished = "name;\r\nold;\r\n";

// Starts the program once in SetUp, so the settings window and its CustomButton exist before a
// test opens the table window.
class TableFaultInjection : public FaultInjection {
protected:
    void SetUp() override {
        FaultInjection::SetUp();
        StartAgain();
    }

    static tk::Control T(int role) { return TableControl(role); }

    // Runs actions inside the table window opened for a file of the player's choice.
    void InTableWindow(std::function<void()> actions) {
        // The actions are registered before the click, because the table window runs them while it
        // is open, inside the click.
        headless::WhenDialogOpens(std::move(actions));
        headless::Click(Role(CustomButton));
    }

    void Choose(const std::string& relative) {
        // The answer is set before OpenButton is clicked, since the click opens the file dialog
        // that takes it.
        headless::AnswerOpenDialog(folder.ProgramFolder() + "\\" + relative);
        headless::Click(T(TableRole::OpenButton));
    }

    static void EditStart() {
        // Double-clicks 5 px below the header, in the first data row, at x 75; kEditedTable shows
        // that this is the start cell.
        headless::DoubleClick(T(TableRole::TableGrid), 75, headless::kHeaderHeight + 5);
        headless::Type("1980");
        // Releasing key 13 (Enter) commits the typed value to the cell.
        headless::ReleaseKey(13);
    }
};

TEST_F(TableFaultInjection, TableSaveWithItsPublishCopy) {
    InTableWindow([&] {
        EveryCallFails(
            [&] {
                folder.Write("mods/table.txt", kTable);
                folder.Write("Brask Plus/mods/table.txt", kOldPublished);
                Choose("mods\\table.txt");
                EditStart();
            },
            [&] { headless::Click(T(TableRole::TableSaveButton)); },
            [&](bool crashed) {
                const std::string table = folder.Read("mods/table.txt");
                const std::string published = folder.Read("Brask Plus/mods/table.txt");
                EXPECT_TRUE(table == kTable || table == kEditedTable)
                    << testing::PrintToString(table);
                // The publish copy may lag behind the table, but it is either the old copy or the
                // edited table.
                EXPECT_TRUE(published == kOldPublished || published == kEditedTable)
                    << testing::PrintToString(published);
                // A "saved" confirmation requires both the table and its publish copy to be on
                // disk.
                if (Showed(ReadLanguageText("4"))) {
                    EXPECT_EQ(table, kEditedTable) << "\"saved\" for what did not reach the disk";
                    EXPECT_EQ(published, kEditedTable) << "\"saved\" without its publish copy";
                } else {
                    EXPECT_FALSE(Shown().empty()) << "a failure not shown";
                }
                // The second save is tried only while the window still holds a table, that is when
                // tableFile is not 0.
                if (!crashed && TableWindow().tableFile != 0) {
                    // Saving again puts everything right.
                    headless::Click(T(TableRole::TableSaveButton));
                    EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
                    EXPECT_EQ(folder.Read("mods/table.txt"), kEditedTable);
                    EXPECT_EQ(folder.Read("Brask Plus/mods/table.txt"), kEditedTable);
                }
            });
    });
}

TEST_F(TableFaultInjection, BackupOfAChosenTable) {
    const std::filesystem::path copy = Day() / "mods" / "table.txt";
    folder.Write("mods/table.txt", kTable);
    InTableWindow([&] {
        // Each run removes the copies under mods, so Choose must make the table's backup again.
        EveryCallFails([&] { std::filesystem::remove_all(Day() / "mods"); },
                       [&] { Choose("mods\\table.txt"); },
                       [&](bool) {
                           const bool copied = std::filesystem::exists(copy);
                           EXPECT_TRUE(!copied || ReadBytes(copy) == kTable);
                           bool warned = false;
                           for (const std::string& text : Shown()) {
                               // The warning is matched by its opening text, entry "27"; the rest
                               // of the message is not checked.
                               warned = warned || text.starts_with(ReadLanguageText("27"));
                           }
                           // Every run must end with the copy made or with a shown warning.
                           EXPECT_TRUE(copied || warned) << "a backup that failed in silence";
                           EXPECT_EQ(folder.Read("mods/table.txt"), kTable);
                       });
    });
}

TEST_F(FaultInjection, Publish) {
    // The publish targets: trainings keep their data/4 folder, while the other files go flat into
    // Brask Plus.
    const std::pair<const char*, const char*> published[] = {
        {"data/4/trainings.txt", "Brask Plus/data/4/trainings.txt"},
        {"data/genres1.txt", "Brask Plus/genres1.txt"},
        {"data/ini.txt", "Brask Plus/ini.txt"},
        {"data/research.txt", "Brask Plus/research.txt"},
    };
    // Records the file browser starts made while publishing.
    platform::RecordFileBrowserStarts();
    EveryCallFails(
        [&] {
            FreshStart();
            // Each run publishes into an empty Brask Plus folder, so a target that exists must
            // come from this run.
            std::filesystem::remove_all(folder.At("Brask Plus"));
        },
        [&] { headless::Click(Role(PublishButton)); },
        [&](bool) {
            bool complete = true;
            for (const auto& [source, target] : published) {
                const bool exists = folder.Exists(target);
                EXPECT_TRUE(!exists || folder.Read(target) == folder.Read(source)) << target;
                complete = complete && exists;
            }
            // The publish confirmation, entry "23", may appear only when every target exists and
            // matches its source.
            if (Showed(ReadLanguageText("23"))) {
                EXPECT_TRUE(complete) << "a publish confirmed that is incomplete";
            }
        });
}

}  // namespace
