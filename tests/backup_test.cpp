// The daily backup and its day stamp.
#include "backup/backup_days.h"
#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "platform/test_hooks.h"
#include "tests/app_fixture.h"

namespace {

namespace fs = std::filesystem;

struct StampCase {
    platform::Date date;
    std::string stamp;
};

// Each case pairs a date with its expected stamp: year, month and day in plain decimal, none
// padded with a zero, each followed by the same suffix bytes in every case, so 9 and 3 stay one
// digit while 12, 25 and 10 keep two.
TEST(DayStamp, WritesTheDateWithoutLeadingZeros) {
    const StampCase cases[] = {
        {{2014, 9, 3},
         "2014\xC4\xEA"
         "9\xD4\xC2"
         "3\xC8\xD5"},
        {{2015, 12, 25},
         "2015\xC4\xEA"
         "12\xD4\xC2"
         "25\xC8\xD5"},
        {{2015, 1, 1},
         "2015\xC4\xEA"
         "1\xD4\xC2"
         "1\xC8\xD5"},
        {{2015, 10, 10},
         "2015\xC4\xEA"
         "10\xD4\xC2"
         "10\xC8\xD5"},
    };
    for (const StampCase& c : cases) {
        EXPECT_EQ(DayStamp(c.date), c.stamp);
    }
}

// Writes the files a daily backup copies, plus data/1/trainings.txt, which must not be copied, but
// does not start the program, so each test can first put things in the way or fix the dates.
class DailyBackup : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startMoney;1\r\n");
        folder.Write("data/research.txt", "name;\r\nA;\r\n");
        folder.Write("data/genres1.txt", "name;\r\nB;\r\n");
        folder.Write("data/genres1_en.txt", "name;\r\nC;\r\n");
        folder.Write("data/4/trainings.txt", "name;\r\nD;\r\n");
        folder.Write("data/1/trainings.txt", "other language");
    }
    // Today's folder as a Linux file manager shows it: 2026年12月11日.
    fs::path DayFolder() const { return folder.At("toolsbak") / SystemPathOf(DayStamp()); }
};

// The first start copies every source into today's folder; trainings.txt comes only from folder 4,
// never from folder 1.
TEST_F(DailyBackup, FirstStartOfTheDayCopiesTheFiveFilesAndSaysSo) {
    Start();
    const fs::path day = DayFolder();
    EXPECT_NE(day.filename().u8string().find(u8"\u5E74"), std::u8string::npos);  // 年
    EXPECT_EQ(ReadBytes(day / "ini.txt"), "startMoney;1\r\n");
    EXPECT_EQ(ReadBytes(day / "research.txt"), "name;\r\nA;\r\n");
    EXPECT_EQ(ReadBytes(day / "genres1.txt"), "name;\r\nB;\r\n");
    EXPECT_EQ(ReadBytes(day / "ggenres1_en.txt"), "name;\r\nC;\r\n");
    EXPECT_EQ(ReadBytes(day / "4" / "trainings.txt"), "name;\r\nD;\r\n");
    EXPECT_FALSE(fs::exists(day / "1"));
    EXPECT_TRUE(fs::is_directory(folder.At("Brask Plus")));
    // Exactly one message confirms the backup: an information box with the "HELP:" caption and
    // language text 3.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].caption, "HELP:");
    EXPECT_EQ(Messages()[0].kind, tk::MessageKind::Information);
    EXPECT_EQ(Messages()[0].text, ReadLanguageText("3"));
}

TEST_F(DailyBackup, SecondStartOfTheDayTouchesNothing) {
    Start();
    // The settings window is closed so the first run ends before the source changes and the second
    // start begins.
    tk::headless::Close(kSettingsWindow);
    folder.Write("data/ini.txt", "startMoney;2\r\n");
    const auto stamp = fs::last_write_time(DayFolder() / "ini.txt");
    StartAgain();
    // No message, the old bytes and an unchanged write time together show that the second start
    // neither copied nor rewrote anything.
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ReadBytes(DayFolder() / "ini.txt"), "startMoney;1\r\n");
    EXPECT_EQ(fs::last_write_time(DayFolder() / "ini.txt"), stamp);
}

TEST_F(DailyBackup, AnIniFolderInTodaysFolderCountsAsTheBackup) {
    // A directory takes the path of ini.txt's copy; its existence alone marks the day as backed
    // up, so the other files are not copied either.
    fs::create_directories(DayFolder() / "ini.txt");
    Start();
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(fs::exists(DayFolder() / "research.txt"));
}

TEST_F(DailyBackup, AMissingSourceIsNoFailure) {
    // Without folder 4 there is nothing to copy for trainings; the backup still counts as done and
    // is confirmed, not warned about.
    fs::remove_all(folder.At("data/4"));
    Start();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].kind, tk::MessageKind::Information);
    EXPECT_TRUE(fs::exists(DayFolder() / "ini.txt"));
}

TEST_F(DailyBackup, ABackupAcrossMidnightStaysInOneFolder) {
    // Only the first date names the day's folder; the later dates would name the next day if the
    // backup asked for the date again per copy. Clearing the list afterwards gives later tests the
    // real date again.
    platform::SetNextDatesForTest({{2026, 12, 31}, {2027, 1, 1}, {2027, 1, 1}, {2027, 1, 1}});
    Start();
    const fs::path day = folder.At("toolsbak") / SystemPathOf(DayStamp({2026, 12, 31}));
    for (const char* file : {"ini.txt", "research.txt", "genres1.txt", "ggenres1_en.txt"}) {
        EXPECT_TRUE(fs::exists(day / file)) << file;
    }
    EXPECT_TRUE(fs::exists(day / "4" / "trainings.txt"));
    EXPECT_FALSE(fs::exists(folder.At("toolsbak") / SystemPathOf(DayStamp({2027, 1, 1}))));
    platform::SetNextDatesForTest({});
}

TEST_F(DailyBackup, CopiesThatFailAreReportedNotConfirmed) {
    // A file named toolsbak stops every folder and copy of the backup.
    folder.Write("toolsbak", "in the way");
    Start();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].kind, tk::MessageKind::Warning);
    EXPECT_EQ(Messages()[0].caption, "HELP:");
    // The warning text must start with language text 27, then list each failed file by its display
    // path followed by ": " and the reason.
    EXPECT_EQ(Messages()[0].text.rfind(ReadLanguageText("27"), 0), 0u);
    EXPECT_NE(Messages()[0].text.find(
                  platform::DisplayPath(folder.ProgramFolder() + "\\data\\ini.txt") + ": "),
              std::string::npos)
        << "each file with the system's reason";
    EXPECT_NE(Messages()[0].text.find("trainings.txt"), std::string::npos);
}

}  // namespace

// The days of toolsbak that hold a file, newest first; folders of other names
// and days without the file are not among them.
TEST_F(DailyBackup, TheDaysHoldingAFileAreListedNewestFirst) {
    const auto day = [this](platform::Date date) {
        return folder.At("toolsbak") / SystemPathOf(DayStamp(date));
    };
    fs::create_directories(day({2026, 3, 9}) / "data");
    GameFolder::WriteAt(day({2026, 3, 9}) / "data" / "ini.txt", "a");
    fs::create_directories(day({2026, 12, 1}) / "data");
    GameFolder::WriteAt(day({2026, 12, 1}) / "data" / "ini.txt", "b");
    // This day has a data folder but no ini.txt, so it must not be listed; the "notes" folder
    // below has no day name at all.
    fs::create_directories(day({2025, 12, 31}) / "data");
    fs::create_directories(day({2026, 11, 30}) / "data");
    GameFolder::WriteAt(day({2026, 11, 30}) / "data" / "ini.txt", "c");
    fs::create_directories(folder.At("toolsbak") / "notes 2026 12 2");
    // No Start runs in this test, so the program folder is set directly for the backup days to be
    // found under it.
    State().programFolder = folder.ProgramFolder();
    const std::vector<BackupDay> days = BackupDaysHolding("\\data\\ini.txt");
    ASSERT_EQ(days.size(), 3u);
    // Newest first: 1 December, then 30 November, then 9 March; a day's folder is given relative
    // to the program folder.
    EXPECT_EQ(days[0].folder, "\\toolsbak\\" + DayStamp({2026, 12, 1}));
    EXPECT_EQ(days[1].date.day, 30);
    EXPECT_EQ(days[2].date.month, 3);
}
