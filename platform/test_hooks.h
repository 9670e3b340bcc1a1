// For tests: the hooks by which a test makes the platform layer's calls fail,
// records the file browser's starts and sets the dates the clock gives.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/hooks.h"

namespace platform {

// For tests: the next call of that kind fails and changes nothing, the way a
// disk error or a full disk makes it fail.
void FailNextCall(FileCall kind);

// For tests: counts the file services' system calls from here on, from 1. The
// call numbered failing fails (0: none); with crash, it and every call after it
// fail and change nothing, as if the process had ended just before it.
void InjectFault(int failing, bool crash);
int FileCallsCounted();

// For tests: StartFileBrowser records its folder here instead of starting anything.
void RecordFileBrowserStarts();
const std::vector<std::string>& RecordedFileBrowserStarts();

// For tests: with catchEnd, EndProcess throws ProcessEnded instead of ending
// the test's process.
struct ProcessEnded {
    int code;
};
void CatchProcessEnd(bool catchEnd);

// For tests: the next calls of LocalDate return these dates, one a call, as a
// clock passing midnight would; then the real date again.
void SetNextDatesForTest(std::initializer_list<Date> dates);

}  // namespace platform
