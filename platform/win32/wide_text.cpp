// GB18030 over the system's code page 936, which Windows and Wine convert
// exactly for the two-byte characters; the four-byte codes are worked out here.
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "text/byte_text.h"

namespace platform {
namespace {

constexpr UINT kChinese = 936;
constexpr wchar_t kEuro = 0x20AC;  // one byte (0x80) in code page 936, A2E3 in GB18030
constexpr wchar_t kNoCharacter = 0xFFFD;
constexpr unsigned kFirstBeyondPlane = 189000;  // the linear number of 90 30 81 30

bool IsDigit(unsigned char byte) {
    return byte >= 0x30 && byte <= 0x39;
}

// The range of a pair's first byte; a four-byte code uses it for its first and third bytes.
bool IsLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// The two bytes of code page 936 for a character, when it has them and they
// read back as the same character.
bool ChineseBytes(wchar_t character, char (&bytes)[2]) {
    // The euro is answered with the constant's GB18030 pair, since the system's one-byte answer
    // would fail the two-byte test below.
    if (character == kEuro) {
        bytes[0] = static_cast<char>(0xA2);
        bytes[1] = static_cast<char>(0xE3);
        return true;
    }
    char out[4];
    BOOL defaulted = FALSE;
    const int size = WideCharToMultiByte(kChinese, WC_NO_BEST_FIT_CHARS, &character, 1, out, 4,
                                         nullptr, &defaulted);
    // Only exactly two bytes with a lead byte count; a default character means the code page lacks
    // the character.
    if (size != 2 || defaulted || !IsLead(static_cast<unsigned char>(out[0]))) {
        return false;
    }
    wchar_t back = 0;
    // The round trip drops a character whose bytes read back as a different one, so that character
    // gets a four-byte code instead.
    if (MultiByteToWideChar(kChinese, MB_ERR_INVALID_CHARS, out, 2, &back, 1) != 1 ||
        back != character) {
        return false;
    }
    bytes[0] = out[0];
    bytes[1] = out[1];
    return true;
}

// The characters of the first plane that code page 936 lacks, in order: the
// n-th of them has the four-byte code of linear number n.
const std::vector<wchar_t>& FourByteCharacters() {
    // Built once on first use by scanning every non-surrogate unit from 0x80 up, with two system
    // conversions each. The list comes out ascending, which the binary search in AppendCodePoint
    // relies on.
    static const std::vector<wchar_t> characters = [] {
        std::vector<wchar_t> list;
        char bytes[2];
        for (unsigned c = 0x80; c <= 0xFFFF; ++c) {
            if ((c < 0xD800 || c > 0xDFFF) && !ChineseBytes(static_cast<wchar_t>(c), bytes)) {
                list.push_back(static_cast<wchar_t>(c));
            }
        }
        return list;
    }();
    return characters;
}

// A mixed-radix split, last byte first. 189000 gives 0x30; 18900 % 126 = 0 gives 0x81; 150 % 10 =
// 0 gives 0x30; 15 is left for 0x81 + 15 = 0x90. That is the constant's 90 30 81 30.
void AppendFourBytes(unsigned linear, std::string& text) {
    const char b4 = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    const char b3 = static_cast<char>(0x81 + linear % 126);
    linear /= 126;
    const char b2 = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    const char b1 = static_cast<char>(0x81 + linear);
    text += b1;
    text += b2;
    text += b3;
    text += b4;
}

void AppendCodePoint(unsigned codePoint, std::string& text) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
        return;
    }
    if (codePoint >= 0x10000) {
        // Code points above the first plane count on from kFirstBeyondPlane, so U+10000 gets
        // linear number 189000.
        AppendFourBytes(kFirstBeyondPlane + (codePoint - 0x10000), text);
        return;
    }
    char bytes[2];
    if (ChineseBytes(static_cast<wchar_t>(codePoint), bytes)) {
        text.append(bytes, 2);
        return;
    }
    // Reached only for a first-plane character without two bytes, which the scan put in the list,
    // so lower_bound lands on it and its index is its linear number.
    const std::vector<wchar_t>& list = FourByteCharacters();
    const auto found = std::lower_bound(list.begin(), list.end(), static_cast<wchar_t>(codePoint));
    AppendFourBytes(static_cast<unsigned>(found - list.begin()), text);
}

void AppendChinese(std::string_view bytes, std::wstring& wide) {
    if (bytes.empty()) {
        return;
    }
    const int size = static_cast<int>(bytes.size());
    // A size query, then a second call that writes into the grown tail of wide. Flags 0 let the
    // system substitute for bytes it cannot read instead of failing.
    const int wideSize = MultiByteToWideChar(kChinese, 0, bytes.data(), size, nullptr, 0);
    const std::size_t at = wide.size();
    wide.resize(at + static_cast<std::size_t>(wideSize));
    MultiByteToWideChar(kChinese, 0, bytes.data(), size, wide.data() + at, wideSize);
}

void AppendFourByteCharacter(std::string_view code, std::wstring& wide) {
    const auto byte = [&code](std::size_t i) { return static_cast<unsigned char>(code[i]); };
    // The inverse of AppendFourBytes: 90 30 81 30 gives ((15*10+0)*126+0)*10+0 = 189000.
    const unsigned linear =
        ((static_cast<unsigned>(byte(0) - 0x81) * 10 + (byte(1) - 0x30)) * 126 + (byte(2) - 0x81)) *
            10 +
        (byte(3) - 0x30);
    // Numbers from kFirstBeyondPlane on are code points above the first plane, written as a
    // surrogate pair. Numbers beyond U+10FFFF name no character.
    if (linear >= kFirstBeyondPlane) {
        const unsigned codePoint = 0x10000 + (linear - kFirstBeyondPlane);
        if (codePoint > 0x10FFFF) {
            wide += kNoCharacter;
            return;
        }
        // 189000 gives U+10000, which becomes D800 then DC00.
        wide += static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
        wide += static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        return;
    }
    const std::vector<wchar_t>& list = FourByteCharacters();
    // Numbers between the list's end and kFirstBeyondPlane name no character.
    wide += linear < list.size() ? list[linear] : kNoCharacter;
}

}  // namespace

std::wstring WideText(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    // Runs of characters that code page 936 reads alike go to it in one call.
    std::size_t run = 0;
    std::size_t at = 0;
    // flush hands the pending run [run, at) to the code page. After each character decoded here,
    // run moves past it, so no byte is converted twice and the output keeps the bytes' order.
    const auto flush = [&] { AppendChinese(text.substr(run, at - run), wide); };
    while (at < text.size()) {
        const std::size_t length = CharLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        // ASCII bytes stay in the run.
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const auto second = length == 2 ? static_cast<unsigned char>(text[at + 1]) : 0;
        // A pair goes to the code page only when its second byte is no digit, since a digit there
        // starts a four-byte code. A2 E3 is also kept out, so it always becomes kEuro.
        const bool ordinary =
            length == 2 && IsLead(lead) && !IsDigit(second) && !(lead == 0xA2 && second == 0xE3);
        if (ordinary) {
            at += 2;
            continue;
        }
        flush();
        if (length == 2 && lead == 0xA2 && second == 0xE3) {
            wide += kEuro;
            at += 2;
        } else if (IsLead(lead) && IsDigit(second) && at + 4 <= text.size() &&
                   IsLead(static_cast<unsigned char>(text[at + 2])) &&
                   IsDigit(static_cast<unsigned char>(text[at + 3]))) {
            // A four-byte code is lead, digit, lead, digit, lying wholly inside the text.
            AppendFourByteCharacter(text.substr(at, 4), wide);
            at += 4;
        } else {
            // Anything else becomes U+FFFD over the bytes CharLength counts. Examples are a lone
            // 0x80 or a lead and digit cut off by the end of the text.
            wide += kNoCharacter;
            at += length;
        }
        run = at;
    }
    // The last run is converted after the loop.
    flush();
    return wide;
}

std::string ProgramText(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    // Most texts are all of code page 936: one call, checked afterwards.
    const int size = static_cast<int>(wide.size());
    BOOL defaulted = FALSE;
    const int bytes = WideCharToMultiByte(kChinese, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                          nullptr, 0, nullptr, &defaulted);
    // The fast path is tried only when the code page had every character without a default.
    if (bytes > 0 && !defaulted) {
        std::string text(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(kChinese, WC_NO_BEST_FIT_CHARS, wide.data(), size, text.data(), bytes,
                            nullptr, &defaulted);
        // Every character must come out as ASCII or a lead-byte pair; a single high byte such as
        // the euro's 0x80 sends the text to the slow path.
        bool plain = !defaulted;
        for (std::size_t at = 0; plain && at < text.size(); at += CharLength(text, at)) {
            const auto lead = static_cast<unsigned char>(text[at]);
            plain = lead < 0x80 || (CharLength(text, at) == 2 && IsLead(lead));
        }
        // The round trip through WideText rejects any pair that reads back differently, such as
        // one whose second byte is a digit.
        if (plain && WideText(text) == wide) {
            return text;
        }
    }
    std::string text;
    text.reserve(wide.size() * 2);
    for (std::size_t at = 0; at < wide.size(); ++at) {
        const unsigned unit = wide[at];
        // A high surrogate followed by a low one forms one code point: D800 DC00 gives 0x10000,
        // written as 90 30 81 30.
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < wide.size() && wide[at + 1] >= 0xDC00 &&
            wide[at + 1] <= 0xDFFF) {
            AppendCodePoint(0x10000 + ((unit - 0xD800) << 10) + (wide[at + 1] - 0xDC00u), text);
            ++at;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner cannot be written and becomes '?'.
            text += '?';
        } else {
            AppendCodePoint(unit, text);
        }
    }
    return text;
}

std::string SystemCodePageReading(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    // The bytes are read in the system's own code page, whatever it is, and only then brought into
    // the program's encoding.
    const int wideSize = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), wideSize);
    return ProgramText(wide);
}

namespace {

constexpr UINT kBig5 = 950;

// UTF-16 of bytes in a code page; false when they form no text of it.
bool WideExactly(UINT codePage, std::string_view bytes, std::wstring& wide) {
    // wide is emptied first, so it is empty on any false return.
    wide.clear();
    // Empty input is answered here because the system conversion treats a size of 0 as an error.
    if (bytes.empty()) {
        return true;
    }
    const int size = static_cast<int>(bytes.size());
    const int units =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    // With MB_ERR_INVALID_CHARS, the size query returns 0 for any sequence that is invalid in the
    // page.
    if (units <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(units));
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), units);
    return true;
}

// UTF-16 of UTF-8 text; false when text is no UTF-8.
bool Utf8Wide(std::string_view utf8, std::wstring& wide) {
    return WideExactly(CP_UTF8, utf8, wide);
}

std::string WideUtf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

// The bytes a UTF-8 sequence starting with lead takes, were it whole.
std::size_t Utf8Length(unsigned char lead) {
    // 0xE4 gives 3 and 0xF0 gives 4. A continuation byte from 0x80 to 0xBF gives 1, and that byte
    // then fails when converted on its own.
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// The bytes a GB18030 character starting at pos takes: four for a pair whose
// second byte is a digit followed by another such pair, else as the pair rule.
std::size_t ProgramCharLength(std::string_view text, std::size_t pos) {
    const auto digit = [&text](std::size_t at) { return text[at] >= '0' && text[at] <= '9'; };
    // When CharLength pairs both halves, as in 81 30 81 30, the four bytes count as one character.
    if (CharLength(text, pos) == 2 && digit(pos + 1) && CharLength(text, pos + 2) == 2 &&
        digit(pos + 3)) {
        return 4;
    }
    return CharLength(text, pos);
}

}  // namespace

// Bytes that form no character become "?", one for their first byte, as on
// Linux; the rare text that holds such bytes is taken a character at a time.
std::string AnsiToUtf8(std::string_view text) {
    const std::wstring wide = WideText(text);
    // No U+FFFD means every byte formed a character, so the whole text goes across in one
    // conversion.
    if (wide.find(kNoCharacter) == std::wstring::npos) {
        return WideUtf8(wide);
    }
    std::wstring shown;
    // Each character is tried alone and kept only if ProgramText gives back the same bytes. A
    // failed one yields '?' and the walk moves on by just one byte, so the next byte may start a
    // character.
    for (std::size_t pos = 0; pos < text.size();) {
        const std::string_view character = text.substr(pos, ProgramCharLength(text, pos));
        const std::wstring piece = WideText(character);
        if (ProgramText(piece) == character) {
            shown += piece;
            pos += character.size();
        } else {
            shown += L'?';
            ++pos;
        }
    }
    return WideUtf8(shown);
}

std::string Utf8ToAnsi(std::string_view text) {
    std::wstring wide;
    // Valid UTF-8 converts in one pass.
    if (Utf8Wide(text, wide)) {
        return ProgramText(wide);
    }
    std::string converted;
    for (std::size_t pos = 0; pos < text.size();) {
        // Invalid sequences are skipped a byte at a time: in "a\xC3", 'a' is kept, then 0xC3
        // claims two bytes the text lacks and becomes '?'.
        const std::size_t length = Utf8Length(static_cast<unsigned char>(text[pos]));
        if (pos + length <= text.size() && Utf8Wide(text.substr(pos, length), wide)) {
            converted += ProgramText(wide);
            pos += length;
        } else {
            converted += '?';
            ++pos;
        }
    }
    return converted;
}

// Every character has its place in GB18030: only text that is no UTF-8 fails.
bool Utf8ToAnsiExactly(std::string_view text, std::string& converted) {
    // converted is emptied first, so it is empty when false is returned.
    converted.clear();
    std::wstring wide;
    if (!Utf8Wide(text, wide)) {
        return false;
    }
    converted = ProgramText(wide);
    return true;
}

bool ToUtf8Exactly(CodePage page, std::string_view bytes, std::string& utf8) {
    std::wstring wide;
    // GB18030 uses the program's own conversion; every other page goes to code page 950 with
    // strict checking.
    if (page == CodePage::Gb18030) {
        wide = WideText(bytes);
        // Bytes that formed no character do not come back.
        if (ProgramText(wide) != bytes) {
            return false;
        }
    } else if (!WideExactly(kBig5, bytes, wide)) {
        return false;
    }
    // utf8 is written only on success and is left as it was otherwise.
    utf8 = WideUtf8(wide);
    return true;
}

bool FromUtf8Exactly(CodePage page, std::string_view utf8, std::string& bytes) {
    std::wstring wide;
    if (!Utf8Wide(utf8, wide)) {
        return false;
    }
    // ProgramText gives every character a code, so once the input is UTF-8 this branch never
    // fails.
    if (page == CodePage::Gb18030) {
        bytes = ProgramText(wide);
        return true;
    }
    bytes.clear();
    // Empty text is answered before the system call, which rejects a size of 0.
    if (wide.empty()) {
        return true;
    }
    const int size = static_cast<int>(wide.size());
    BOOL defaulted = FALSE;
    const int length = WideCharToMultiByte(kBig5, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                           0, nullptr, &defaulted);
    // A default character in the size query means Big5 lacks some character; the real write is
    // checked again.
    if (length <= 0 || defaulted) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(kBig5, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length,
                        nullptr, &defaulted);
    return !defaulted;
}

}  // namespace platform
