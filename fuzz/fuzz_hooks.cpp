// The platform layer's hooks for the table window's fuzz target: no call fails
// but the one fault armed by FailInNextSave, nothing is recorded, and the date
// is the clock's.
#include "fuzz/fuzz_hooks.h"

#include "platform/hooks.h"

namespace fuzz {
namespace {

SaveFault armed = SaveFault::None;
// For Reopen: the table was put in place, so the next open is the reopening.
bool replaced = false;

// Fails the call, once.
bool Fire() {
    armed = SaveFault::None;
    return true;
}

}  // namespace

void FailInNextSave(SaveFault fault) {
    armed = fault;
    replaced = false;
}

}  // namespace fuzz

namespace platform::hooks {

bool Fails(FileCall call) {
    using fuzz::SaveFault;
    switch (fuzz::armed) {
        case SaveFault::None:
            return false;
        case SaveFault::Create:
            return call == FileCall::Open && fuzz::Fire();
        case SaveFault::Write:
            return call == FileCall::Write && fuzz::Fire();
        case SaveFault::Replace:
            return call == FileCall::Replace && fuzz::Fire();
        case SaveFault::Reopen:
            if (call == FileCall::Replace) {
                fuzz::replaced = true;
                return false;
            }
            return call == FileCall::Open && fuzz::replaced && fuzz::Fire();
    }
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
