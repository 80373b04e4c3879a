// One-shot timers that expire on a timer thread, not on the main loop: what is done on expiry
// must be safe from another thread (set an atomic flag, post to the main loop).
#pragma once

#include <chrono>
#include <functional>

namespace platform {

class Timers {
  public:
    virtual ~Timers() = default;
    // Calls `elapsed` once, on the timer thread, `interval` after the call. Nothing keeps or
    // cancels it; an interval of zero or less expires at once.
    virtual void StartOneShot(std::chrono::milliseconds interval,
                              std::function<void()> elapsed) = 0;
};

}  // namespace platform
