// The settings editor as a user drives it: pick, focus, type, leave, Save,
// switch the language, close.
#include <algorithm>

#include "localisation/language_file.h"
#include "platform/platform.h"
#include "settings/setting_catalogue.h"
#include "tests/app_fixture.h"

namespace {

using namespace SettingsRole;
using tk::headless::Click;
using tk::headless::Focus;
using tk::headless::Pick;
using tk::headless::Type;

// Both lists hold the catalogue in the same order, so one index addresses a setting's displayed
// name in SettingList and its key in INI. Picking in SettingList moves the INI selection to the
// same position.
constexpr int kStartMoney = 6;  // position of startMoney in the catalogue
constexpr int kStartDate = 5;   // position of startDate

// Each test starts from a language file and a settings file holding a comment line and a value
// that itself contains a ';', then calls Start to open the editor.
class SettingsEditor : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        folder.AddLanguageFile();
        folder.Write("data/ini.txt", kSettings);
    }

    // What a user does to give a setting a new value: click in, replace the text.
    void Enter(const std::string& text) {
        Focus(Role(ValueEdit));
        // Selecting everything first makes the typed text replace the current value instead of
        // being inserted into it.
        tk::SelectAllText(Role(ValueEdit));
        Type(text);
    }

    // The second ';' in the startMoney line belongs to the value: the editor shows it as '='
    // (5000=x), because the working profile uses '=' where the settings file has ';'.
    static constexpr const char* kSettings =
        "; settings\r\nstartDate;1976\r\nstartMoney;5000;x\r\n";
};

TEST_F(SettingsEditor, StartsInChineseSimplifiedWithBothListsFilled) {
    Start();
    EXPECT_EQ(TextOf(SettingsEditorWindow), "Brask \xB9\xA4\xBE\xDF\xCF\xE4          Version:1.13");
    EXPECT_EQ(TextOf(SaveButton), ReadLanguageText("5"));
    EXPECT_EQ(TextOf(AboutButton), "About");
    EXPECT_EQ(tk::Selection(Role(change)), 0);
    // 104 is the catalogue's length: every catalogued setting is listed whether or not the
    // settings file holds it, as autoSave at position 0 shows.
    ASSERT_EQ(tk::ItemCount(Role(SettingList)), 104);
    ASSERT_EQ(tk::ItemCount(Role(INI)), 104);
    EXPECT_EQ(tk::ItemText(Role(INI), kStartMoney), "startMoney");
    // SettingList shows names from the language file, while the hidden INI list holds the keys
    // looked up in the settings file.
    EXPECT_NE(tk::ItemText(Role(SettingList), kStartMoney), "startMoney");
    EXPECT_FALSE(tk::IsEnabled(Role(ValueEdit)));
    EXPECT_FALSE(tk::IsEnabled(Role(SaveButton)));
    EXPECT_FALSE(tk::IsShown(Role(INI)));
    // Start has already built the working profile: an [ini] heading, then each settings line with
    // ';' turned into '=', line ends kept, so the comment line becomes '= settings'.
    EXPECT_EQ(folder.Read("data/nolt.ini"),
              "[ini]\r\n= settings\r\nstartDate=1976\r\nstartMoney=5000=x\r\n");
}

TEST_F(SettingsEditor, PickTypeLeaveAndSave) {
    Start();
    Pick(Role(SettingList), kStartMoney);
    EXPECT_EQ(tk::Selection(Role(INI)), kStartMoney);
    EXPECT_EQ(TextOf(ValueEdit), "5000=x");
    EXPECT_FALSE(tk::IsEnabled(Role(SaveButton)));

    Enter("a=b");
    EXPECT_TRUE(tk::IsEnabled(Role(SaveButton)));
    const std::size_t before = Messages().size();
    Click(Role(SaveButton));

    // Going back, '=' turns into ';' again, so the typed a=b is saved as two ';'-separated parts
    // while the profile keeps a=b.
    EXPECT_EQ(folder.Read("data/ini.txt"), "; settings\r\nstartDate;1976\r\nstartMoney;a;b\r\n");
    EXPECT_EQ(TextOf(ValueEdit), "a=b");
    EXPECT_NE(folder.Read("data/nolt.ini").find("startMoney=a=b\r\n"), std::string::npos);
    // A successful Save reports with exactly one information message, and Save stays enabled
    // afterwards.
    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(Messages().back().caption, "HELP");
    EXPECT_EQ(Messages().back().kind, tk::MessageKind::Information);
    EXPECT_EQ(Messages().back().text, ReadLanguageText("4"));
    EXPECT_TRUE(tk::IsEnabled(Role(SaveButton)));
}

// The settings file is GBK on every system: a character GBK lacks (a Korean
// one here) is refused as it is typed, and the rest goes in.
TEST_F(SettingsEditor, ACharacterTheSettingsFileCannotHoldIsRefused) {
    Start();
    Pick(Role(SettingList), kStartMoney);
    Enter(platform::Utf8ToAnsi("9\xED\x95\x9C\xE9\x87\x91"));  // 9, 한, 金
    // The refused character is dropped while typing, so only the digit and the other character's
    // GBK bytes are left to be saved.
    EXPECT_EQ(TextOf(ValueEdit), "9\xBD\xF0");
    Click(Role(SaveButton));
    EXPECT_EQ(folder.Read("data/ini.txt"),
              "; settings\r\nstartDate;1976\r\nstartMoney;9\xBD\xF0\r\n");
}

TEST_F(SettingsEditor, OneSaveCarriesEverySettingEdited) {
    Start();
    Pick(Role(SettingList), kStartDate);
    Enter("1980");
    Pick(Role(SettingList), kStartMoney);  // leaving ValueEdit stores 1980
    Enter("99");
    Click(Role(SaveButton));
    // Each value replaces everything after the key on its line, so 5000;x loses its second part.
    EXPECT_EQ(folder.Read("data/ini.txt"), "; settings\r\nstartDate;1980\r\nstartMoney;99\r\n");
}

TEST_F(SettingsEditor, ASettingTheFileLacksIsAddedEmptyAtTheEnd) {
    Start();
    // autoSave has no line in the settings file, so the value box starts empty.
    Pick(Role(SettingList), 0);  // autoSave
    EXPECT_EQ(TextOf(ValueEdit), "");
    Focus(Role(ValueEdit));
    // Focusing without typing is enough for Save to write the key, with an empty value, after the
    // file's last line.
    Click(Role(SaveButton));
    EXPECT_EQ(folder.Read("data/ini.txt"),
              "; settings\r\nstartDate;1976\r\nstartMoney;5000;x\r\nautoSave;\r\n");
}

TEST_F(SettingsEditor, LanguageSwitchRelabelsAndKeepsTheEditedSetting) {
    Start();
    Pick(Role(SettingList), kStartMoney);
    Enter("7");
    // Item 2 of the language list is English: the window, buttons and setting names below switch
    // to English texts.
    Pick(Role(change), 2);

    EXPECT_EQ(TextOf(SettingsEditorWindow), "Brask Tools          Version:1.13");
    EXPECT_EQ(TextOf(SaveButton), "Save");
    EXPECT_EQ(TextOf(LanguageLabel), "Language:");
    EXPECT_EQ(TextOf(AboutButton), "About");
    EXPECT_EQ(tk::ItemText(Role(SettingList), kStartMoney), "Start money");
    EXPECT_EQ(tk::ItemCount(Role(SettingList)), 104);
    // The switch refills SettingList and clears its selection, but the INI selection and the typed
    // 7 in the value box are kept.
    EXPECT_EQ(tk::Selection(Role(SettingList)), -1);
    EXPECT_EQ(tk::ItemCount(Role(INI)), 104);
    EXPECT_EQ(tk::Selection(Role(INI)), kStartMoney);
    EXPECT_TRUE(tk::IsEnabled(Role(SettingList)));
    EXPECT_TRUE(tk::IsEnabled(Role(change)));
    // Save is disabled after the switch even with 7 typed; it comes back only with the next edit.
    EXPECT_FALSE(tk::IsEnabled(Role(SaveButton)));
    EXPECT_EQ(TextOf(ValueEdit), "7");

    Enter("8");
    EXPECT_TRUE(tk::IsEnabled(Role(SaveButton)));
    Click(Role(SaveButton));
    EXPECT_EQ(folder.Read("data/ini.txt"), "; settings\r\nstartDate;1976\r\nstartMoney;8\r\n");
    EXPECT_EQ(Messages().back().text, "Saved.");

    Pick(Role(change), 1);
    EXPECT_EQ(TextOf(SaveButton), ReadLanguageText("5"));
    EXPECT_EQ(ReadLanguageText("5"), "\x83\xA6\xB4\xE6");  // 儲存 in GBK
    EXPECT_EQ(tk::ItemCount(Role(INI)), 104);
}

TEST_F(SettingsEditor, ClosingWithoutSaveKeepsTheSettingsFile) {
    Start();
    Pick(Role(SettingList), kStartMoney);
    Enter("1");
    // Moving focus away from the value box stores the typed value in the working profile at once,
    // before any Save.
    Focus(Role(SettingList));
    EXPECT_NE(folder.Read("data/nolt.ini").find("startMoney=1\r\n"), std::string::npos);
    tk::headless::Close(kSettingsWindow);
    EXPECT_FALSE(tk::headless::IsOpen(kSettingsWindow));
    // Closing without Save leaves the settings file as it was and deletes the working profile.
    EXPECT_EQ(folder.Read("data/ini.txt"), kSettings);
    EXPECT_FALSE(folder.Exists("data/nolt.ini"));
}

// Closing the main window with a value that differs from the settings file
// asks first; a value stored as it was, or edited back, asks nothing.
TEST_F(SettingsEditor, UnsavedSettingsAreAskedForBeforeClosing) {
    struct Case {
        const char* what;
        tk::Answer answer;
        bool closes;
        std::string saved;
    };
    // Cancel keeps the window open and writes nothing, No closes without writing, and Yes saves
    // before closing.
    const Case cases[] = {
        {"Cancel", tk::Answer::Cancel, false, kSettings},
        {"No", tk::Answer::No, true, kSettings},
        {"Yes", tk::Answer::Yes, true, "; settings\r\nstartDate;1976\r\nstartMoney;7000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("data/ini.txt", kSettings);
        StartAgain();
        Pick(Role(SettingList), kStartDate);
        // These edits end on the values the file already holds, so the close below must ask no
        // question.
        Enter("1976");  // as it was
        Pick(Role(SettingList), kStartMoney);
        Enter("6000");
        Pick(Role(SettingList), kStartDate);
        Pick(Role(SettingList), kStartMoney);
        Enter("5000=x");  // back to what the file holds
        Pick(Role(SettingList), kStartDate);
        const std::size_t asked = tk::headless::Questions().size();
        tk::headless::Close(kSettingsWindow);
        EXPECT_EQ(tk::headless::Questions().size(), asked) << "nothing to save";
        StartAgain();

        Pick(Role(SettingList), kStartMoney);
        Enter("7000");  // still being typed when the close command comes
        // The answer is queued before the close, so the headless toolkit gives it to the question
        // that the close raises.
        tk::headless::AnswerNextQuestion(c.answer);
        tk::headless::Close(kSettingsWindow);
        ASSERT_EQ(tk::headless::Questions().size(), asked + 1);
        EXPECT_EQ(tk::headless::Questions().back().text, ReadLanguageText("35"));
        EXPECT_EQ(tk::headless::IsOpen(kSettingsWindow), !c.closes);
        EXPECT_EQ(folder.Read("data/ini.txt"), c.saved);
    }
}

TEST_F(SettingsEditor, AWorkingProfileDeletedDuringTheRunLosesNothingAtSave) {
    Start();
    Pick(Role(SettingList), kStartDate);
    Enter("1990");
    // Leaving the box stores 1990 in the working profile just before that file is deleted; Save
    // must still write it along with 42.
    Focus(Role(SettingList));
    std::filesystem::remove(folder.At("data/nolt.ini"));
    Pick(Role(SettingList), kStartMoney);
    Enter("42");
    Click(Role(SaveButton));
    EXPECT_EQ(folder.Read("data/ini.txt"), "; settings\r\nstartDate;1990\r\nstartMoney;42\r\n");
    EXPECT_EQ(Messages().back().caption, "HELP");
    EXPECT_EQ(Messages().back().kind, tk::MessageKind::Information);
}

TEST_F(SettingsEditor, ASaveThatCannotWriteWarnsInsteadOfConfirming) {
    Start();
    Pick(Role(SettingList), kStartMoney);
    Enter("1");
    // A folder standing where the settings file was cannot be replaced.
    std::filesystem::remove(folder.At("data/ini.txt"));
    std::filesystem::create_directories(folder.At("data/ini.txt/held"));
    // A failed write brings a warning naming the file instead of the information message of a
    // successful Save, and the folder stays in place.
    Click(Role(SaveButton));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().kind, tk::MessageKind::Warning);
    EXPECT_EQ(Messages().back().caption, "HELP");
    EXPECT_TRUE(NamesFailure(Messages().back().text, ReadLanguageText("25"),
                             folder.ProgramFolder() + "\\data\\ini.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.At("data/ini.txt")));
}

TEST_F(SettingsEditor, WithoutALanguageFileEveryTextHasItsDefault) {
    std::filesystem::remove(folder.At("language.ini"));
    Start();
    EXPECT_EQ(TextOf(SettingsEditorWindow), "Brask Tools          Version:1.13");
    // Without a language file the label has its built-in text, the Save button has none and the
    // list shows the catalogue's own entries.
    EXPECT_EQ(TextOf(LanguageLabel), "language");
    EXPECT_EQ(TextOf(SaveButton), "");
    for (int i = 0; i < 104; ++i) {
        EXPECT_EQ(tk::ItemText(Role(SettingList), i),
                  kSettingCatalogue[static_cast<std::size_t>(i)]);
    }
    Pick(Role(SettingList), kStartMoney);
    EXPECT_EQ(TextOf(ValueEdit), "5000=x");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().front().text, "");  // the backup message, in no language
}

TEST_F(SettingsEditor, TheIniSectionMapsASettingToAnotherKey) {
    // An [INI] entry in the language file redirects startMoney to the key money, so the value
    // shown and saved is money's and the startMoney line is left alone.
    folder.Write("language.ini", "[INI]\r\nstartMoney=money\r\n");
    folder.Write("data/ini.txt", "startMoney;1\r\nmoney;2\r\n");
    Start();
    Pick(Role(SettingList), kStartMoney);
    EXPECT_EQ(TextOf(ValueEdit), "2");
    Enter("3");
    Click(Role(SaveButton));
    EXPECT_EQ(folder.Read("data/ini.txt"), "startMoney;1\r\nmoney;3\r\n");
}

}  // namespace
