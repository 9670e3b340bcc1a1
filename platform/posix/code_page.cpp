// Conversion between the program's ANSI code page on Linux (GB18030) and the
// UTF-8 of file names and of the Qt front end, with iconv from the C library.
#include <iconv.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {
namespace {

bool IsPlainAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Converts text into result; an invalid or cut-off sequence becomes "?" for
// its first byte, or, when exact, ends the conversion with false.
bool Convert(std::string_view text, const char* from, const char* to, bool exact,
             std::string& result) {
    // ASCII reads the same in both code pages.
    if (IsPlainAscii(text)) {
        result = text;
        return true;
    }
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        result = text;
        return !exact;
    }
    // Converted a piece at a time into a buffer of its own, then appended:
    // a long text is never zero-filled first.
    result.clear();
    result.reserve(text.size() * 3 / 2 + 16);
    char piece[1 << 16];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* out = piece;
        std::size_t outLeft = sizeof piece;
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(piece, static_cast<std::size_t>(out - piece));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        if (exact) {
            iconv_close(converter);
            return false;
        }
        // An invalid or cut-off sequence: one "?" for its first byte, and on.
        result += '?';
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    return true;
}

std::string Convert(std::string_view text, const char* from, const char* to) {
    std::string result;
    Convert(text, from, to, false, result);
    return result;
}

}  // namespace

std::string AnsiToUtf8(std::string_view text) {
    return Convert(text, "GB18030", "UTF-8");
}

std::string Utf8ToAnsi(std::string_view text) {
    return Convert(text, "UTF-8", "GB18030");
}

bool Utf8ToAnsiExactly(std::string_view text, std::string& converted) {
    return Convert(text, "UTF-8", "GB18030", true, converted);
}

namespace {

const char* IconvName(CodePage page) {
    return page == CodePage::Big5 ? "BIG5" : "GB18030";
}

}  // namespace

bool ToUtf8Exactly(CodePage page, std::string_view bytes, std::string& utf8) {
    return Convert(bytes, IconvName(page), "UTF-8", true, utf8);
}

bool FromUtf8Exactly(CodePage page, std::string_view utf8, std::string& bytes) {
    return Convert(utf8, "UTF-8", IconvName(page), true, bytes);
}

namespace {

// A file name on Linux is any bytes, but the program's texts are characters.
// A byte that does not belong to a UTF-8 character, 0x80 + n, crosses into the
// program as the private-use character U+F780 + n and back into the same byte,
// so that a folder of any name keeps working. (A name that really holds one of
// those 128 private-use characters is the price.)
constexpr char32_t kEscapes = 0xF780;

// The length of the UTF-8 character at pos, or 0 when none starts there.
std::size_t Utf8Length(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size()) {
        return 0;
    }
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= min && code <= 0x10FFFF && !surrogate ? length : 0;
}

void AppendUtf8(std::string& text, char32_t code) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
}

std::string EscapeForeignBytes(std::string_view utf8) {
    std::string escaped;
    escaped.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        if (const std::size_t length = Utf8Length(utf8, pos)) {
            escaped.append(utf8.substr(pos, length));
            pos += length;
        } else {
            AppendUtf8(escaped, kEscapes + static_cast<unsigned char>(utf8[pos]) - 0x80);
            ++pos;
        }
    }
    return escaped;
}

std::string UnescapeForeignBytes(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
        // U+F780 to U+F7FF are EF 9E 80 to EF 9F BF.
        const auto at = [&](std::size_t i) { return static_cast<unsigned char>(utf8[pos + i]); };
        if (pos + 2 < utf8.size() && at(0) == 0xEF && (at(1) == 0x9E || at(1) == 0x9F) &&
            (at(2) & 0xC0) == 0x80) {
            bytes += static_cast<char>(0x80 + ((at(1) & 1) << 6) + (at(2) & 0x3F));
            pos += 2;
        } else {
            bytes += utf8[pos];
        }
    }
    return bytes;
}

}  // namespace

std::string SystemPath(const std::string& path) {
    std::string converted = UnescapeForeignBytes(AnsiToUtf8(path));
    for (char& c : converted) {
        if (c == '\\') {
            c = '/';
        }
    }
    return converted;
}

std::string ProgramPath(std::string systemPath) {
    for (char& c : systemPath) {
        if (c == '/') {
            c = '\\';
        }
    }
    return Utf8ToAnsi(EscapeForeignBytes(systemPath));
}

}  // namespace platform
