// The language file we ship, and the start-up language and captions.
#include "ini/profile_access.h"
#include "localisation/language_choice.h"
#include "localisation/language_file.h"
#include "settings/setting_catalogue.h"
#include "table_editor/column_keys.h"
#include "tests/app_fixture.h"

namespace {

using namespace SettingsRole;

// The three sections every key of the shipped file must appear in.
constexpr const char* kSections[] = {"Chinese Simplified", "Chinese Traditional", "English"};

class Localisation : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A one-line settings file, so the program finds settings at start and fills its setting
        // list.
        folder.Write("data/ini.txt", "startMoney;1\r\n");
    }
};

TEST_F(Localisation, ShippedLanguageFileIsCompleteInEveryLanguage) {
    folder.AddLanguageFile();
    const std::string file = folder.ProgramFolder() + "\\language.ini";
    std::vector<std::string> keys = {"title", "language"};
    // Keys "1" to "35" are the numbered captions and messages; the setting names and column keys
    // of both catalogues follow them in the list.
    for (int key = 1; key <= 35; ++key) {
        keys.push_back(std::to_string(key));
    }
    keys.insert(keys.end(), kSettingCatalogue.begin(), kSettingCatalogue.end());
    keys.insert(keys.end(), kColumnKeyCatalogue.begin(), kColumnKeyCatalogue.end());
    for (const char* section : kSections) {
        for (const std::string& key : keys) {
            // The default stands out from any real text, so a key absent from a section fails with
            // that section and key named, while a present but empty value still passes.
            EXPECT_NE(ReadProfileValue(file, section, key, "<missing>"), "<missing>")
                << section << " lacks " << key;
        }
    }
}

TEST_F(Localisation, CaptionsFollowTheLanguageAndDefaultsFillTheGaps) {
    // Chinese Simplified has an empty title and three captions, English has only key 5, and there
    // is no Chinese Traditional section at all.
    folder.Write("language.ini",
                 "[Chinese Simplified]\r\ntitle=\r\n1=Group\r\n5=Keep\r\nlanguage=Lang\r\n"
                 "[English]\r\n5=Save\r\n");
    Start();
    // A title present but empty gives the version alone: the default is for a missing key.
    EXPECT_EQ(TextOf(SettingsEditorWindow), "          Version:1.13");
    EXPECT_EQ(TextOf(SettingsGroup), "Group");
    EXPECT_EQ(TextOf(SaveButton), "Keep");
    EXPECT_EQ(TextOf(LanguageLabel), "Lang");

    // Item 2 is English: with only key 5 there, the title takes its default, the group caption is
    // empty and the label falls back to its key "language".
    tk::headless::Pick(Role(change), 2);
    EXPECT_EQ(TextOf(SettingsEditorWindow), "Brask Tools          Version:1.13");
    EXPECT_EQ(TextOf(SettingsGroup), "");
    EXPECT_EQ(TextOf(SaveButton), "Save");
    EXPECT_EQ(TextOf(LanguageLabel), "language");

    // A section the file lacks gives every default.
    tk::headless::Pick(Role(change), 1);
    // Key 5 has no default of its own, so Save is empty, while a setting name shows its catalogue
    // key and the language item shows its bracketed section name.
    EXPECT_EQ(TextOf(SaveButton), "");
    EXPECT_EQ(tk::ItemText(Role(SettingList), 6), "startMoney");
    EXPECT_EQ(tk::ItemText(Role(change), 1), "[Chinese Traditional]");
}

TEST_F(Localisation, AnEditedLanguageFileShowsAtTheNextRead) {
    folder.Write("language.ini", "[Chinese Simplified]\r\n9=old\r\n");
    Start();
    EXPECT_EQ(ReadLanguageText("9"), "old");
    // The file changes without a restart, so the second read sees the new text only if the program
    // reads the file again on each lookup.
    folder.Write("language.ini", "[Chinese Simplified]\r\n9=new text\r\n");
    EXPECT_EQ(ReadLanguageText("9"), "new text");
}

TEST_F(Localisation, TheMendedMessagesSaySomethingWithAnOlderLanguageFile) {
    // The file holds only key 4, so the message's own key is missing and its fallback text must
    // show instead of an empty box.
    folder.Write("language.ini", "[Chinese Simplified]\r\n4=ok\r\n");
    Start();
    ShowLanguageMessage(messages::kSettingsNotSaved);
    EXPECT_EQ(Messages().back().text, messages::kSettingsNotSaved.fallback);
    EXPECT_FALSE(Messages().back().text.empty());
}

}  // namespace
