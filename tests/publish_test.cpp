// Publishing the game's edited files into Brask Plus, in each language.
#include <algorithm>
#include <filesystem>

#include "backup/publish.h"
#include "localisation/language_file.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/app_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace SettingsRole;

// Every file under Brask Plus, relative to it, sorted.
std::vector<std::string> PublishedFiles(const GameFolder& folder) {
    std::vector<std::string> files;
    // The walk goes into every subfolder and keeps regular files only, with paths relative to
    // Brask Plus in '/' form so they compare with the cases' lists.
    for (const auto& entry : fs::recursive_directory_iterator(folder.At("Brask Plus"))) {
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), folder.At("Brask Plus")).generic_string());
        }
    }
    // Sorted, since the order of a directory walk is unspecified.
    std::sort(files.begin(), files.end());
    return files;
}

class Publish : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // File-browser starts are recorded, so the tests can read which folders the program asked
        // to open.
        platform::RecordFileBrowserStarts();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", "startMoney;5000\r\n");
        folder.Write("data/research.txt", "research\r\n");
        folder.Write("data/genres1.txt", "genres1\r\n");
        folder.Write("data/genres1_en.txt", "genres1_en\r\n");
        // Trainings in folders 1, 3 and 4: each language publishes exactly one of them.
        for (const char* n : {"1", "3", "4"}) {
            folder.Write(std::string("data/") + n + "/trainings.txt", std::string("t") + n);
        }
        Start();
    }

    // An item index of the language box: 0, 1 or 2.
    void ChooseLanguage(int item) { tk::headless::Pick(Role(change), item); }
};

TEST_F(Publish, EachLanguageCopiesItsFilesThenOpensTheFolder) {
    struct Case {
        int item;
        std::vector<std::string> files;
        const char* rating;  // the published rating table and its source
        const char* ratingSource;
    };
    // Item 0 publishes data/4, item 1 data/3 and item 2 data/1. Item 2 also publishes the English
    // rating table under "ggenres1_en.txt" with genres1_en.txt's content.
    const Case cases[] = {
        {0,
         {"data/4/trainings.txt", "genres1.txt", "ini.txt", "research.txt"},
         "genres1.txt",
         "genres1\r\n"},
        {1,
         {"data/3/trainings.txt", "genres1.txt", "ini.txt", "research.txt"},
         "genres1.txt",
         "genres1\r\n"},
        {2,
         {"data/1/trainings.txt", "ggenres1_en.txt", "ini.txt", "research.txt"},
         "ggenres1_en.txt",
         "genres1_en\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Emptied before each case, so a file published for an earlier language cannot be counted
        // again.
        fs::remove_all(folder.At("Brask Plus"));
        ChooseLanguage(c.item);
        // Counted before the click, so each case can demand exactly one new message and one new
        // browser start.
        const std::size_t shown = Messages().size();
        const std::size_t started = platform::RecordedFileBrowserStarts().size();
        tk::headless::Click(Role(PublishButton));

        EXPECT_EQ(PublishedFiles(folder), c.files);
        EXPECT_EQ(folder.Read(std::string("Brask Plus/") + c.rating), c.ratingSource);
        EXPECT_EQ(folder.Read("Brask Plus/ini.txt"), "startMoney;5000\r\n");
        ASSERT_EQ(Messages().size(), shown + 1);
        EXPECT_EQ(Messages().back().caption, "HELP");
        EXPECT_EQ(Messages().back().kind, tk::MessageKind::SystemModalInformation);
        EXPECT_EQ(Messages().back().text, ReadLanguageText("23"));
        ASSERT_EQ(platform::RecordedFileBrowserStarts().size(), started + 1);
        EXPECT_EQ(platform::RecordedFileBrowserStarts().back(),
                  folder.ProgramFolder() + "\\Brask Plus\\");
    }
}

TEST_F(Publish, AFailedCopyIsNamedInsteadOfTheSuccessMessage) {
    fs::remove(folder.At("data/4/trainings.txt"));  // missing: nothing to publish, no failure
    fs::create_directories(folder.At("Brask Plus/ini.txt"));  // a folder where the copy goes
    tk::headless::Click(Role(PublishButton));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().kind, tk::MessageKind::Warning);
    // The warning must name key "28"'s text and the target that failed.
    EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("28"),
                             folder.ProgramFolder() + "\\Brask Plus\\ini.txt"));
    // The failed copy does not stop the rest: research.txt is still published.
    EXPECT_EQ(folder.Read("Brask Plus/research.txt"), "research\r\n");
    EXPECT_FALSE(folder.Exists("Brask Plus/data/4/trainings.txt"));
    // The folder is still opened after a failure.
    EXPECT_FALSE(platform::RecordedFileBrowserStarts().empty());
}

}  // namespace
