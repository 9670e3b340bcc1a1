// What the Windows platform layer offers beyond platform.h, to the Windows
// toolkit and to its own tests.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether every character of text, in the system's code page, is read back
// alike by the program's character rule, which takes any byte of 0x80 or
// above as the first of two: false for such a byte that is a character of its
// own (the euro sign of code page 936 is 0x80).
bool ReadsBackAlike(std::string_view text);

// The command line that opens folder in the file browser.
std::string FileBrowserCommandLine(const std::string& folder);

}  // namespace platform
