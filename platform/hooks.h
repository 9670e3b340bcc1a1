// What each platform layer asks before it does the real thing: whether a test
// wants this call to fail, to be recorded, or to see a date of its own. Test
// programs link the hooks of test_hooks.cpp; the program links no_hooks.cpp,
// whose hooks never act.
#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

// The kinds of system call the file services make, for fault injection in tests.
enum class FileCall { Open, Read, Write, Flush, Replace, Close, MakeFolder, Remove };

namespace hooks {

// Counts one system call of that kind; true when a test asked it to fail.
bool Fails(FileCall call);

// True, after recording folder, when a test asked for browser starts to be recorded.
bool RecordedBrowserStart(const std::string& folder);

// The next date a test set, if any is left.
bool TakeNextDate(Date& date);

// Called as the process is about to end; a test may take the end as an
// exception instead, so that it sees which code the program ended with.
void ProcessEnds(int code);

}  // namespace hooks
}  // namespace platform
