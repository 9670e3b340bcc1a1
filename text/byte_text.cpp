/*
 * Replaces a sub-text in ANSI byte text by walking it one character at a time with CharLength, so
 * a match can start only where a character starts.
 */
#include "text/byte_text.h"

#include <cctype>

namespace {

bool MatchesAt(std::string_view text, std::size_t pos, std::string_view find, bool exact) {
    for (std::size_t i = 0; i < find.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[pos + i]);
        const auto b = static_cast<unsigned char>(find[i]);
        if (a == b) {
            continue;
        }
        // When not exact, differing bytes still match if std::tolower makes them equal.
        if (exact || std::tolower(a) != std::tolower(b)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ReplaceInText(std::string_view text, std::string_view find,
                          std::string_view replacement, int start, int count, bool exact) {
    // One-based start: start 3 gives begin 2, and 0 or negative gives 0.
    const std::size_t begin = start > 0 ? static_cast<std::size_t>(start - 1) : 0;
    if (text.empty() || find.empty() || begin >= text.size() || count == 0) {
        return std::string(text);
    }
    std::string result(text.substr(0, begin));
    result.reserve(text.size());
    std::size_t pos = begin;
    int replaced = 0;
    while (text.size() - pos >= find.size()) {
        if (MatchesAt(text, pos, find, exact)) {
            result.append(replacement);
            pos += find.size();
            // kAllReplacements (-1) is never reached by ++replaced, so it sets no limit.
            if (++replaced == count) {
                break;
            }
        } else {
            // On a miss the scan skips the whole character, so a match never begins on a
            // character's second byte.
            const std::size_t length = CharLength(text, pos);
            result.append(text.substr(pos, length));
            pos += length;
        }
    }
    // Copies the tail that is shorter than find, or everything after the last allowed replacement.
    result.append(text.substr(pos));
    return result;
}
