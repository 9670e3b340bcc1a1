// The settings compared with a day's backup of the settings file: what counts
// as a difference, and the dialog as a player uses it (choose a day, restore
// one setting or all, Save).
#include <filesystem>
#include <string>

#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "settings/settings_comparison.h"
#include "settings_window/settings_comparison_window.h"
#include "tests/app_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace headless = tk::headless;
using namespace SettingsRole;

constexpr int kStartDate = 5;  // positions in the setting lists
constexpr int kStartMoney = 6;
constexpr platform::Date kEarlierDay{2026, 1, 2};
constexpr platform::Date kEarliestDay{2025, 12, 30};

const std::string kSettings = "; settings\r\nstartDate;1976\r\nstartMoney;5000;x\r\n";

tk::Control Dialog(int role) {
    return ComparisonControl(role);
}

class SettingsComparison : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", kSettings);
    }

    void WriteBackup(platform::Date day, const std::string& settings) {
        const fs::path dayFolder = folder.At("toolsbak") / SystemPathOf(DayStamp(day));
        GameFolder::WriteAt(dayFolder / "ini.txt", settings);
    }

    // The rows the dialog lists, each its three cells joined.
    static std::vector<std::string> Listed() {
        const tk::Control grid = Dialog(ComparisonRole::SettingGrid);
        std::vector<std::string> rows;
        for (int row = 0; row < tk::RowCount(grid); ++row) {
            rows.push_back(tk::CellText(grid, row, 0) + "|" + tk::CellText(grid, row, 1) + "|" +
                           tk::CellText(grid, row, 2));
        }
        return rows;
    }

    static std::string Name(int index) { return tk::ItemText(Role(SettingList), index); }

    // Clicks the compare button and does what is given in the dialog.
    static void InDialog(const std::function<void()>& actions) {
        headless::WhenDialogOpens(actions);
        headless::Click(Role(CompareButton));
    }
};

// What the copy's text must hold for a setting to be listed, read by the
// same rules as the settings file itself.
TEST_F(SettingsComparison, DifferencesAreFoundByTheSettingsFileRules) {
    using namespace std::string_literals;
    Start();
    const std::vector<std::string> keys = {"startDate", "startMoney", "autoSave"};
    const struct {
        std::string copy;
        std::vector<std::string> expected;  // key=copy value|working value
    } cases[] = {
        {kSettings, {}},
        {"startDate;1980\r\nstartMoney;5000;x\r\n", {"startDate=1980|1976"}},
        // A setting the copy lacks has nothing to put back; one the working
        // values lack is listed with an empty working value.
        {"startMoney;1\r\nautoSave;1\r\n", {"startMoney=1|5000=x", "autoSave=1|"}},
        // Other line ends, blanks, letter case and a repeated key, as the
        // settings file is read; the text ends at a zero byte.
        {"  STARTDATE ; 1976 \nstartmoney;7\rstartMoney;8\n", {"startMoney=7|5000=x"}},
        {"startDate;1976\r\n\0startMoney;1\r\n"s, {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        folder.Write("copy.txt", c.copy);
        std::string profile;
        std::string failure;
        ASSERT_TRUE(ReadSettingsCopy(InProgramFolder("\\copy.txt"), profile, failure));
        std::vector<std::string> found;
        for (const SettingDifference& difference : CompareSettings(profile, keys)) {
            EXPECT_EQ(difference.key, keys[difference.index]);
            found.push_back(difference.key + "=" + difference.copyValue + "|" +
                            difference.workingValue);
        }
        EXPECT_EQ(found, c.expected) << c.copy;
    }
    std::string profile;
    std::string failure;
    EXPECT_FALSE(ReadSettingsCopy(InProgramFolder("\\missing.txt"), profile, failure));
    EXPECT_FALSE(failure.empty());
}

// Two days besides today's: the newest is compared first, another day is
// chosen, one setting and then all are put back, and Save writes them.
TEST_F(SettingsComparison, ADayIsChosenAndItsValuesPutBackAndSaved) {
    WriteBackup(kEarlierDay, "startDate;1980\r\nstartMoney;5000;x\r\n");
    WriteBackup(kEarliestDay, "startDate;1970\r\nstartMoney;10\r\nautoSave;1\r\n");
    Start();
    headless::Pick(Role(SettingList), kStartDate);
    InDialog([&] {
        const tk::Control days = Dialog(ComparisonRole::DayList);
        ASSERT_EQ(tk::ItemCount(days), 3);
        EXPECT_EQ(tk::ItemText(days, 0), DayStamp());
        EXPECT_EQ(tk::ItemText(days, 1), DayStamp(kEarlierDay));
        EXPECT_EQ(tk::ItemText(days, 2), DayStamp(kEarliestDay));
        // Today's backup is the settings file as it was at the start.
        EXPECT_EQ(tk::Selection(days), 0);
        EXPECT_TRUE(Listed().empty());
        EXPECT_EQ(tk::Text(Dialog(ComparisonRole::CountLabel)),
                  FillMarks(ReadLanguageText("86"), {{"{day}", DayStamp()}}));
        EXPECT_FALSE(tk::IsEnabled(Dialog(ComparisonRole::RestoreButton)));

        headless::Pick(days, 2);
        EXPECT_EQ(Listed(),
                  (std::vector<std::string>{Name(0) + "|1|", Name(kStartDate) + "|1970|1976",
                                            Name(kStartMoney) + "|10|5000=x"}));
        EXPECT_EQ(tk::Text(Dialog(ComparisonRole::CountLabel)),
                  FillMarks(ReadLanguageText("79"),
                            {{"{count}", "3"}, {"{day}", DayStamp(kEarliestDay)}}));
        // The second row, chosen with the mouse, put back: the value box
        // shows it, as that setting is the one picked, and Save may run.
        headless::Press(Dialog(ComparisonRole::SettingGrid), 5,
                        headless::kHeaderHeight + headless::kRowHeight + 5);
        headless::Click(Dialog(ComparisonRole::RestoreButton));
        EXPECT_EQ(Listed(),
                  (std::vector<std::string>{Name(0) + "|1|", Name(kStartMoney) + "|10|5000=x"}));
        EXPECT_EQ(tk::Text(Role(ValueEdit)), "1970");
        EXPECT_TRUE(tk::IsEnabled(Role(SaveButton)));
        headless::Click(Dialog(ComparisonRole::CloseButton));
    });
    EXPECT_FALSE(headless::IsOpen(kSettingsComparisonWindow));
    // Nothing reaches the settings file before Save.
    EXPECT_EQ(folder.Read("data/ini.txt"), kSettings);
    headless::Click(Role(SaveButton));
    EXPECT_EQ(folder.Read("data/ini.txt"), "; settings\r\nstartDate;1970\r\nstartMoney;5000;x\r\n");

    InDialog([&] {
        headless::Pick(Dialog(ComparisonRole::DayList), 2);
        headless::Click(Dialog(ComparisonRole::RestoreAllButton));
        EXPECT_TRUE(Listed().empty());
        EXPECT_FALSE(tk::IsEnabled(Dialog(ComparisonRole::RestoreAllButton)));
        headless::PressKey(tk::key::kEscape);
    });
    EXPECT_FALSE(headless::IsOpen(kSettingsComparisonWindow));
    headless::Click(Role(SaveButton));
    EXPECT_EQ(folder.Read("data/ini.txt"),
              "; settings\r\nstartDate;1970\r\nstartMoney;10\r\nautoSave;1\r\n");
}

// A value typed and not yet left counts as a working value; put back, it is
// an unsaved edit that the closing question asks about.
TEST_F(SettingsComparison, ATypedValueIsComparedAndARestoreIsAnUnsavedEdit) {
    WriteBackup(kEarlierDay, kSettings);
    Start();
    headless::Pick(Role(SettingList), kStartMoney);
    headless::Focus(Role(ValueEdit));
    tk::SelectAllText(Role(ValueEdit));
    headless::Type("42");
    InDialog([&] {
        headless::Pick(Dialog(ComparisonRole::DayList), 1);
        EXPECT_EQ(Listed(), std::vector<std::string>{Name(kStartMoney) + "|5000=x|42"});
        headless::Press(Dialog(ComparisonRole::SettingGrid), 5, headless::kHeaderHeight + 5);
        headless::PressKey(tk::key::kEnter);
        EXPECT_TRUE(Listed().empty());
    });
    EXPECT_EQ(tk::Text(Role(ValueEdit)), "5000=x");
    // Back as it was saved: nothing is left to ask about.
    EXPECT_TRUE(State().unsavedSettings.empty());
}

// Put back before any setting is picked: Save writes the value put back and
// nothing for the empty value box.
TEST_F(SettingsComparison, ARestoreBeforeAnySettingIsPickedSavesAlone) {
    WriteBackup(kEarlierDay, "startDate;1970\r\n");
    Start();
    InDialog([&] {
        headless::Pick(Dialog(ComparisonRole::DayList), 1);
        headless::Click(Dialog(ComparisonRole::RestoreAllButton));
    });
    EXPECT_EQ(tk::Text(Role(ValueEdit)), "");
    headless::Click(Role(SaveButton));
    EXPECT_EQ(folder.Read("data/ini.txt"), "; settings\r\nstartDate;1970\r\nstartMoney;5000;x\r\n");
}

TEST_F(SettingsComparison, NoBackupOrAnUnreadableOneIsSaid) {
    Start();
    fs::remove_all(folder.At("toolsbak"));
    headless::Click(Role(CompareButton));
    EXPECT_FALSE(headless::IsOpen(kSettingsComparisonWindow));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().text, ReadLanguageText("87"));

    // A folder where the day's copy should be: the day is offered, and its
    // reading fails.
    fs::create_directories(folder.At("toolsbak") / SystemPathOf(DayStamp(kEarlierDay)) / "ini.txt");
    InDialog([&] {
        EXPECT_TRUE(Listed().empty());
        EXPECT_EQ(tk::Text(Dialog(ComparisonRole::CountLabel)), ReadLanguageText("88"));
        EXPECT_FALSE(tk::IsEnabled(Dialog(ComparisonRole::RestoreAllButton)));
    });
    EXPECT_TRUE(
        NamesFailure(Messages().back().text, ReadLanguageText("88"),
                     InProgramFolder("\\toolsbak\\") + DayStamp(kEarlierDay) + "\\ini.txt"));
}

}  // namespace
