// A user's acts in a Windows test: steps run one at a time from a timer,
// inside whatever message loop runs (the program's, a dialog's, a message
// box's, a menu's), as a user acts between messages. A step that returns
// false is tried again at the next tick.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class Script {
public:
    using Step = std::function<bool()>;

    explicit Script(std::vector<Step> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        ticks_ = 0;
        timer_ = SetTimer(nullptr, 0, 20, Tick);
    }
    ~Script() { KillTimer(nullptr, timer_); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    static bool Done() { return next_ == steps_.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (Done() || running_) {
            return;
        }
        if (++ticks_ > 500) {
            ADD_FAILURE() << "step " << next_ << " never came true";
            next_ = steps_.size();
            // The loop the script ran in ends, so that the test fails rather than hangs.
            PostQuitMessage(1);
            return;
        }
        // A step may run a loop of its own (a dialog) that ticks meanwhile.
        running_ = true;
        const std::size_t step = next_;
        if (steps_[step]()) {
            next_ = step + 1;
            ticks_ = 0;
        }
        running_ = false;
    }

    static inline std::vector<Step> steps_;
    static inline std::size_t next_ = 0;
    static inline int ticks_ = 0;
    static inline bool running_ = false;
    UINT_PTR timer_;
};
