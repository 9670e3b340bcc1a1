// UnscrambleText on any stored text and key: at most one byte for each two
// hexadecimal digits, and nothing read outside its tables.
#include <fuzzer/FuzzedDataProvider.h>

#include "about/about_box.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string key = input.ConsumeRandomLengthString(300);
    const std::string stored = input.ConsumeRemainingBytesAsString();
    const std::string plain = UnscrambleText(stored, key);
    fuzz::Check(plain.size() <= (stored.size() + 1) / 2, "one byte for two digits at most");
    fuzz::Check(plain.find('\0') == std::string::npos, "the text ends at its first zero byte");
    if (key.empty()) {
        fuzz::Check(plain.empty(), "the empty key gives the empty text");
    }
    return 0;
}
