// The INI service, profile access and the settings file conversion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ini/profile_access.h"
#include "localisation/language_file.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "settings/settings_conversion.h"
#include "state/app_state.h"
#include "tests/game_folder.h"
#include "toolkit/headless/headless.h"

namespace {

using namespace std::string_literals;

// Each test starts from fresh program state and a fresh headless toolkit, with the program folder
// pointed at a new temporary game folder.
class Settings : public testing::Test {
protected:
    void SetUp() override {
        ResetState();
        tk::headless::Reset();
        State().programFolder = folder.ProgramFolder();
    }
    // a and c are stored, with the working profile removed from outside in between.
    void EditWhileTheWorkingProfileIsRemoved() {
        folder.Write("data/ini.txt", "a;1\r\nb;2\r\nc;3\r\n");
        BuildWorkingProfile();
        StoreSettingValue("a", "10");
        // Deleting the profile between the two stores means the second store finds no file; a=10
        // can then survive only through values the program keeps apart from the profile.
        std::filesystem::remove(folder.At("data/nolt.ini"));
        StoreSettingValue("c", "30");
    }

    // Builds the backslash-separated path string that the program's own functions take, whereas
    // folder.At gives a std::filesystem path for the test's direct file access.
    std::string Path(const std::string& relative) const {
        return folder.ProgramFolder() + "\\" + relative;
    }

    GameFolder folder;
    std::string failure;  // what a failed Save says
};

struct ReadCase {
    std::string file, section, key, expected;
};

TEST_F(Settings, ReadsValuesByTheServiceRules) {
    // The cases show the reading rules: section and key names compare without case and with blanks
    // trimmed, matching quotes are stripped, ';' starts a comment only at the start of a line, the
    // first of two equal keys wins, and a heading ends at its first ']'.
    const ReadCase cases[] = {
        {"[Sec]\r\nKey=Value\r\n", "sec", "KEY", "Value"},
        {"  [ sec ] \nk = v \n", "sec", "k", "v"},
        {"[s]\rk=v\r", "s", "k", "v"},
        {"[s]\r\nk=\"quoted\"\r\n", "s", "k", "quoted"},
        {"[s]\r\nk='single'\r\n", "s", "k", "single"},
        {"[s]\r\nk=\"open\r\n", "s", "k", "\"open"},
        {"[s]\r\n;k=comment\r\nk=w", "s", "k", "w"},
        {"[s]\r\nk=;x", "s", "k", ";x"},
        {"[s]\r\nk=a=b", "s", "k", "a=b"},
        {"[s]\r\nk=\r\n", "s", "k", ""},
        {"[s]\r\nk=1\r\nk=2\r\n", "s", "k", "1"},
        {"[s]x]\r\nk=1", "s", "k", "1"},
        // Only the first section of a name is searched.
        {"[s]\r\na=1\r\n[S]\r\nb=2\r\n", "s", "b", "default"},
        // Lines before the first heading belong to no section.
        {"k=1\r\n[s]\r\n", "s", "k", "default"},
        {"[s]\r\nk=1\r\n", "other", "k", "default"},
        {"[s]\r\nk=1\r\n", "s", "other", "default"},
    };
    for (const ReadCase& c : cases) {
        folder.Write("case.ini", c.file);
        EXPECT_EQ(ReadProfileValue(Path("case.ini"), c.section, c.key, "default"), c.expected)
            << testing::PrintToString(c.file);
    }
    // A missing file is not an error: it gives the default.
    EXPECT_EQ(ReadProfileValue(Path("missing.ini"), "s", "k", "default"), "default");
}

TEST_F(Settings, ReadSkipsLeadingBlanksAndCutsLongValues) {
    folder.Write("a.ini", "[Chinese Simplified]\r\nkey=value\r\nlong=" + std::string(12000, 'x'));
    EXPECT_EQ(ReadProfileValue(Path("a.ini"), "chinese simplified", "KEY"), "value");
    // Leading blanks, tabs and control bytes are skipped in the path, the section and the key
    // before the lookup.
    EXPECT_EQ(ReadProfileValue(" \t" + Path("a.ini"), "\x01 Chinese Simplified", "  key"), "value");
    // Values are cut to 10239 characters, and so is a default that is returned.
    EXPECT_EQ(ReadProfileValue(Path("a.ini"), "Chinese Simplified", "long"),
              std::string(10239, 'x'));
    EXPECT_EQ(ReadProfileValue(Path("a.ini"), "s", "missing", std::string(12000, 'd')),
              std::string(10239, 'd'));
    // An empty name, once blanks are skipped, reads the empty text even with a default.
    EXPECT_EQ(ReadProfileValue(Path("a.ini"), " ", "key", "default"), "");
    EXPECT_EQ(ReadProfileValue(Path("a.ini"), "s", "", "default"), "");
}

TEST_F(Settings, AnEditedFileShowsAtTheNextRead) {
    folder.Write("a.ini", "[s]\r\nk=1\r\n");
    // The second read sees the rewritten file and the third the removed one, so nothing read
    // earlier is kept between calls.
    EXPECT_EQ(ReadProfileValue(Path("a.ini"), "s", "k"), "1");
    folder.Write("a.ini", "[s]\r\nk=22\r\n");
    EXPECT_EQ(ReadProfileValue(Path("a.ini"), "s", "k"), "22");
    std::filesystem::remove(folder.At("a.ini"));
    EXPECT_EQ(ReadProfileValue(Path("a.ini"), "s", "k", "gone"), "gone");
}

struct WriteCase {
    std::string before, section, key, value, after;
};

TEST_F(Settings, WritesChangeOnlyTheKeysLine) {
    // The key matches regardless of case, and its line keeps its own spelling, indentation and
    // line end while only the text after '=' is replaced, blanks included. Zero bytes elsewhere
    // survive, a repeated section has only its first key changed, and a CRLF is added before an
    // insertion that follows a line without a line end.
    const WriteCase cases[] = {
        {"[ini]\r\nA=1\r\nb=2\r\n", "ini", "a", "x", "[ini]\r\nA=x\r\nb=2\r\n"},
        {"; top\n[ini]\nk=1\n\n", "ini", "k", "9", "; top\n[ini]\nk=9\n\n"},
        {"[ini]\r\n  Key =1\r\n", "ini", "key", " a ", "[ini]\r\n  Key = a \r\n"},
        {"[ini]\r\nk=1\r\nz=\0\0\r\n"s, "ini", "k", "2", "[ini]\r\nk=2\r\nz=\0\0\r\n"s},
        {"[ini]\r\nk=1\r\n[ini]\r\nk=3\r\n", "ini", "k", "2", "[ini]\r\nk=2\r\n[ini]\r\nk=3\r\n"},
        // A new key goes after the section's last key line.
        {"[ini]\r\na=1\r\n\r\n;c\r\n[x]\r\n", "ini", "b", "2",
         "[ini]\r\na=1\r\nb=2\r\n\r\n;c\r\n[x]\r\n"},
        {"[ini]\r\n", "ini", "k", "v", "[ini]\r\nk=v\r\n"},
        {"[ini]\r\na=1", "ini", "b", "2", "[ini]\r\na=1\r\nb=2\r\n"},
        // A new section goes at the end.
        {"x=1", "s", "k", "v", "x=1\r\n[s]\r\nk=v\r\n"},
        {"x\n", "s", "k", "v", "x\n[s]\r\nk=v\r\n"},
        {"", "s", "k", "v", "[s]\r\nk=v\r\n"},
    };
    for (const WriteCase& c : cases) {
        folder.Write("case.ini", c.before);
        EXPECT_TRUE(WriteProfileValue(Path("case.ini"), c.section, c.key, c.value));
        EXPECT_EQ(folder.Read("case.ini"), c.after) << testing::PrintToString(c.before);
    }
    EXPECT_TRUE(WriteProfileValue(Path("new.ini"), "s", "k", "v"));
    EXPECT_EQ(folder.Read("new.ini"), "[s]\r\nk=v\r\n");
    // A missing file is created, but a missing folder makes the write return false.
    EXPECT_FALSE(WriteProfileValue(Path("no\\such\\folder.ini"), "s", "k", "v"));
}

struct ConversionCase {
    std::string settings, profile, saved;
};

TEST_F(Settings, ConversionRoundTripHoldsByteForByte) {
    // The profile adds an [ini] heading and turns each ';' into '='. Save drops leading blank
    // lines, removes the lowercase text [ini] wherever it stands and turns '=' back into ';', so
    // an '=' already in the settings text comes back as ';'. Reading stops at the first zero byte
    // or 0x1A, and a ';' right after a first byte such as 0xB0 is taken as part of that character
    // and left unchanged.
    const ConversionCase cases[] = {
        {"\r\n\r\nautoSave;1\r\n", "[ini]\r\n\r\n\r\nautoSave=1\r\n", "autoSave;1\r\n"},
        {"note=a;b\r\n", "[ini]\r\nnote=a=b\r\n", "note;a;b\r\n"},
        {"k;[ini]x\r\n[ini]\r\n", "[ini]\r\nk=[ini]x\r\n[ini]\r\n", "k;x\r\n\r\n"},
        {"k;[INI]\r\n", "[ini]\r\nk=[INI]\r\n", "k;[INI]\r\n"},
        {"; comment\r\nk;1", "[ini]\r\n= comment\r\nk=1", "; comment\r\nk;1"},
        {"", "[ini]\r\n", ""},
        {"k;\xB0;x\r\n", "[ini]\r\nk=\xB0;x\r\n", "k;\xB0;x\r\n"},
        {"a;1\r\n\0rest;2\r\n"s, "[ini]\r\na=1\r\n", "a;1\r\n"},
        {"a;1\x1A;junk", "[ini]\r\na=1", "a;1"},
        {"\rk;1", "[ini]\r\n\rk=1", "\rk;1"},
        {"\n\r\nk;1", "[ini]\r\n\n\r\nk=1", "\n\r\nk;1"},
        {"a;1\r\n\r\nb;2", "[ini]\r\na=1\r\n\r\nb=2", "a;1\r\n\r\nb;2"},
    };
    for (const ConversionCase& c : cases) {
        folder.Write("data/ini.txt", c.settings);
        BuildWorkingProfile();
        EXPECT_EQ(folder.Read("data/nolt.ini"), c.profile) << testing::PrintToString(c.settings);
        EXPECT_TRUE(WriteBackSettings(failure));
        EXPECT_EQ(folder.Read("data/ini.txt"), c.saved) << testing::PrintToString(c.settings);
        // Deleting the profile after each case makes the next BuildWorkingProfile start from
        // nothing.
        DeleteWorkingProfile();
        EXPECT_FALSE(folder.Exists("data/nolt.ini"));
    }
}

TEST_F(Settings, StoredValuesReachTheSettingsFileAtTheEndOfTheSection) {
    folder.Write("data/ini.txt", "a;1\r\nb;x;y\r\n");
    BuildWorkingProfile();
    // A stored value's '=' becomes ';' at save, and a key the file lacks is appended at the end of
    // the section even with an empty value; the profile keeps the '=' form.
    StoreSettingValue("a", "p=q");
    StoreSettingValue("new", "");
    EXPECT_TRUE(WriteBackSettings(failure));
    EXPECT_EQ(folder.Read("data/ini.txt"), "a;p;q\r\nb;x;y\r\nnew;\r\n");
    EXPECT_EQ(folder.Read("data/nolt.ini"), "[ini]\r\na=p=q\r\nb=x=y\r\nnew=\r\n");
}

TEST_F(Settings, WholeFileWriteIsAtomic) {
    folder.Write("data/ini.txt", "old;content\r\n");
    // The next file write fails, so WriteWholeFile must return false, keep the old text and leave
    // only the settings file in the folder.
    platform::FailNextCall(platform::FileCall::Write);
    EXPECT_FALSE(WriteWholeFile(Path("data\\ini.txt"), std::string(100000, 'n')));
    EXPECT_EQ(folder.Read("data/ini.txt"), "old;content\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(folder.At("data"))) {
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
    EXPECT_TRUE(WriteWholeFile(Path("data\\ini.txt"), "new;content"));
    EXPECT_EQ(folder.Read("data/ini.txt"), "new;content");
}

TEST_F(Settings, AWorkingProfileRemovedFromOutsideLosesNoSetting) {
    EditWhileTheWorkingProfileIsRemoved();
    EXPECT_TRUE(WriteBackSettings(failure));
    EXPECT_EQ(folder.Read("data/ini.txt"), "a;10\r\nb;2\r\nc;30\r\n");
}

TEST_F(Settings, ASaveThatCannotRebuildKeepsEveryStoredValueForTheNextTry) {
    EditWhileTheWorkingProfileIsRemoved();
    std::filesystem::rename(folder.At("data/ini.txt"), folder.At("data/away.txt"));
    std::filesystem::create_directories(folder.At("data/ini.txt"));
    // With a folder where the settings file stands, Save fails and the profile holds only the
    // value stored after its removal, yet the next Save still writes a=10, so stored values are
    // kept outside the profile for another try.
    EXPECT_FALSE(WriteBackSettings(failure));
    EXPECT_EQ(folder.Read("data/nolt.ini"), "[ini]\r\nc=30\r\n");

    std::filesystem::remove(folder.At("data/ini.txt"));
    std::filesystem::rename(folder.At("data/away.txt"), folder.At("data/ini.txt"));
    EXPECT_TRUE(WriteBackSettings(failure));
    EXPECT_EQ(folder.Read("data/ini.txt"), "a;10\r\nb;2\r\nc;30\r\n");
}

TEST_F(Settings, ASettingsFileThatCannotBeReadIsNeverOverwritten) {
    // A folder where the settings file should be cannot be opened as a file.
    std::filesystem::create_directories(folder.At("data/ini.txt"));
    BuildWorkingProfile();
    // An unreadable settings file yields a profile with only its heading, and Save refuses rather
    // than write that back.
    EXPECT_EQ(folder.Read("data/nolt.ini"), "[ini]\r\n");
    StoreSettingValue("a", "1");
    EXPECT_FALSE(WriteBackSettings(failure));
    EXPECT_TRUE(std::filesystem::is_directory(folder.At("data/ini.txt")));
}

TEST_F(Settings, LeadingBlankLinesGoAtSaveHoweverMany) {
    std::string blank;
    // 100000 blank lines before the first setting show that dropping them has no fixed limit; the
    // blank line between settings stays.
    for (int i = 0; i < 100000; ++i) {
        blank += "\r\n";
    }
    folder.Write("data/ini.txt", blank + "a;1\r\n\r\nb;2");
    BuildWorkingProfile();
    EXPECT_TRUE(WriteBackSettings(failure));
    EXPECT_EQ(folder.Read("data/ini.txt"), "a;1\r\n\r\nb;2");
}

TEST_F(Settings, ASettingsFileReadInPartIsNeverWrittenBackAsItStands) {
    folder.AddLanguageFile();
    State().languageSection = "English";
    folder.Write("data/ini.txt", "a;1\r\nb;2\r\n");
    // The next read fails, so the working profile is built empty and one warning names the
    // settings file.
    platform::FailNextCall(platform::FileCall::Read);
    BuildWorkingProfile();
    EXPECT_EQ(folder.Read("data/nolt.ini"), "[ini]\r\n") << "nothing built from a failed read";
    ASSERT_EQ(tk::headless::Messages().size(), 1u);
    EXPECT_EQ(tk::headless::Messages()[0].kind, tk::MessageKind::Warning);
    EXPECT_TRUE(NamesFailure(tk::headless::Messages()[0].text, ReadLanguageText("29"),
                             Path("data\\ini.txt")));

    StoreSettingValue("b", "20");
    // Save reads the settings file again instead of writing back the empty profile, so a;1
    // survives next to the stored b.
    EXPECT_TRUE(WriteBackSettings(failure));
    EXPECT_EQ(folder.Read("data/ini.txt"), "a;1\r\nb;20\r\n");
}

TEST_F(Settings, AStoreThatFailedIsRebuiltAtSave) {
    folder.Write("data/ini.txt", "a;1\r\nb;2\r\n");
    BuildWorkingProfile();
    // Failing the next write makes this store miss the profile, which keeps a=1; Save has to
    // rebuild from the settings file and the stored values.
    platform::FailNextCall(
        platform::FileCall::Write);  // a full disk, or a scanner holding the file
    StoreSettingValue("a", "10");
    EXPECT_EQ(folder.Read("data/nolt.ini"), "[ini]\r\na=1\r\nb=2\r\n");
    EXPECT_TRUE(WriteBackSettings(failure));
    EXPECT_EQ(folder.Read("data/ini.txt"), "a;10\r\nb;2\r\n");
}

TEST_F(Settings, AWorkingProfileChangedFromOutsideIsRebuiltAtSave) {
    struct Damage {
        const char* what;
        std::function<void(const std::filesystem::path&)> does;
    };
    const Damage damages[] = {
        {"emptied", [](const auto& profile) { std::ofstream(profile, std::ios::trunc); }},
        {"cut in half",
         [](const auto& profile) {
             std::filesystem::resize_file(profile, std::filesystem::file_size(profile) / 2);
         }},
        {"overwritten",
         [](const auto& profile) {
             std::ofstream(profile, std::ios::binary) << "[ini]\r\nother=text\r\n";
         }},
        {"removed", [](const auto& profile) { std::filesystem::remove(profile); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Each damage is applied once between the two stores and once after both, and every
        // variant must still save all three values.
        for (const bool beforeTheStore : {true, false}) {
            ResetState();
            State().programFolder = folder.ProgramFolder();
            folder.Write("data/ini.txt", "a;1\r\nb;2\r\nc;3\r\n");
            BuildWorkingProfile();
            StoreSettingValue("a", "10");
            if (beforeTheStore) {
                damage.does(folder.At("data/nolt.ini"));
            }
            StoreSettingValue("c", "30");
            if (!beforeTheStore) {
                damage.does(folder.At("data/nolt.ini"));
            }
            EXPECT_TRUE(WriteBackSettings(failure));
            EXPECT_EQ(folder.Read("data/ini.txt"), "a;10\r\nb;2\r\nc;30\r\n");
        }
    }
}

TEST_F(Settings, ASaveWhoseProfileCannotBeReadWritesNothing) {
    folder.Write("data/ini.txt", "a;1\r\nb;2\r\n");
    BuildWorkingProfile();
    StoreSettingValue("a", "10");
    // The calls of a Save, counted: the last read of the working profile is the
    // one whose failure used to empty the settings file.
    platform::InjectFault(0, false);
    EXPECT_TRUE(WriteBackSettings(failure));
    // The Save above ran with no call chosen to fail and its file calls counted; the loop then
    // makes each of those calls fail in turn.
    const int calls = platform::FileCallsCounted();
    for (int failing = 1; failing <= calls; ++failing) {
        SCOPED_TRACE(failing);
        folder.Write("data/ini.txt", "a;1\r\nb;2\r\n");
        platform::InjectFault(failing, false);
        const bool saved = WriteBackSettings(failure);
        platform::InjectFault(0, false);
        const std::string after = folder.Read("data/ini.txt");
        // Whichever call fails, the file holds either its old text or the fully saved one, and a
        // reported success must mean the saved one.
        EXPECT_TRUE(after == "a;1\r\nb;2\r\n" || after == "a;10\r\nb;2\r\n") << after;
        if (saved) {
            EXPECT_EQ(after, "a;10\r\nb;2\r\n");
        }
    }
}

TEST_F(Settings, BadSettingsFilesHaveADefinedOutcome) {
    struct Case {
        const char* what;
        std::string settings, saved;
    };
    const Case cases[] = {
        // Bytes pass through as they are, up to the first zero or 0x1A character.
        {"binary bytes", "k;\x01\x02\xFF\xFE\x7F;\x80\r\n", "k;\x01\x02\xFF\xFE\x7F;\x80\r\n"},
        {"UTF-16 with a byte-order mark: its first zero byte ends the text", "\xFF\xFEk\0;\0001\0"s,
         "\xFF\xFEk"},
        {"CR-only line ends", "a;1\rb;2\r", "a;1\rb;2\r"},
        {"a lone first byte at the very end", "a;1\r\nb;\xB0", "a;1\r\nb;\xB0"},
        {"a first byte before the line end takes the CR along", "a;\xB0\r\nb;2", "a;\xB0\r\nb;2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("data/ini.txt", c.settings);
        BuildWorkingProfile();
        EXPECT_TRUE(WriteBackSettings(failure));
        EXPECT_EQ(folder.Read("data/ini.txt"), c.saved);
    }
}

TEST_F(Settings, AReadOnlySettingsFileIsNeverReplaced) {
    folder.Write("data/ini.txt", "a;1\r\nb;2\r\n");
    namespace fs = std::filesystem;
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Only read permissions are left, so the settings file cannot be opened for writing.
    fs::permissions(folder.At("data/ini.txt"), readOnly);
    // Where the file cannot be opened for writing, start-up says so and shows no values.
    BuildWorkingProfile();
    StoreSettingValue("b", "20");
    EXPECT_FALSE(WriteBackSettings(failure));
    // The failure text carries the file's path in its displayed form.
    EXPECT_NE(failure.find(platform::DisplayPath(Path("data\\ini.txt"))), std::string::npos);
    EXPECT_EQ(folder.Read("data/ini.txt"), "a;1\r\nb;2\r\n");

    // Once writing is allowed again, a plain retry saves the value stored earlier.
    fs::permissions(folder.At("data/ini.txt"), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(WriteBackSettings(failure));
    EXPECT_EQ(folder.Read("data/ini.txt"), "a;1\r\nb;20\r\n");
}

TEST_F(Settings, AFullOrReadOnlyDiskLosesNothing) {
    struct Case {
        const char* what;
        // set turns the disk condition on or off; each case runs with it turned on before start-up
        // and again after the first store.
        std::function<void(const SmallDataDisk&, bool)> set;
        // The warning at start-up: the settings file cannot be opened for
        // writing on a read-only disk; the working profile cannot be written
        // on a full one.
        const char* startWarning;
        const char* fileNamed;
    };
    const Case cases[] = {
        {"a full disk", [](const SmallDataDisk& disk, bool on) { on ? disk.Fill() : disk.Empty(); },
         "30", "data\\nolt.ini"},
        {"a read-only disk", [](const SmallDataDisk& disk, bool on) { disk.SetReadOnly(on); }, "29",
         "data\\ini.txt"},
    };
    for (const Case& c : cases) {
        for (const bool fromTheStart : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (fromTheStart ? " from the start" : " at Save"));
            GameFolder game;
            SmallDataDisk disk(game);
            if (!disk.Available()) {
                GTEST_SKIP() << "no file system of the test's own here (Linux, as root)";
            }
            ResetState();
            tk::headless::Reset();
            State().programFolder = game.ProgramFolder();
            State().languageSection = "English";
            game.AddLanguageFile();
            game.Write("data/ini.txt", "a;1\r\nb;2\r\n");
            if (fromTheStart) {
                c.set(disk, true);
            }
            BuildWorkingProfile();
            StoreSettingValue("a", "10");
            if (!fromTheStart) {
                c.set(disk, true);
            }
            StoreSettingValue("b", "20");
            // With the disk full or read-only, Save fails and the settings file keeps its old
            // text.
            EXPECT_FALSE(WriteBackSettings(failure));
            EXPECT_EQ(game.Read("data/ini.txt"), "a;1\r\nb;2\r\n");
            if (fromTheStart) {
                ASSERT_EQ(tk::headless::Messages().size(), 1u);
                EXPECT_TRUE(NamesFailure(tk::headless::Messages()[0].text,
                                         ReadLanguageText(c.startWarning),
                                         game.ProgramFolder() + "\\" + c.fileNamed));
            } else {
                // A condition arising only after start-up shows no message; it is seen only
                // through Save's failure.
                EXPECT_TRUE(tk::headless::Messages().empty());
            }

            c.set(disk, false);
            // Clearing the condition lets the next Save write both stored values, whichever of
            // them reached the profile.
            EXPECT_TRUE(WriteBackSettings(failure));
            EXPECT_EQ(game.Read("data/ini.txt"), "a;10\r\nb;20\r\n");
        }
    }
}

TEST_F(Settings, AGameFolderOfAnyNameWorks) {
    // Blanks, Chinese characters, and a GB18030 character whose second byte is
    // the byte of "\\" (0x5C), in the program's code page.
    const std::string name = "my game \xD6\xD0\xCE\xC4 \x95\x5C";
    // Paths are kept as code-page strings and turned into file-system paths by SystemPathOf, so
    // this name tests that the byte pair ending in the backslash byte is not split as a separator.
    State().programFolder = folder.ProgramFolder() + "\\" + name;
    std::filesystem::create_directories(SystemPathOf(State().programFolder + "\\data"));
    const std::filesystem::path settings = SystemPathOf(SettingsFilePath());
    std::ofstream(settings, std::ios::binary) << "a;1\r\nb;2\r\n";
    BuildWorkingProfile();
    StoreSettingValue("b", "20");
    EXPECT_TRUE(WriteBackSettings(failure));
    EXPECT_EQ(ReadBytes(settings), "a;1\r\nb;20\r\n");
    // The working profile is created under the same folder name.
    EXPECT_TRUE(std::filesystem::exists(SystemPathOf(WorkingProfilePath())));
}

}  // namespace
