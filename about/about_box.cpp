/*
 * Shows the about box, whose caption, title and version label are stored enciphered as
 * comma-separated hex bytes and deciphered with a short key each time it is shown. UnscrambleText
 * drops the commas and turns each pair of hex digits into a byte. It then XORs each byte with a
 * key stream drawn from a 256-entry table that the key shuffles, and stops at the first zero byte.
 * ShowAbout joins the deciphered texts with the build's version string and shows them in a warning
 * message.
 */
#include "about/about_box.h"

#include <array>
#include <cstdint>
#include <utility>

#include "text/byte_text.h"
#include "toolkit/toolkit.h"

namespace {

// "Brask Tools: game data editor", "Release v." and "About" under the key
// below; scripts/encipher-about.py makes such texts.
constexpr const char* kAboutText =
    "DA,0C,97,EF,91,82,E6,1B,69,0C,3F,92,4A,9D,A5,4B,AD,9E,D8,9F,CE,21,3E,6F,96,3F,A6,99,CA,";
constexpr const char* kVersionText = "CA,1B,9A,F9,9B,D1,D7,54,70,4E,";
constexpr const char* kCaptionText = "D9,1C,99,E9,8E,";
constexpr const char* kKey = "Bk";
constexpr const char* kVersion = BRASK_VERSION;

// Lower-case letters are folded to upper case, so 'c' becomes 'C' at position 12; any character
// that is not a hex digit counts as 0 rather than failing.
int HexDigit(char c) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    if (c >= 'a' && c <= 'f') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    const std::size_t position = kDigits.find(c);
    return position == std::string_view::npos ? 0 : static_cast<int>(position);
}

}  // namespace

std::string UnscrambleText(const std::string& stored, const std::string& key) {
    const std::string digits = ReplaceInText(stored, ",", "", 1, kAllReplacements, true);
    std::string bytes;
    // Each pair of digits makes one byte; an odd digit left at the end makes a byte of its own
    // value, so a lone "A" gives 10.
    for (std::size_t p = 0; p < digits.size(); p += 2) {
        int value = 0;
        for (std::size_t q = p; q < digits.size() && q < p + 2; ++q) {
            value = value * 16 + HexDigit(digits[q]);
        }
        bytes.push_back(static_cast<char>(value));
    }
    // With an empty key the key table could not be filled, so the result is the empty text.
    if (key.empty()) {
        return {};
    }

    // Positions are counted from 1, as the state and key tables are, and each
    // new position is worked out from the one-based value before it.
    std::array<int, 257> s{};
    std::array<int, 257> k{};
    for (int c = 1; c <= 256; ++c) {
        s[c] = c - 1;
    }
    std::size_t q = 1;
    // The key repeats to fill all 256 entries: with a two-byte key, k[1], k[3] and so on take its
    // first byte, and k[2], k[4] and so on take its second.
    for (int c = 1; c <= 256; ++c) {
        if (q > key.size()) {
            q = 1;
        }
        k[c] = static_cast<unsigned char>(key[q - 1]);
        ++q;
    }
    int j = 0;
    // Only swaps touch s, so it stays a permutation of 0..255, and the "+ 1" keeps j within
    // 1..256.
    for (int c = 1; c <= 256; ++c) {
        j = ((j + s[c] + k[c]) % 256) + 1;
        std::swap(s[c], s[j]);
    }
    int i = 0;
    j = 0;
    std::string result;
    for (const char d : bytes) {
        i = ((i + 1) % 256) + 1;
        j = ((j + s[i]) % 256) + 1;
        std::swap(s[i], s[j]);
        // t is always within 1..256, so s[t] stays inside the 257-entry table.
        const int t = ((s[i] + s[j]) % 256) + 1;
        const char plain = static_cast<char>(static_cast<unsigned char>(d) ^ s[t]);
        // Anything stored after a deciphered zero byte is dropped.
        if (plain == '\0') {
            break;
        }
        result.push_back(plain);
    }
    return result;
}

void ShowAbout() {
    const std::string a = UnscrambleText(kAboutText, kKey);
    const std::string b = UnscrambleText(kVersionText, kKey);
    // The two line breaks leave a blank line between the title and the version label, and the
    // version string follows the label directly.
    const std::string message = a + "\r\n\r\n" + b + kVersion;
    tk::ShowMessage(tk::MessageKind::Warning, UnscrambleText(kCaptionText, kKey), message);
}
