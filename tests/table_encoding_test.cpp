// The encoding rule on the tables players have, and tables in each encoding
// read, saved unchanged and saved after one edit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "table/table_document.h"
#include "table/table_encoding.h"
#include "table/table_file.h"
#include "table/table_writing.h"
#include "tests/game_folder.h"

namespace {

namespace fs = std::filesystem;
using table::TableEncoding;
using enum TableEncoding;
using namespace std::string_literals;

std::string InGbk(std::string_view utf8) {
    return platform::Utf8ToAnsi(utf8);
}

// UTF-16 bytes of a text, written out unit by unit.
std::string Utf16(std::u16string_view text, bool bigEndian, bool mark) {
    std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool HasHighByte(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

// The first lines of every shipped table, and every text of our language
// file on its own, as GBK and as UTF-8: short Chinese texts are where a
// guess goes wrong. A text of ASCII alone is the same in both and reads as GBK.
TEST(EncodingRule, TheShippedTablesAndOurTextsInGbkAndUtf8) {
    std::vector<std::string> utf8Texts;
    for (const auto& entry : fs::recursive_directory_iterator(BRASK_SAMPLE_GAME "/data")) {
        if (entry.path().filename() == "ini.txt" || !entry.is_regular_file()) {
            continue;
        }
        const std::string gbk = ReadFile(entry.path());
        std::size_t end = 0;
        for (int lines = 1; lines <= 3 && end != std::string::npos; ++lines) {
            end = gbk.find('\n', end == 0 ? 0 : end + 1);
            utf8Texts.push_back(
                platform::AnsiToUtf8(gbk.substr(0, end == std::string::npos ? end : end + 1)));
        }
    }
    std::ifstream language(BRASK_LANGUAGE_SOURCE);
    for (std::string line; std::getline(language, line);) {
        if (const std::size_t equals = line.find('='); equals != std::string::npos) {
            utf8Texts.push_back(line.substr(equals + 1));
        }
    }
    ASSERT_GT(utf8Texts.size(), 300u);
    for (const std::string& utf8 : utf8Texts) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(table::DecideEncoding(InGbk(utf8)), Gbk);
        EXPECT_EQ(table::DecideEncoding(utf8), HasHighByte(utf8) ? Utf8 : Gbk);
    }
}

TEST(EncodingRule, MarksZeroBytesAndLookAlikes) {
    const std::u16string table = u"名称;数值;\r\n冒险;5;\r\n";
    const std::string utf8 = "名称;数值;\r\n冒险;5;\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        TableEncoding encoding;
    };
    const Case cases[] = {
        {"UTF-8 with a mark", std::string("\xEF\xBB\xBF").append(utf8), Utf8},
        {"UTF-8 with a mark, ASCII", "\xEF\xBB\xBFname;\r\n", Utf8},
        {"UTF-16 LE with a mark", Utf16(table, false, true), Utf16LittleEndian},
        {"UTF-16 BE with a mark", Utf16(table, true, true), Utf16BigEndian},
        {"UTF-16 LE without a mark", Utf16(table, false, false), Utf16LittleEndian},
        {"UTF-16 BE without a mark", Utf16(table, true, false), Utf16BigEndian},
        {"UTF-16 of one short cell", Utf16(u"冒险;", false, false), Utf16LittleEndian},
        {"状态 in GBK is valid UTF-8 of other characters", "\xD7\xB4\xCC\xAC", Gbk},
        {"状态 in a GBK row", "name;\r\n\xD7\xB4\xCC\xAC;5;\r\n", Gbk},
        {"联通 in GBK", "\xC1\xAA\xCD\xA8", Gbk},
        {"Latin text in UTF-8", "name;Café;Niño;Ærø;\r\n", Utf8},
        {"full-width forms and punctuation in UTF-8", "名称（一）；“值”…\r\n", Utf8},
        {"ASCII", "name;value;\r\n1;2;\r\n", Gbk},
        {"no bytes", "", Gbk},
        {"GBK with a few zero bytes", "name;\r\n\xB0\xA1\0x;\r\nabc;def;\r\n"s, Gbk},
        {"UTF-8 cut in its last character", "名称\xE5\x90", Gbk},
        {"UTF-8 of an unlikely script", "이름;값;\r\n", Gbk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(table::DecideEncoding(c.bytes), c.encoding);
    }
}

TEST(EncodingRule, WhatEachEncodingHolds) {
    struct Case {
        TableEncoding encoding;
        std::string utf8;
        bool held;
    };
    const Case cases[] = {
        {Gbk, "冒险", true},
        {Gbk, "한", false},
        {Gbk, "😀", false},
        {Big5, "冒險", true},
        {Big5, "险", false},
        {Utf8, "한😀", true},
        {Utf16LittleEndian, "😀", true},
        {Utf16BigEndian, "한", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(table::EncodingHolds(c.encoding, platform::Utf8ToAnsi(c.utf8)), c.held)
            << table::EncodingName(c.encoding);
    }
}

class TableForms : public ::testing::Test {
protected:
    // Reads bytes as the table's file, in encoding or as the rule decides.
    void Load(const std::string& bytes, std::optional<TableEncoding> encoding = std::nullopt) {
        CloseFile(file_);
        folder_.Write("t.txt", bytes);
        file_ = OpenForUpdate(folder_.ProgramFolder() + "\\t.txt");
        ASSERT_NE(file_, 0);
        document.StartReading(file_, std::size_t{1} << 24, encoding);
        ASSERT_TRUE(document.ReadThrough());
    }
    std::string Written() {
        table::CutCell cut;
        EXPECT_TRUE(table::WriteTable(document, file_, cut)) << cut.row << ", " << cut.column;
        return folder_.Read("t.txt");
    }
    ~TableForms() override { CloseFile(file_); }

    table::TableDocument document;

private:
    GameFolder folder_;
    FileNumber file_ = 0;
};

// Each form saves unchanged byte for byte, and a one-cell edit changes only
// that cell's bytes; the cells are the program's text whatever the form.
TEST_F(TableForms, EachFormSavesAsItCame) {
    const std::u16string before16 = u"名称;数值;\n冒险;5;\n体育;7;\n";
    const std::u16string after16 = u"名称;数值;\n冒险;한9;\n体育;7;\n";
    const std::string before8 = "名称;数值;\n冒险;5;\n体育;7;\n";
    const std::string after8 = "名称;数值;\n冒险;한9;\n体育;7;\n";
    struct Case {
        const char* what;
        std::string before;
        std::string after;  // empty: the edit is refused, the encoding lacks 한
        TableEncoding encoding;
        bool marked = false;
    };
    const Case cases[] = {
        {"GBK", InGbk(before8), "", Gbk},
        {"UTF-8", before8, after8, Utf8},
        {"UTF-8 with a mark", std::string("\xEF\xBB\xBF").append(before8),
         std::string("\xEF\xBB\xBF").append(after8), Utf8, true},
        {"UTF-16 LE with a mark", Utf16(before16, false, true), Utf16(after16, false, true),
         Utf16LittleEndian, true},
        {"UTF-16 BE with a mark", Utf16(before16, true, true), Utf16(after16, true, true),
         Utf16BigEndian, true},
        {"UTF-16 LE without a mark", Utf16(before16, false, false), Utf16(after16, false, false),
         Utf16LittleEndian},
        {"UTF-16 BE without a mark", Utf16(before16, true, false), Utf16(after16, true, false),
         Utf16BigEndian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.before);
        EXPECT_EQ(document.Format().encoding, c.encoding);
        EXPECT_EQ(document.Format().byteOrderMark != table::TableFormat::ByteOrderMark::None,
                  c.marked);
        ASSERT_EQ(document.RowCount(), 2);
        EXPECT_EQ(document.ColumnKeys(), (std::vector<std::string>{InGbk("名称"), InGbk("数值")}));
        EXPECT_EQ(document.CellText(1, 0), InGbk("体育"));
        EXPECT_EQ(Written(), c.before);
        const std::string text = platform::Utf8ToAnsi("한9");
        EXPECT_EQ(table::EncodingHolds(c.encoding, text), !c.after.empty());
        if (!c.after.empty()) {
            const table::NewText edit{{0, 1}, text};
            document.EditCells({&edit, 1});
            EXPECT_EQ(Written(), c.after);
        }
    }
}

// Big5 is never guessed; re-opened as Big5, a Traditional Chinese table reads
// right and saves as it came.
TEST_F(TableForms, Big5WhenChosen) {
    std::string big5;
    ASSERT_TRUE(
        platform::FromUtf8Exactly(platform::CodePage::Big5, "名稱;數值;\r\n冒險;5;\r\n", big5));
    Load(big5);
    EXPECT_EQ(document.Format().encoding, Gbk);
    Load(big5, Big5);
    EXPECT_EQ(document.Format().encoding, Big5);
    EXPECT_EQ(document.CellText(0, 0), InGbk("冒險"));
    EXPECT_EQ(Written(), big5);
    // Bytes that are no Big5 are read as GBK, as they are.
    Load("k;\r\n\xFF\xFF;\r\n", Big5);
    EXPECT_EQ(document.Format().encoding, Gbk);
    EXPECT_EQ(Written(), "k;\r\n\xFF\xFF;\r\n");
}

// A table whose first part is ASCII is read in pieces as GBK; when UTF-8
// follows, the rest is read as UTF-8 and the rows before stay as they were.
TEST_F(TableForms, UnicodeAfterAPlainFirstPart) {
    std::string bytes = "name;value;\r\n";
    for (int row = 0; row < 2000; ++row) {
        bytes.append("r")
            .append(std::to_string(row))
            .append(";")
            .append(std::to_string(row))
            .append(";\r\n");
    }
    bytes += "冒险;5;\r\n";
    Load(bytes);  // one read: decided on the whole
    EXPECT_EQ(document.Format().encoding, Utf8);
    EXPECT_EQ(document.CellText(2000, 0), InGbk("冒险"));
    table::TableDocument pieces;
    GameFolder folder;
    folder.Write("t.txt", bytes);
    const FileNumber file = OpenForUpdate(folder.ProgramFolder() + "\\t.txt");
    pieces.StartReading(file, 4096);
    EXPECT_EQ(pieces.Format().encoding, Gbk);
    EXPECT_GT(pieces.RowCount(), 0);
    EXPECT_LT(pieces.RowCount(), 2001);
    while (pieces.ReadMore(4096)) {
    }
    EXPECT_EQ(pieces.Format().encoding, Utf8);
    ASSERT_EQ(pieces.RowCount(), 2001);
    EXPECT_EQ(pieces.CellText(1999, 0), "r1999");
    EXPECT_EQ(pieces.CellText(2000, 0), InGbk("冒险"));
    table::CutCell cut;
    EXPECT_TRUE(table::WriteTable(pieces, file, cut));
    EXPECT_EQ(folder.Read("t.txt"), bytes);
    CloseFile(file);
}

}  // namespace
