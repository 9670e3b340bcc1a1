/*
 * Decides which encoding a table file's bytes are in, and converts exactly between those bytes and
 * the program's text, which the conversions treat as GB18030 code-page bytes. DecideEncoding tries
 * four tests in turn: a byte-order mark, a UTF-16 zero-byte pattern, strict UTF-8 of plausible
 * characters containing at least one high byte, and finally GBK. DecodeTable, EncodeTable and
 * EncodingHolds all go through ConvertOneWay. That lets DecodeTable accept a decoding only when
 * encoding its result again reproduces the input bytes.
 */
#include "table/table_encoding.h"

#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "text/byte_text.h"

namespace table {
namespace {

using platform::CodePage;

// Characters a game table plausibly holds: ASCII, Latin letters, general
// punctuation and the common symbols, CJK and its punctuation, kana and the
// full-width forms. GBK bytes that happen to be valid UTF-8 mostly read as
// something else (状态, D7 B4 CC AC, reads as a Hebrew mark and a combining
// accent).
bool IsPlausible(char32_t c) {
    return c < 0x80 || (c >= 0xA0 && c <= 0x24F) || (c >= 0x2000 && c <= 0x206F) ||
           (c >= 0x2100 && c <= 0x26FF) || (c >= 0x3000 && c <= 0x30FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// CutAtEnd means a valid lead byte ran out of bytes. MayBeUtf8 still counts that as possible,
// since a later piece may complete it, but DecideEncoding then falls back to GBK.
enum class Utf8Reading { Plausible, CutAtEnd, Not };

// Reads bytes as strict UTF-8: no overlong form, no surrogate, nothing past
// U+10FFFF. Eight ASCII bytes are passed in one step.
Utf8Reading ReadUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    while (at < size) {
        // The mask tests the top bit of all eight bytes at once, and memcpy avoids a misaligned
        // read. If any byte is high, one byte or sequence is handled singly and the fast test is
        // tried again.
        if (at + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + at, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        const unsigned char lead = data[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length;
        char32_t c;
        char32_t least;
        // C0 and C1 can only begin overlong two-byte forms, and F5 upward would exceed U+10FFFF. A
        // stray continuation byte (80 to BF) as a lead also ends in Not.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, least = 0x10000;
        } else {
            return Utf8Reading::Not;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if (at + i >= size) {
                return Utf8Reading::CutAtEnd;
            }
            if ((data[at + i] & 0xC0) != 0x80) {
                return Utf8Reading::Not;
            }
            c = (c << 6) | (data[at + i] & 0x3F);
        }
        // least catches overlong forms longer than two bytes: E0 80 80 builds c = 0, below 0x800,
        // so it is rejected.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || !IsPlausible(c)) {
            return Utf8Reading::Not;
        }
        at += length;
    }
    return Utf8Reading::Plausible;
}

bool HasHighByte(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

// UTF-16 without a mark: a table's separators, digits and line ends are
// ASCII, which UTF-16 writes with a zero byte beside each. Little-endian puts
// it second, big-endian first; a few zero bytes among GBK ones do not count.
bool LooksLikeUtf16(std::string_view bytes, bool& bigEndian) {
    // An odd byte count cannot be whole UTF-16 units.
    if (bytes.size() < 2 || bytes.size() % 2 != 0) {
        return false;
    }
    // Only the first 65536 bytes are counted; pairs with both or neither byte zero count for
    // neither side.
    const std::size_t pairs = std::min<std::size_t>(bytes.size(), 1 << 16) / 2;
    std::size_t zeroSecond = 0;
    std::size_t zeroFirst = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const bool first = bytes[2 * i] == '\0';
        const bool second = bytes[2 * i + 1] == '\0';
        zeroSecond += second && !first;
        zeroFirst += first && !second;
    }
    // One side wins when it holds at least an eighth of the pairs and the other side at most a
    // quarter of it. For example, 1000 pairs with 200 zero-second and 30 zero-first gives 1600 ≥
    // 1000 and 120 ≤ 200, so the result is little-endian.
    const auto decides = [pairs](std::size_t these, std::size_t others) {
        return these * 8 >= pairs && others * 4 <= these;
    };
    if (decides(zeroSecond, zeroFirst)) {
        bigEndian = false;
        return true;
    }
    if (decides(zeroFirst, zeroSecond)) {
        bigEndian = true;
        return true;
    }
    return false;
}

// c must be at most 0x10FFFF; the four-byte branch takes everything above 0xFFFF.
void AppendUtf8(char32_t c, std::string& utf8) {
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (c >> 18));
        utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 to UTF-8; false at a lone surrogate or an odd last byte.
bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& utf8) {
    if (bytes.size() % 2 != 0) {
        return false;
    }
    utf8.clear();
    utf8.reserve(bytes.size() * 3 / 2);
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = unit(i);
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return false;
        }
        AppendUtf8(c, utf8);
    }
    return true;
}

void AppendUnit(char32_t unit, bool bigEndian, std::string& bytes) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
}

// UTF-8 (valid, as the program's conversions give it) to UTF-16.
void Utf8ToUtf16(std::string_view utf8, bool bigEndian, std::string& bytes) {
    bytes.clear();
    bytes.reserve(utf8.size() * 2);
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // The length comes from the lead byte alone, trusting the input to be valid. 0x7F >>
        // length leaves the lead's payload bits: 0x1F, 0x0F or 0x07.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // Stopping at the end keeps a cut final sequence from reading past the string.
        for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        }
        at += length;
        // Characters above the 16-bit range are split into a high and low surrogate pair.
        if (c >= 0x10000) {
            AppendUnit(0xD800 + ((c - 0x10000) >> 10), bigEndian, bytes);
            AppendUnit(0xDC00 + ((c - 0x10000) & 0x3FF), bigEndian, bytes);
        } else {
            AppendUnit(c, bigEndian, bytes);
        }
    }
}

bool ConvertOneWay(std::string_view text, TableEncoding encoding, std::string& bytes) {
    using enum TableEncoding;
    // For GBK the text already is the file's bytes, so this branch cannot fail. That is why
    // EncodingHolds tests GBK with FitsGbk instead.
    if (encoding == Gbk) {
        bytes.assign(text);
        return true;
    }
    std::string utf8;
    // Every other encoding passes through UTF-8, and fails at text the GB18030 code page does not
    // convert exactly.
    if (!platform::ToUtf8Exactly(CodePage::Gb18030, text, utf8)) {
        return false;
    }
    switch (encoding) {
        case Utf8:
            bytes = std::move(utf8);
            return true;
        case Big5:
            return platform::FromUtf8Exactly(CodePage::Big5, utf8, bytes);
        // Both UTF-16 byte orders end here.
        default:
            Utf8ToUtf16(utf8, encoding == Utf16BigEndian, bytes);
            return true;
    }
}

}  // namespace

const char* EncodingName(TableEncoding encoding) {
    switch (encoding) {
        case TableEncoding::Gbk:
            return "GBK";
        case TableEncoding::Big5:
            return "Big5";
        case TableEncoding::Utf8:
            return "UTF-8";
        case TableEncoding::Utf16LittleEndian:
            return "UTF-16 LE";
        case TableEncoding::Utf16BigEndian:
            return "UTF-16 BE";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::size_t ByteOrderMarkLength(std::string_view bytes, TableEncoding encoding) {
    switch (encoding) {
        case TableEncoding::Utf8:
            return bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        case TableEncoding::Utf16LittleEndian:
            return bytes.starts_with("\xFF\xFE") ? 2 : 0;
        case TableEncoding::Utf16BigEndian:
            return bytes.starts_with("\xFE\xFF") ? 2 : 0;
        default:
            return 0;
    }
}

TableEncoding DecideEncoding(std::string_view bytes) {
    using enum TableEncoding;
    // The UTF-8 mark is tested before the two UTF-16 ones.
    for (const TableEncoding marked : {Utf8, Utf16LittleEndian, Utf16BigEndian}) {
        if (ByteOrderMarkLength(bytes, marked) > 0) {
            return marked;
        }
    }
    // UTF-16 is tested before UTF-8 because its zero bytes are ASCII to ReadUtf8, so UTF-16 text
    // of plain characters can also pass as UTF-8.
    if (bool bigEndian; LooksLikeUtf16(bytes, bigEndian)) {
        return bigEndian ? Utf16BigEndian : Utf16LittleEndian;
    }
    // Without a high byte the file stays GBK, so pure ASCII is never called UTF-8. A cut last
    // character also leaves it GBK.
    if (HasHighByte(bytes) && ReadUtf8(bytes) == Utf8Reading::Plausible) {
        return Utf8;
    }
    return Gbk;
}

bool MayBeUtf8(std::string_view bytes) {
    return ReadUtf8(bytes) != Utf8Reading::Not;
}

bool DecodeTable(std::string_view bytes, TableEncoding encoding, std::string& text) {
    using enum TableEncoding;
    // The mark is stripped first, so the comparison at the end is made against the bytes without
    // it.
    bytes.remove_prefix(ByteOrderMarkLength(bytes, encoding));
    if (encoding == Gbk) {
        text.assign(bytes);
        return true;
    }
    std::string utf8;
    bool read = false;
    switch (encoding) {
        case Utf8:
            read = platform::FromUtf8Exactly(CodePage::Gb18030, bytes, text);
            break;
        case Big5:
            read = platform::ToUtf8Exactly(CodePage::Big5, bytes, utf8) &&
                   platform::FromUtf8Exactly(CodePage::Gb18030, utf8, text);
            break;
        default:
            read = Utf16ToUtf8(bytes, encoding == Utf16BigEndian, utf8) &&
                   platform::FromUtf8Exactly(CodePage::Gb18030, utf8, text);
            break;
    }
    // Taken only when writing it back gives the very bytes read.
    std::string back;
    // The round trip rejects any decoding that would not write back identically. That includes
    // bytes a code page maps to text that encodes differently.
    return read && ConvertOneWay(text, encoding, back) && back == bytes;
}

bool EncodeTable(std::string_view text, TableEncoding encoding, std::string& bytes) {
    return ConvertOneWay(text, encoding, bytes);
}

bool EncodingHolds(TableEncoding encoding, std::string_view text) {
    if (encoding == TableEncoding::Gbk) {
        return FitsGbk(text);
    }
    std::string bytes;
    return ConvertOneWay(text, encoding, bytes);
}

}  // namespace table
