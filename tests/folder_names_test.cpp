// A game installed in a folder whose name is of any language, and tables
// chosen from such folders: start, daily backup, settings, publishing, and a
// table's backup, save and publish copy, checked on the files on disk.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "backup/daily_backup.h"
#include "localisation/language_file.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "settings/setting_catalogue.h"
#include "table_editor/table_window_layout.h"
#include "tests/app_fixture.h"
#include "text/byte_text.h"

namespace {

namespace fs = std::filesystem;
namespace headless = tk::headless;
using namespace SettingsRole;

// Korean, which GBK lacks, and Japanese kana, which the Western code pages lack.
constexpr std::u8string_view kForeignName = u8" \uD55C\uAD6D \u30B2\u30FC\u30E0";

// Fixture whose game folder is named kForeignName, a name that neither GBK nor the Western code
// pages can hold.
class FolderOfAnyLanguage : public ProgramTest {
protected:
    FolderOfAnyLanguage() : ProgramTest(kForeignName) {}

    void SetUp() override {
        ProgramTest::SetUp();
        // Records the file browser starts, so the test can check which folder publishing opens.
        platform::RecordFileBrowserStarts();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startDate;1976\r\nstartMoney;5000\r\n");
        folder.Write("data/research.txt", "name;\r\nA;\r\n");
        folder.Write("data/4/trainings.txt", "name;\r\nD;\r\n");
        // Started after the files are written, so start-up converts these settings and backs them
        // up.
        Start();
    }

    // The day's folder under toolsbak, named from DayStamp() through SystemPathOf.
    fs::path DayFolder() const { return folder.At("toolsbak") / SystemPathOf(DayStamp()); }
};

TEST_F(FolderOfAnyLanguage, StartsBacksUpSavesAndPublishes) {
    const std::string root = folder.ProgramFolder();
    ASSERT_FALSE(FitsGbk(root)) << "the folder's name has four-byte characters";
    // Both the state and the current folder must hold the full name.
    EXPECT_EQ(State().programFolder, root);
    EXPECT_EQ(platform::CurrentFolder(), root);
    EXPECT_TRUE(folder.Exists("data/nolt.ini"));
    EXPECT_EQ(ReadBytes(DayFolder() / "ini.txt"), "startDate;1976\r\nstartMoney;5000\r\n");
    EXPECT_EQ(ReadBytes(DayFolder() / "4" / "trainings.txt"), "name;\r\nD;\r\n");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, ReadLanguageText("3"));

    // A setting typed and saved: the settings file is replaced in its folder.
    const auto startMoney =
        std::find_if(kSettingCatalogue.begin(), kSettingCatalogue.end(),
                     [](const char* key) { return std::string_view(key) == "startMoney"; });
    // The row is found by its key's index in kSettingCatalogue, so it follows the catalogue's
    // order.
    headless::Pick(Role(SettingList), static_cast<int>(startMoney - kSettingCatalogue.begin()));
    headless::Focus(Role(ValueEdit));
    tk::SelectAllText(Role(ValueEdit));
    headless::Type("7");
    headless::Click(Role(SaveButton));
    EXPECT_EQ(folder.Read("data/ini.txt"), "startDate;1976\r\nstartMoney;7\r\n");
    EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));

    headless::Click(Role(PublishButton));
    EXPECT_EQ(folder.Read("Brask Plus/ini.txt"), "startDate;1976\r\nstartMoney;7\r\n");
    EXPECT_EQ(folder.Read("Brask Plus/data/4/trainings.txt"), "name;\r\nD;\r\n");
    EXPECT_EQ(Messages().back().text, ReadLanguageText("23"));
    ASSERT_FALSE(platform::RecordedFileBrowserStarts().empty());
    // Publishing opens the Brask Plus folder of the full program path, with a trailing backslash.
    EXPECT_EQ(platform::RecordedFileBrowserStarts().back(), root + "\\Brask Plus\\");
}

// The middle of a cell in the grid's client area.
tk::Point CellPoint(int row, int column) {
    // Sums the widths of the columns to the left, then goes 5 px into the cell. For example, with
    // column 0 80 px wide, cell (0, 1) is x 85, y kHeaderHeight + 5.
    int x = 0;
    for (int c = 0; c < column; ++c) {
        x += tk::ColumnWidth(TableControl(TableRole::TableGrid), c);
    }
    return {x + 5, headless::kHeaderHeight + row * headless::kRowHeight + 5};
}

TEST_F(FolderOfAnyLanguage, ATableFromAFolderOfAnyNameIsBackedUpSavedAndPublished) {
    const struct {
        std::u8string_view folder, file;
        bool gameReadsCopy;  // the name of the publish copy fits GBK
    } cases[] = {
        {u8"\u8868\u683C", u8"\u8868.txt", true},        // 表格\表.txt
        {u8"\u30B2\u30FC\u30E0", u8"\u8868.txt", true},  // ゲーム\表.txt
        {u8"\uD55C\uAD6D", u8"\uD45C.txt", false},       // 한국\표.txt
        {u8"data", u8"\uD55C\uAD6D.txt", false},         // published flat: 한국.txt
    };
    const fs::path day = DayFolder();
    for (const auto& c : cases) {
        const fs::path chosen = folder.Root() / "mods" / c.folder / c.file;
        SCOPED_TRACE(ProgramPathOf(chosen));
        fs::create_directories(chosen.parent_path());
        std::ofstream(chosen, std::ios::binary) << "name;costs;\r\nCourse;100;\r\n";
        // A table from a folder named data is published flat into Brask Plus; any other keeps its
        // folder.
        const fs::path published = c.folder == u8"data"
                                       ? folder.At("Brask Plus") / c.file
                                       : folder.At("Brask Plus") / c.folder / c.file;
        // The backup follows the same rule inside the day's folder.
        const fs::path backup = c.folder == u8"data" ? day / c.file : day / c.folder / c.file;

        headless::WhenDialogOpens([&] {
            headless::AnswerOpenDialog(ProgramPathOf(chosen));
            headless::Click(TableControl(TableRole::OpenButton));
            // The opened folder's name is the chosen folder's own name, as given by ProgramPathOf.
            EXPECT_EQ(State().openedFolderName, ProgramPathOf(fs::path(c.folder)));
            EXPECT_EQ(ReadBytes(backup), "name;costs;\r\nCourse;100;\r\n");

            const tk::Point cell = CellPoint(0, 1);
            headless::DoubleClick(TableControl(TableRole::TableGrid), cell.x, cell.y);
            headless::Type("90");
            headless::ReleaseKey(13);
            // Counts the messages before the save, so only those of the save are checked.
            const std::size_t shown = Messages().size();
            headless::Click(TableControl(TableRole::TableSaveButton));
            EXPECT_EQ(ReadBytes(chosen), "name;costs;\r\nCourse;90;\r\n");
            EXPECT_EQ(ReadBytes(published), "name;costs;\r\nCourse;90;\r\n");
            // One message, the save confirmation, when the game can read the copy's name, and a
            // warning after it when it cannot.
            ASSERT_EQ(Messages().size(), shown + (c.gameReadsCopy ? 1 : 2));
            EXPECT_EQ(Messages()[shown].text, ReadLanguageText("4"));
            if (!c.gameReadsCopy) {
                EXPECT_EQ(Messages().back().kind, tk::MessageKind::Warning);
                EXPECT_EQ(Messages().back().text,
                          ReadLanguageText("59") + "\r\n\r\n" +
                              platform::DisplayPath(ProgramPathOf(published)));
            }
        });
        // Opens the table window, which runs the actions above and must be closed once they
        // return, so each case starts afresh.
        headless::Click(Role(CustomButton));
        EXPECT_FALSE(headless::IsOpen(kTableWindow));
    }
}

}  // namespace
