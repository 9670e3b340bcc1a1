// The POSIX platform layer: paths in the program's code page, the instance marker.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backup/daily_backup.h"
#include "platform/platform.h"
#include "tests/game_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(Platform, PathsCrossInTheProgramsCodePage) {
    GameFolder folder;
    // The day's folder name is in the program's code page and the path uses backslashes, as the
    // program writes paths.
    const std::string day = folder.ProgramFolder() + "\\" + DayStamp({2026, 12, 11});
    EXPECT_TRUE(platform::MakeFolder(day));
    // A second make of a folder that already exists reports false.
    EXPECT_FALSE(platform::MakeFolder(day));
    // On disk the name appears as these UTF-8 bytes, so the layer converts the program's code page
    // when a path crosses to the system.
    EXPECT_TRUE(
        fs::is_directory(folder.At("2026\xE5\xB9\xB4"
                                   "12\xE6\x9C\x88"
                                   "11\xE6\x97\xA5")));
    EXPECT_TRUE(platform::SetCurrentFolder(day));
    EXPECT_EQ(platform::CurrentFolder(), day);

    const std::string program = platform::ProgramFilePath();
    // The program's own path comes back in the program's form: backslash separators and no '/'.
    EXPECT_EQ(program.substr(program.rfind('\\')), "\\platform_test");
    EXPECT_EQ(program.find('/'), std::string::npos);
}

TEST(Platform, ExactlyOneOfManyProcessesStartedAtOnceGetsTheMarker) {
    GameFolder folder;
    // Set before forking, so every child inherits the same runtime folder and all of them claim
    // the marker there.
    setenv("XDG_RUNTIME_DIR", folder.Root().c_str(), 1);
    constexpr int kProcesses = 8;
    // The pipe is a start gate: each child blocks reading it until no write end stays open, and
    // then the read returns end-of-file in all of them at once.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(go[1]);
            char start;
            // Every process waits for the same moment, then claims the marker and
            // keeps it until all have tried.
            [[maybe_unused]] ssize_t n = read(go[0], &start, 1);
            const bool claimed = platform::ClaimInstanceMarker("Brask NOLT");
            // Holding the marker for a second means no child can claim one that an earlier child
            // has already given up.
            sleep(1);
            // _exit leaves at once, without the framework's or the parent's exit handlers. Status
            // 0 means the marker was claimed.
            _exit(claimed ? 0 : 1);
        }
        children.push_back(child);
    }
    // The parent reads nothing, and closing its write end below is what releases the children.
    close(go[0]);
    close(go[1]);  // releases every waiting process at once
    int claimed = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        claimed += WEXITSTATUS(status) == 0 ? 1 : 0;
    }
    // Of eight processes started together, exactly one may report status 0.
    EXPECT_EQ(claimed, 1);
    // The marker goes with the process that held it.
    EXPECT_TRUE(platform::ClaimInstanceMarker("Brask NOLT"));
}

TEST(Platform, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    GameFolder folder;
    folder.Write("real/ini.txt", "a;1\r\n");
    // A relative link from data/ini.txt to the real file, so a replace that put a new file where
    // the link was would show.
    fs::create_symlink("../real/ini.txt", folder.At("data/ini.txt"));
    EXPECT_TRUE(platform::ReplaceWholeFile(folder.ProgramFolder() + "\\data\\ini.txt", "a;2\r\n"));
    EXPECT_TRUE(fs::is_symlink(folder.At("data/ini.txt")));
    EXPECT_EQ(folder.Read("real/ini.txt"), "a;2\r\n");
}

TEST(Platform, AFolderWhoseNameIsNotUtf8WorksAsAnyOther) {
    GameFolder folder;
    // Latin-1 and cut UTF-8 bytes, as an old archive or another system leaves them.
    const fs::path odd = folder.At("Spiele \xE4\xF6 \xE5\xB9 \xFF");
    fs::create_directories(odd / "data");
    std::ofstream(odd / "data" / "ini.txt", std::ios::binary) << "a;1\r\n";

    // ProgramPathOf turns the system path into the program's string form, and SystemPathOf must
    // restore it byte for byte even when the name is not valid UTF-8.
    const std::string program = ProgramPathOf(odd);
    EXPECT_EQ(SystemPathOf(program), odd) << "the conversion loses nothing";
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(program + "\\data\\ini.txt", bytes));
    EXPECT_EQ(bytes, "a;1\r\n");
    EXPECT_TRUE(platform::ReplaceWholeFile(program + "\\data\\ini.txt", "a;2\r\n"));
    EXPECT_EQ(ReadBytes(odd / "data" / "ini.txt"), "a;2\r\n");
    ASSERT_TRUE(platform::SetCurrentFolder(program));
    EXPECT_EQ(platform::CurrentFolder(), program);
}

TEST(Platform, PathsAreShownAsALinuxUserWritesThem) {
    // Each backslash separator becomes '/'.
    EXPECT_EQ(platform::DisplayPath("\\home\\ann\\game\\data\\ini.txt"),
              "/home/ann/game/data/ini.txt");
    // A "\\" that is the second byte of a character stays.
    EXPECT_EQ(platform::DisplayPath("\\home\\\x95\\\\ini.txt"), "/home/\x95\\/ini.txt");

    GameFolder folder;
    // A folder where the file should be, so the read fails and LastFailure holds the system's
    // message for it.
    fs::create_directories(folder.At("data/ini.txt"));
    std::string bytes;
    EXPECT_FALSE(platform::ReadWholeFile(folder.ProgramFolder() + "\\data\\ini.txt", bytes));
    EXPECT_EQ(platform::LastFailure(), "Is a directory");
    // The folder "no" does not exist, and the replace fails instead of creating it.
    EXPECT_FALSE(platform::ReplaceWholeFile(folder.ProgramFolder() + "\\no\\ini.txt", ""));
    EXPECT_EQ(platform::LastFailure(), "No such file or directory");
}

}  // namespace
