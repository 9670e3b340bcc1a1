// What the Windows platform layer offers beyond platform.h, to the Windows
// toolkit and to its own tests.
#pragma once

#include <string>

namespace platform {

// The command line that opens folder in the file browser.
std::string FileBrowserCommandLine(const std::string& folder);

}  // namespace platform
