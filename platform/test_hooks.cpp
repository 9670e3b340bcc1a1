/*
 * Holds the state behind the test hooks as file-level statics: tests set it through the platform
 * functions at the end, and the platform code reads it through the hooks functions. Fails counts
 * every file call and decides failure from a one-shot flag per call kind or from the injected call
 * number. Browser starts and queued dates live in function-local vectors that are created on first
 * use.
 */
#include "platform/test_hooks.h"

#include "platform/hooks.h"

#include <vector>

namespace platform {
namespace {

// One flag slot per FileCall value up to Remove, so any kind used as an index must not exceed
// Remove.
constexpr int kFileCallKinds = static_cast<int>(FileCall::Remove) + 1;

bool failNext[kFileCallKinds] = {};
int callsCounted = 0;
int failingCall = 0;
bool crashAtFault = false;
bool recordBrowserStarts = false;
bool catchProcessEnd = false;

std::vector<std::string>& BrowserStarts() {
    static std::vector<std::string> starts;
    return starts;
}

std::vector<Date>& NextDates() {
    static std::vector<Date> dates;
    return dates;
}

}  // namespace

namespace hooks {

bool Fails(FileCall call) {
    ++callsCounted;
    bool& next = failNext[static_cast<int>(call)];
    // With InjectFault(3, true), calls 1 and 2 pass and calls 3, 4 and on fail; with crash false,
    // only call 3 fails.
    const bool failNow =
        next || (failingCall > 0 &&
                 (callsCounted == failingCall || (crashAtFault && callsCounted > failingCall)));
    // The one-shot flag is cleared by the next call of its kind, whether that call failed by it or
    // not.
    next = false;
    return failNow;
}

bool RecordedBrowserStart(const std::string& folder) {
    if (recordBrowserStarts) {
        BrowserStarts().push_back(folder);
    }
    return recordBrowserStarts;
}

bool TakeNextDate(Date& date) {
    if (NextDates().empty()) {
        return false;
    }
    // Dates are handed out oldest first, one for each call.
    date = NextDates().front();
    NextDates().erase(NextDates().begin());
    return true;
}

void ProcessEnds(int code) {
    if (catchProcessEnd) {
        throw ProcessEnded{code};
    }
}

}  // namespace hooks

void FailNextCall(FileCall kind) {
    failNext[static_cast<int>(kind)] = true;
}

void InjectFault(int failing, bool crash) {
    // The count restarts, so the next call is numbered 1.
    callsCounted = 0;
    failingCall = failing;
    crashAtFault = crash;
}

int FileCallsCounted() {
    return callsCounted;
}

void CatchProcessEnd(bool catchEnd) {
    catchProcessEnd = catchEnd;
}

void RecordFileBrowserStarts() {
    recordBrowserStarts = true;
}

const std::vector<std::string>& RecordedFileBrowserStarts() {
    return BrowserStarts();
}

void SetNextDatesForTest(std::initializer_list<Date> dates) {
    NextDates().assign(dates);
}

}  // namespace platform
