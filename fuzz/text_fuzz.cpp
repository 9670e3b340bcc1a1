// The character helpers and ReplaceInText against a plain model of the rules.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/fuzz_support.h"
#include "text/byte_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Drawn from 1 to 0x7F, the separator is a nonzero single byte, so it can match one text byte
    // on its own.
    const char separator = static_cast<char>(input.ConsumeIntegralInRange<int>(1, 0x7F));
    const std::size_t from = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    const int start = input.ConsumeIntegralInRange<int>(-1, 70);
    const int count = input.ConsumeIntegralInRange<int>(-1, 4);
    const bool exact = input.ConsumeBool();
    const std::string find = input.ConsumeRandomLengthString(4);
    const std::string replacement = input.ConsumeRandomLengthString(4);
    const std::string text = input.ConsumeRemainingBytesAsString();

    // Every character that equals the separator, by the plain walk.
    std::vector<std::size_t> expected;
    // Stays npos when the text has no separator, which is what FindLastCharacter must then return.
    std::size_t last = std::string_view::npos;
    std::vector<bool> starts(text.size() + 1, false);
    // Stepping by the model's character length visits only character starts, so a separator-valued
    // byte inside a longer character is never counted.
    for (std::size_t pos = 0; pos < text.size(); pos += fuzz::ModelCharLength(text, pos)) {
        starts[pos] = true;
        if (text[pos] == separator) {
            last = pos;
            // The last match ignores from, because FindLastCharacter takes no start; only the
            // forward results are cut at from.
            if (pos >= from) {
                expected.push_back(pos);
            }
        }
    }
    // Collects every position ForEachCharacter reports, in order, for comparison with the walk.
    std::vector<std::size_t> found;
    ForEachCharacter(text, separator, from, [&found](std::size_t at) {
        found.push_back(at);
        return true;
    });
    fuzz::Check(found == expected, "ForEachCharacter finds exactly the separators");
    // The first forward match must be expected's front, or npos when nothing lies at or after
    // from.
    fuzz::Check(FindCharacter(text, separator, from) ==
                    (expected.empty() ? std::string_view::npos : expected.front()),
                "FindCharacter finds the first");
    fuzz::Check(FindLastCharacter(text, separator) == last, "FindLastCharacter finds the last");
    // StartsCharacter looks back from its position: asked near both ends, so
    // that a run stays short.
    for (std::size_t at = 0; at <= text.size() + 2;
         at = at == 128 && text.size() > 256 ? text.size() - 128 : at + 1) {
        // A zero byte never separates anything and is not asked about.
        const bool below =
            at < text.size() && text[at] != 0 && static_cast<unsigned char>(text[at]) < 0x80;
        // Positions at or past the end are checked too; there the expected answer is false.
        if (below || at >= text.size()) {
            fuzz::Check(StartsCharacter(text, at) == (below && starts[at]),
                        "StartsCharacter agrees with the walk");
        }
        // Past the end, CharLength must report 1.
        fuzz::Check(
            CharLength(text, at) == (at < text.size() ? fuzz::ModelCharLength(text, at) : 1),
            "CharLength agrees with the rule");
    }

    const std::string replaced = ReplaceInText(text, find, replacement, start, count, exact);
    // Only this combination has a model to compare against.
    if (exact && start <= 1 && count == kAllReplacements && !find.empty()) {
        fuzz::Check(replaced == fuzz::ModelReplaceAll(text, find, replacement),
                    "ReplaceInText replaces every match on a character boundary");
    }
    // Empty find, zero count or empty text must return the text unchanged, whatever start and
    // exact are.
    if (find.empty() || count == 0 || text.empty()) {
        fuzz::Check(replaced == text, "ReplaceInText with nothing to do changes nothing");
    }
    return 0;
}
