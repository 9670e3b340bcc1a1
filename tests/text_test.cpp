#include <gtest/gtest.h>

#include "text/byte_text.h"

namespace {

using namespace std::string_literals;

struct ReplaceCase {
    std::string text, find, replacement;
    int start, count;
    bool exact;
    std::string expected;
};

TEST(ReplaceInText, FollowsItsRules) {
    const ReplaceCase cases[] = {
        {"a;b;c", ";", "=", 0, kAllReplacements, true, "a=b=c"},
        {"a;b;c", ";", "=", 1, kAllReplacements, true, "a=b=c"},
        {"a;b;c", ";", "=", 3, kAllReplacements, true, "a;b=c"},
        {"a;b;c", ";", "=", 0, 1, true, "a=b;c"},
        {"\r\n\r\nx", "\r\n", "", 1, 1, true, "\r\nx"},
        {"aaaa", "aa", "b", 0, kAllReplacements, true, "bb"},
        {"aaa", "aa", "b", 0, kAllReplacements, true, "ba"},
        {"[INI]x[ini]", "[ini]", "", 0, kAllReplacements, true, "[INI]x"},
        {"[INI]x[ini]", "[ini]", "", 0, kAllReplacements, false, "x"},
        // A separator that is the second byte of a two-byte character is no match.
        {"\xB0;x;", ";", "=", 0, kAllReplacements, true, "\xB0;x="},
        {"\xB0\\a\\", "\\", "/", 0, kAllReplacements, true, "\xB0\\a/"},
        // A lead byte at the end, or before a zero byte, stands alone.
        {"ab\xB0", "\xB0", "X", 0, kAllReplacements, true, "abX"},
        {"\xB0\0;"s, ";", "=", 0, kAllReplacements, true, "\xB0\0="s},
        // Nothing to do.
        {"", ";", "=", 0, kAllReplacements, true, ""},
        {"a;b", "", "=", 0, kAllReplacements, true, "a;b"},
        {"a;b", ";", "=", 4, kAllReplacements, true, "a;b"},
        {"a;b", ";", "=", 0, 0, true, "a;b"},
    };
    for (const ReplaceCase& c : cases) {
        EXPECT_EQ(ReplaceInText(c.text, c.find, c.replacement, c.start, c.count, c.exact),
                  c.expected)
            << "text " << testing::PrintToString(c.text) << " find " << c.find << " start "
            << c.start;
    }
}

TEST(CharacterScanning, FindsTheLastSeparatorOnACharacterBoundary) {
    EXPECT_EQ(FindLastCharacter("\\home\\ann\\brask-tools", '\\'), 9u);
    EXPECT_EQ(FindLastCharacter("\\a\\\xB0\\", '\\'), 2u);
    EXPECT_EQ(FindLastCharacter("\xB0\\", '\\'), std::string::npos);
    EXPECT_EQ(FindCharacter("\xB0;a;", ';'), 3u);
    EXPECT_EQ(CharLength("\xB0", 0), 1u);
    EXPECT_EQ(CharLength("\xB0\x1A", 0), 2u);
}

TEST(CharacterScanning, AStartPastTheEndFindsNothing) {
    // The bytes after the end of the view are separators and lead bytes: a
    // helper that looked past the end would find or count them.
    const std::string bytes = "a\xB0\xB0;;;;;;;;;;;;;;;;";
    const std::string_view text(bytes.data(), 2);
    for (const std::size_t start :
         {std::size_t{2}, std::size_t{3}, std::size_t{9}, std::size_t{20}}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(FindCharacter(text, ';', start), std::string_view::npos);
        EXPECT_EQ(CharLength(text, start), 1u);
        EXPECT_FALSE(StartsCharacter(text, start));
        int found = 0;
        ForEachCharacter(text, ';', start, [&found](std::size_t) { return ++found > 0; });
        EXPECT_EQ(found, 0);
    }
}

TEST(FitsGbk, RefusesTheFourByteCharactersOfGb18030) {
    const struct {
        std::string text;
        bool fits;
    } cases[] = {
        {"", true},
        {"data\\3\\trainings.txt", true},
        {"\xB1\xED\xB8\xF1.txt", true},         // 表格.txt
        {"\x81\x40\xFE\xFE", true},             // GBK's first and last pairs
        {"\xA5\xB2\xA9\x60\xA5\xE0", true},     // ゲーム: kana are GBK's
        {"\x83\x36\x84\x33.txt", false},        // 한.txt
        {"\xB1\xED\\\x81\x30\x89\x38", false},  // 表\ß, ß being four bytes
        {"\x94\x39\xFC\x36", false},            // a face beyond the first plane
        {"9\x81", true},                        // a lead byte alone at the end
        {"\xB0\x30", false},                    // a pair whose second byte is a digit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitsGbk(c.text), c.fits) << testing::PrintToString(c.text);
    }
}

}  // namespace
