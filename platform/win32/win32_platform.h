// What the Windows platform layer offers beyond platform.h, to the Windows
// toolkit and to its own tests.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Whether text is program text that comes back as itself from UTF-16: false
// where its bytes form no character. (Every character has program text, so a
// character converted with ProgramText always does.)
bool ReadsBackAlike(std::string_view text);

// The command line that opens folder in the file browser.
std::string FileBrowserCommandLine(const std::string& folder);

}  // namespace platform
