// The encodings a table file may come in, the rule that decides one when a
// table is opened, and the exact conversions between the file's bytes and the
// program's text. Inside the program a table's cells are always the program's
// text; they are converted once on reading and once on writing, and a file
// whose bytes would not come back alike is never taken in an encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace table {

enum class TableEncoding { Gbk, Big5, Utf8, Utf16LittleEndian, Utf16BigEndian };

// The encodings a player can re-open a table as, in the order offered.
inline constexpr TableEncoding kTableEncodings[] = {
    TableEncoding::Gbk, TableEncoding::Big5, TableEncoding::Utf8, TableEncoding::Utf16LittleEndian,
    TableEncoding::Utf16BigEndian};

// "GBK", "Big5", "UTF-8", "UTF-16 LE", "UTF-16 BE".
const char* EncodingName(TableEncoding encoding);

// The bytes of a byte-order mark the file starts with for that encoding;
// 0 when it starts with none.
std::size_t ByteOrderMarkLength(std::string_view bytes, TableEncoding encoding);

// The rule, in order: a byte-order mark (UTF-8, UTF-16 LE or BE); the pattern
// of zero bytes of UTF-16 without a mark; strictly valid UTF-8 whose
// characters are all plausible in a game table; otherwise GBK.
TableEncoding DecideEncoding(std::string_view bytes);

// Whether bytes, read from their start, are still strictly valid UTF-8 of
// plausible characters, a character cut at the end not counting against them:
// a table whose first part fails is GBK without reading the rest.
bool MayBeUtf8(std::string_view bytes);

// The file's bytes, a byte-order mark left out, as the program's text; false
// when they do not convert back to the same bytes.
bool DecodeTable(std::string_view bytes, TableEncoding encoding, std::string& text);

// The program's text as the file's bytes, without a byte-order mark; false at
// a character that the encoding has no place for.
bool EncodeTable(std::string_view text, TableEncoding encoding, std::string& bytes);

// Whether the encoding can hold every character of text.
bool EncodingHolds(TableEncoding encoding, std::string_view text);

}  // namespace table
