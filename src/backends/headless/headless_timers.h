// Timers on a virtual clock: time passes only when the test advances it (the driver's steps
// can do it), and every timer that falls due expires on a timer thread of its own, joined
// before Advance returns, so a run is repeatable and still crosses threads as the real one does.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/timers.h"

namespace headless {

class HeadlessTimers final : public platform::Timers {
  public:
    void StartOneShot(std::chrono::milliseconds interval, std::function<void()> elapsed) override;
    // Moves the clock on; due timers expire in the order of their due times.
    void Advance(double seconds);

    [[nodiscard]] double now() const;
    // Timers started and not yet expired.
    [[nodiscard]] std::size_t pending() const;
    [[nodiscard]] int started() const;
    // The thread the last expiry ran on.
    [[nodiscard]] std::thread::id lastExpiryThread() const;

  private:
    struct Pending {
        double due;
        std::function<void()> elapsed;
    };
    mutable std::mutex mutex_;
    double now_ = 0.0;
    int started_ = 0;
    std::vector<Pending> pending_;
    std::thread::id lastThread_;
};

}  // namespace headless
