// One-shot timers on one timer thread of real time. Timers still pending when the service
// goes are dropped without expiring.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/timers.h"

namespace desktop {

class ThreadTimers final : public platform::Timers {
  public:
    ThreadTimers();
    ~ThreadTimers() override;
    ThreadTimers(const ThreadTimers&) = delete;
    ThreadTimers& operator=(const ThreadTimers&) = delete;

    void StartOneShot(std::chrono::milliseconds interval, std::function<void()> elapsed) override;

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> pending_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest exists
};

}  // namespace desktop
