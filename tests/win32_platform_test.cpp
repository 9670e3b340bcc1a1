// The Windows platform layer: paths of any language as UTF-16 on every code
// page, files with the sharing the program promises, the named event, the
// file browser's command.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "backup/daily_backup.h"
#include "platform/platform.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"
#include "tests/game_folder.h"
#include "text/byte_text.h"

namespace {

namespace fs = std::filesystem;

TEST(Win32Platform, PathsOfAnyLanguageCrossAsUnicodeOnEveryCodePage) {
    GameFolder folder(u8" \uD55C\uAD6D");  // 한국, which no Chinese or Western code page has
    const std::string root = folder.ProgramFolder();
    const std::string day = root + "\\" + DayStamp({2026, 12, 11});
    EXPECT_TRUE(platform::MakeFolder(day));
    EXPECT_FALSE(platform::MakeFolder(day));
    EXPECT_TRUE(fs::is_directory(folder.Root() / L"2026\u5E7412\u670811\u65E5"));
    EXPECT_TRUE(platform::SetCurrentFolder(day));
    EXPECT_EQ(platform::CurrentFolder(), day);
    platform::SetCurrentFolder(root);

    // \uD45C.txt: 표.txt
    const std::string file = day + "\\" + ProgramPathOf(fs::path(L"\uD45C.txt"));
    EXPECT_TRUE(platform::ReplaceWholeFile(file, "a;1\r\n"));
    EXPECT_EQ(ReadBytes(folder.Root() / L"2026\u5E7412\u670811\u65E5" / L"\uD45C.txt"), "a;1\r\n");
    EXPECT_TRUE(platform::PathExists(file));
    EXPECT_TRUE(platform::VersionOf(file).exists);
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "a;1\r\n");
    EXPECT_TRUE(platform::CopyFileOver(file, file + ".bak"));
    EXPECT_TRUE(platform::RemoveFile(file));
    EXPECT_FALSE(platform::PathExists(file));
    EXPECT_TRUE(platform::PathExists(file + ".bak"));

    const std::string program = platform::ProgramFilePath();
    EXPECT_EQ(program.substr(program.rfind('\\')), "\\win32_platform_test.exe");
}

TEST(Win32Platform, TheSystemsReasonIsProgramText) {
    GameFolder folder;
    std::string bytes;
    EXPECT_FALSE(platform::ReadWholeFile(folder.ProgramFolder() + "\\missing.txt", bytes));
    const std::string reason = platform::LastFailure();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(platform::ProgramText(platform::WideText(reason)), reason);
}

TEST(Win32Platform, FilesOpenForUpdateAreSharedAndHeldOnesAreLeftAlone) {
    GameFolder folder;
    const std::string root = folder.ProgramFolder();
    folder.Write("a.txt", "second");
    // A file open for update stays open to others for reading and writing...
    const platform::FileNumber file = platform::OpenForUpdate(root + "\\a.txt");
    ASSERT_NE(file, 0);
    EXPECT_EQ(folder.Read("a.txt"), "second");
    const HANDLE other =
        CreateFileW(folder.At("a.txt").c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE);
    CloseHandle(other);
    platform::CloseFile(file);

    // ...and one that another program holds without sharing cannot be opened,
    // read or replaced: it keeps its content.
    const HANDLE held = CreateFileW(folder.At("a.txt").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(platform::OpenForUpdate(root + "\\a.txt"), 0);
    std::string bytes;
    EXPECT_FALSE(platform::ReadWholeFile(root + "\\a.txt", bytes));
    EXPECT_FALSE(platform::ReplaceWholeFile(root + "\\a.txt", "new"));
    CloseHandle(held);
    EXPECT_EQ(folder.Read("a.txt"), "second");
}

TEST(Win32Platform, ExactlyOneOfManyClaimsStartedAtOnceGetsTheMarker) {
    // Threads stand in for processes: each claim opens and creates the named
    // event as a process of its own would.
    const std::string name = "Brask NOLT test " + std::to_string(GetCurrentProcessId());
    constexpr int kClaims = 8;
    std::atomic<bool> go = false;
    std::atomic<int> claimed = 0;
    std::vector<std::thread> claims;
    for (int i = 0; i < kClaims; ++i) {
        claims.emplace_back([&] {
            while (!go) {
            }
            claimed += platform::ClaimInstanceMarker(name) ? 1 : 0;
        });
    }
    go = true;
    for (std::thread& claim : claims) {
        claim.join();
    }
    EXPECT_EQ(claimed, 1);
    EXPECT_FALSE(platform::ClaimInstanceMarker(name));
    // The marker goes with the handles that held it.
    platform::ReleaseInstanceMarkerForTest();
    EXPECT_TRUE(platform::ClaimInstanceMarker(name));
    platform::ReleaseInstanceMarkerForTest();
}

// Program text is GB18030 on every code page: every character converts, and
// only text that is no UTF-8 fails.
TEST(Win32Platform, TextConvertsToAndFromUtf8AsGb18030) {
    const struct {
        const char* utf8;
        bool converts;
        std::string bytes;
    } cases[] = {
        {"5", true, "5"},
        {"\xE5\x8A\xA8\xE4\xBD\x9C;1", true, "\xB6\xAF\xD7\xF7;1"},  // 动作
        {"5\xE2\x82\xAC", true, "5\xA2\xE3"},                        // 5€
        {"\xC3\x9F", true, "\x81\x30\x89\x38"},                      // ß, which GBK lacks
        {"\xF0\x9F\x98\xB2", true, "\x95\x30\x83\x36"},  // a face beyond the first plane
        {"\xED\x95\x9C", true, ""},  // 한: four bytes of the program's own numbering
        {"\xC3", false, ""},         // no UTF-8
    };
    for (const auto& c : cases) {
        std::string converted;
        EXPECT_EQ(platform::Utf8ToAnsiExactly(c.utf8, converted), c.converts) << c.utf8;
        if (c.converts && c.bytes.empty()) {
            EXPECT_FALSE(FitsGbk(converted));
            EXPECT_EQ(platform::AnsiToUtf8(converted), c.utf8);
        } else if (c.converts) {
            EXPECT_EQ(converted, c.bytes);
            EXPECT_EQ(platform::AnsiToUtf8(c.bytes), c.utf8);
            EXPECT_EQ(platform::ProgramText(platform::WideText(c.bytes)), c.bytes);
        }
    }
    // What forms no character becomes "?", one for its first byte, as on Linux.
    EXPECT_EQ(platform::Utf8ToAnsi("a\xC3;"), "a?;");
    EXPECT_EQ(platform::AnsiToUtf8("a\x80;\xFF"), "a?;?");
    EXPECT_NE(platform::ProgramText(platform::WideText("a\x80;")), "a\x80;");
}

// What an earlier version made by handing the day's bytes to the system's
// ANSI function is found by the earlier name, on every code page.
TEST(Win32Platform, TheEarlierNameIsTheNameTheAnsiFunctionsGave) {
    GameFolder folder;
    const std::string stamp = DayStamp({2026, 12, 11});
    const std::string ansiPath = ProgramPathOf(folder.Root()) + "\\" + stamp;
    // The temporary folder's path is ASCII, which every code page reads alike.
    for (const char c : ProgramPathOf(folder.Root())) {
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    }
    ASSERT_TRUE(CreateDirectoryA(ansiPath.c_str(), nullptr));
    const std::string earlier = folder.ProgramFolder() + "\\" + platform::EarlierSystemName(stamp);
    EXPECT_TRUE(platform::PathExists(earlier));
    EXPECT_FALSE(platform::MakeFolder(earlier)) << "it is there already";
    EXPECT_EQ(platform::EarlierSystemName(stamp) == stamp, GetACP() == 936);
    EXPECT_EQ(platform::EarlierSystemName("ini.txt"), "ini.txt");
}

TEST(Win32Platform, TheFileBrowserStartsOnThePublishFolderAsOneCommandLine) {
    // No quotation marks: the folder follows "explorer " as it is.
    EXPECT_EQ(platform::FileBrowserCommandLine("C:\\Games\\My Studio\\Brask Plus\\"),
              "explorer C:\\Games\\My Studio\\Brask Plus\\");
}

}  // namespace
