// The hooks as the program has them: no call fails but by the system's doing,
// nothing is recorded, and the date is the clock's.
#include "platform/hooks.h"

namespace platform::hooks {

bool Fails(FileCall) {
    return false;
}

bool RecordedBrowserStart(const std::string&) {
    return false;
}

bool TakeNextDate(Date&) {
    return false;
}

void ProcessEnds(int) {}

}  // namespace platform::hooks
