// The day's backup folder on Windows of any code page. A day's folder has
// the same name whatever the system's code page, and a folder that an earlier
// version named by reading the day's GBK bytes in the system's code page is
// still that day's. The steps of a pair run as CTest tests of their own, in
// order and each under the code page that LC_ALL gives Wine, on one game folder
// under the build tree.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "platform/test_hooks.h"
#include "table_editor/table_window_layout.h"
#include "tests/app_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr platform::Date kDay{2026, 12, 11};
constexpr const wchar_t* kDayName = L"2026\u5E7412\u670811\u65E5";  // 2026年12月11日

void WriteGameFiles(const fs::path& root) {
    const auto write = [&root](const char* relative, const char* bytes) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
    };
    fs::copy_file(BRASK_LANGUAGE_FILE, root / "language.ini", fs::copy_options::overwrite_existing);
    write("data/ini.txt", "startMoney;1\r\n");
    write("data/research.txt", "name;\r\nA;\r\n");
    write("data/4/trainings.txt", "name;\r\nD;\r\n");
    write("data/3/trainings.txt", "name;\r\nT;\r\n");
}

// The names in a folder, sorted.
std::vector<std::wstring> Names(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Starts the program in root on kDay, as a new process would.
void StartOnTheDay(const fs::path& root) {
    tk::headless::Reset();
    ResetState();
    platform::ReleaseInstanceMarkerForTest();
    platform::SetNextDatesForTest({kDay, kDay, kDay, kDay, kDay, kDay, kDay, kDay});
    StartProgram(ProgramPathOf(root) + "\\brask-tools");
}

// A pair's game folder, kept between its steps.
fs::path SharedGameFolder(const char* pair) {
    return fs::absolute(fs::path(BRASK_SHARED_GAME_FOLDERS) / pair);
}

// The first step: the day's backup made under one code page.
void MakeTheDaysBackup(const char* pair, UINT codePage) {
    ASSERT_EQ(GetACP(), codePage) << "LC_ALL chooses the code page";
    const fs::path root = SharedGameFolder(pair);
    fs::remove_all(root);
    fs::create_directories(root);
    WriteGameFiles(root);
    StartOnTheDay(root);
    EXPECT_EQ(Names(root / "toolsbak"), std::vector<std::wstring>{kDayName});
    EXPECT_EQ(ReadBytes(root / "toolsbak" / kDayName / "ini.txt"), "startMoney;1\r\n");
    ASSERT_EQ(tk::headless::Messages().size(), 1u);
    EXPECT_EQ(tk::headless::Messages()[0].text, ReadLanguageText("3"));
    tk::headless::Reset();
    ResetState();
    platform::SetNextDatesForTest({});
}

// The second step, under the other code page: that backup is the day's.
void FindTheDaysBackup(const char* pair, UINT codePage) {
    ASSERT_EQ(GetACP(), codePage) << "LC_ALL chooses the code page";
    const fs::path root = SharedGameFolder(pair);
    const fs::path copy = root / "toolsbak" / kDayName / "ini.txt";
    ASSERT_TRUE(fs::exists(copy)) << "the first step made the backup";
    const auto madeAt = fs::last_write_time(copy);
    std::ofstream(root / "data" / "ini.txt", std::ios::binary) << "startMoney;2\r\n";
    StartOnTheDay(root);
    EXPECT_TRUE(tk::headless::Messages().empty()) << "no second backup";
    EXPECT_EQ(Names(root / "toolsbak"), std::vector<std::wstring>{kDayName});
    EXPECT_EQ(ReadBytes(copy), "startMoney;1\r\n");
    EXPECT_EQ(fs::last_write_time(copy), madeAt);
    tk::headless::Reset();
    ResetState();
    platform::SetNextDatesForTest({});
}

TEST(ChineseThenWestern, Make) {
    MakeTheDaysBackup("chinese-then-western", 936);
}

TEST(ChineseThenWestern, Find) {
    FindTheDaysBackup("chinese-then-western", 1252);
}

TEST(WesternThenChinese, Make) {
    MakeTheDaysBackup("western-then-chinese", 1252);
}

TEST(WesternThenChinese, Find) {
    FindTheDaysBackup("western-then-chinese", 936);
}

// A folder of the day made by an earlier version: it handed the GBK bytes of
// the day's name to CreateDirectoryA, which read them in the system's code page.
class EarlierForm : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        WriteGameFiles(folder.Root());
        const std::string stamp = DayStamp(kDay);
        const int size = MultiByteToWideChar(CP_ACP, 0, stamp.data(),
                                             static_cast<int>(stamp.size()), nullptr, 0);
        earlierName.resize(static_cast<std::size_t>(size));
        MultiByteToWideChar(CP_ACP, 0, stamp.data(), static_cast<int>(stamp.size()),
                            earlierName.data(), size);
        ASSERT_NE(earlierName, kDayName) << "a code page other than 936 gives another name";
        fs::create_directories(folder.At("toolsbak"));
        ASSERT_TRUE(CreateDirectoryW((folder.At("toolsbak") / earlierName).c_str(), nullptr));
    }
    void TearDown() override {
        platform::SetNextDatesForTest({});
        ProgramTest::TearDown();
    }

    void StartOnTheDay() {
        platform::SetNextDatesForTest({kDay, kDay, kDay, kDay, kDay, kDay, kDay, kDay});
        Start();
    }

    fs::path EarlierFolder() const { return folder.At("toolsbak") / earlierName; }

    std::wstring earlierName;
};

TEST_F(EarlierForm, AFullBackupInItIsTheDaysAndTakesTheChosenTablesCopy) {
    std::ofstream(EarlierFolder() / "ini.txt", std::ios::binary) << "startMoney;0\r\n";
    StartOnTheDay();
    EXPECT_TRUE(Messages().empty()) << "no second backup";
    EXPECT_EQ(Names(folder.At("toolsbak")), std::vector<std::wstring>{earlierName});
    EXPECT_EQ(ReadBytes(EarlierFolder() / "ini.txt"), "startMoney;0\r\n");

    // A table chosen on that day keeps its first copy in the same folder.
    tk::headless::WhenDialogOpens([&] {
        platform::SetNextDatesForTest({kDay, kDay});
        tk::headless::AnswerOpenDialog(folder.ProgramFolder() + "\\data\\3\\trainings.txt");
        tk::headless::Click(TableControl(TableRole::OpenButton));
    });
    tk::headless::Click(Role(SettingsRole::CustomButton));
    EXPECT_EQ(ReadBytes(EarlierFolder() / "3" / "trainings.txt"), "name;\r\nT;\r\n");
    EXPECT_EQ(Names(folder.At("toolsbak")), std::vector<std::wstring>{earlierName});
}

TEST_F(EarlierForm, ABackupCutShortInItIsCompletedThere) {
    StartOnTheDay();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, ReadLanguageText("3"));
    EXPECT_EQ(Names(folder.At("toolsbak")), std::vector<std::wstring>{earlierName});
    EXPECT_EQ(ReadBytes(EarlierFolder() / "ini.txt"), "startMoney;1\r\n");
    EXPECT_EQ(ReadBytes(EarlierFolder() / "4" / "trainings.txt"), "name;\r\nD;\r\n");
}

}  // namespace
