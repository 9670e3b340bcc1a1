// Our INI service on any file: a write changes nothing but its key's line or
// adds lines, every other value reads as before, and a well-formed value
// reads back as written.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ini/ini_service.h"

using namespace std::string_literals;

namespace {

// Every read, before the write and after it, gets this same buffer size, so old and new values are
// compared under the same limit.
constexpr std::size_t kBuffer = 10240;

// True when text holds at least one of the given bytes; the sets below are std::string literals,
// so their zero byte is one of them.
bool HasAny(std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
}

// Strips only spaces and tabs from both ends; CR and LF stay.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Section and key names of every key line, as a plain reading sees them.
std::vector<std::pair<std::string, std::string>> Names(std::string_view bytes) {
    std::vector<std::pair<std::string, std::string>> names;
    std::string section;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        // CR and LF each end a line, so "a=1\r\nb=2" gives "a=1", an empty line and "b=2"; the
        // empty line is neither section nor key and is skipped.
        std::size_t end = bytes.find_first_of("\r\n", begin);
        end = end == std::string_view::npos ? bytes.size() : end;
        const std::string_view line = Trimmed(bytes.substr(begin, end - begin));
        if (!line.empty() && line.front() == '[') {
            // Takes the text between '[' and the first ']'; with no ']', find gives npos and
            // substr takes the rest of the line.
            section = std::string(Trimmed(line.substr(1, line.find(']') - 1)));
        } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
            // A key line is any other line with an '='; its name is the trimmed text before the
            // first one.
            names.emplace_back(section, std::string(Trimmed(line.substr(0, equals))));
        }
        begin = end + 1;
    }
    return names;
}

// Used to keep names whose last byte is 0x80 or above out of the plain names checked below.
bool EndsHigh(std::string_view text) {
    return !text.empty() && static_cast<unsigned char>(text.back()) >= 0x80;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only ASCII capitals, so bytes of 0x80 and above must match exactly.
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(12);
    const std::string key = input.ConsumeRandomLengthString(12);
    const std::string value = input.ConsumeRandomLengthString(24);
    const std::string before = input.ConsumeRemainingBytesAsString();
    fuzz::WriteFile("case.ini", before);
    const std::string path = fuzz::ProgramFolder() + "\\case.ini";

    const auto names = Names(before);
    std::vector<std::string> values;
    for (const auto& [s, k] : names) {
        // The default "\x01missing" tells a key that is absent apart from one whose value is
        // empty.
        values.push_back(ReadIniValue(s, k, "\x01missing", path, kBuffer));
    }
    fuzz::Check(WriteIniValue(section, key, value, path), "the write succeeds");
    const std::string after = fuzz::ReadFile("case.ini");

    // The part of the old file that changed lies within one line.
    std::size_t prefix = 0;
    // Counts the bytes both files start with; for "a=1\r\nb=2" becoming "a=10\r\nb=2" that is 3.
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    // Counts the shared end without reaching into the prefix; here 6, so the old file's changed
    // span is empty.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    // Only the old bytes between prefix and suffix are checked: lines added by the write appear in
    // the new file alone.
    fuzz::Check(
        !HasAny(std::string_view(before).substr(prefix, before.size() - prefix - suffix), "\r\n"),
        "no line of the old file is lost");

    // The names that the write may touch are those that equal the written key;
    // any other keeps its value.
    const bool plainNames = !HasAny(section, "\r\n]\0"s) && !HasAny(key, "\r\n=\0"s) &&
                            section == Trimmed(section) && key == Trimmed(key) && !key.empty() &&
                            !section.empty() && key.front() != ';' && key.front() != '[' &&
                            !EndsHigh(section) && !EndsHigh(key);
    // No line break, zero byte or quote, and no spaces or tabs at either end.
    const bool plainValue = !HasAny(value, "\r\n\0\"'"s) && value == Trimmed(value);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& [s, k] = names[i];
        // Names equal to the written ones, with ASCII case folded, may be changed by the write and
        // are left out.
        if (!(SameName(s, section) && SameName(k, key)) && plainNames && plainValue) {
            fuzz::Check(ReadIniValue(s, k, "\x01missing", path, kBuffer) == values[i],
                        "other values read as before");
        }
    }
    if (plainNames && plainValue) {
        // Read back only when names and value are both plain, as above.
        fuzz::Check(ReadIniValue(section, key, "\x01missing", path, kBuffer) == value,
                    "the value reads back");
    }
    return 0;
}
