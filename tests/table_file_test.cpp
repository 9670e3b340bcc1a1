// Writing over a table file, and the translation of column keys to titles and
// back. The reading rules are those of the table document.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "state/app_state.h"
#include "table/table_file.h"
#include "table_editor/column_keys.h"
#include "tests/game_folder.h"

namespace {

TEST(TableFile, NoFileOrAClosedOneWritesNothing) {
    EXPECT_EQ(OpenForUpdate(""), 0);
    GameFolder folder;
    EXPECT_EQ(OpenForUpdate(folder.ProgramFolder() + "\\missing.txt"), 0);
    EXPECT_FALSE(folder.Exists("missing.txt"));
    WriteText(0, "x");
    EXPECT_FALSE(FinishWriting(0));
    CloseFile(0);

    folder.Write("t.txt", "a\r\n");
    const FileNumber file = OpenForUpdate(folder.ProgramFolder() + "\\t.txt");
    CloseFile(file);
    WriteText(file, "b");
    EXPECT_FALSE(FinishWriting(file));
    EXPECT_EQ(folder.Read("t.txt"), "a\r\n");
}

TEST(TableFile, WritingOverAFileEndsItWhereTheNewTextEnds) {
    GameFolder folder;
    folder.Write("t.txt", "a long first line;\r\nsecond;\r\n");
    const FileNumber file = OpenForUpdate(folder.ProgramFolder() + "\\t.txt");
    MoveToStart(file);
    WriteText(file, "x;");
    WriteText(file, "\r\n");
    EXPECT_TRUE(FinishWriting(file));
    EXPECT_EQ(folder.Read("t.txt"), "x;\r\n");

    // The file stays usable: written again from the start.
    MoveToStart(file);
    WriteText(file, std::string(3 << 20, 'y'));  // more than the write buffer holds
    EXPECT_TRUE(FinishWriting(file));
    EXPECT_EQ(folder.Read("t.txt"), std::string(3 << 20, 'y'));
    CloseFile(file);
}

TEST(TableFile, FailuresAreReported) {
    GameFolder folder;
    folder.Write("t.txt", "a;\r\nb;\r\n");
    const FileNumber file = OpenForUpdate(folder.ProgramFolder() + "\\t.txt");
    MoveToStart(file);
    WriteText(file, "c;\r\n");
    platform::FailNextCall(platform::FileCall::Write);
    EXPECT_FALSE(FinishWriting(file));
    EXPECT_EQ(folder.Read("t.txt"), "a;\r\nb;\r\n") << "not cut where the writing failed";

    // Text after a failed write would land where the failed text belonged.
    MoveToStart(file);
    platform::FailNextCall(platform::FileCall::Write);
    WriteText(file, std::string(2 << 20, 'x'));  // handed over at once, and refused
    WriteText(file, "later;\r\n");
    EXPECT_FALSE(FinishWriting(file));
    EXPECT_EQ(folder.Read("t.txt"), "a;\r\nb;\r\n");
    CloseFile(file);
}

// Titles come from the language file of a test folder.
class ColumnKeys : public testing::Test {
protected:
    void SetUp() override {
        ResetState();
        State().programFolder = folder.ProgramFolder();
        State().languageSection =
            std::string("L");  // not from a literal: GCC 12 warns wrongly there
    }
    void TearDown() override { ResetState(); }

    GameFolder folder;
};

TEST_F(ColumnKeys, TitlesFollowTheCatalogueChain) {
    folder.Write("language.ini",
                 "[L]\r\nname=topic\r\ntopic=Thema\r\ngenre1=Genre\r\ngenre2=Genre\r\n"
                 "start=\r\nend=Ende\r\n");
    struct Case {
        const char* key;
        const char* title;
    };
    const Case cases[] = {
        {"name", "Thema"},  // titled as the text "topic", which has a title of its own
        {"topic", "Thema"}, {"genre1", "Genre"},      {"start", ""},
        {"end", "Ende"},    {"gameplay", "gameplay"},  // a catalogue key the language lacks
        {"Name", "Name"},                              // keys match in their exact case
        {" name", " name"}, {"foo", "foo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyToTitle(c.key), c.title) << c.key;
    }
    // Back from titles: one key for a shared title, and the chain again.
    EXPECT_EQ(TitleToKey("Genre"), "genre1");
    EXPECT_EQ(TitleToKey("Thema"), "topic");
    EXPECT_EQ(TitleToKey("Ende"), "end");
    EXPECT_EQ(TitleToKey("foo"), "foo");
}

TEST_F(ColumnKeys, WithoutALanguageFileTitlesAreTheKeys) {
    for (const char* key : kColumnKeyCatalogue) {
        EXPECT_EQ(KeyToTitle(key), key);
        EXPECT_EQ(TitleToKey(key), key);
    }
}

}  // namespace
