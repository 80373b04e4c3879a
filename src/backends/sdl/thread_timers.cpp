/*
 * Runs callbacks on a single thread that sleeps until the earliest due time in an ordered
 * multimap. A new timer or a stop wakes it to look again. Callbacks run one after another, so a
 * slow one delays those behind it.
 */
#include "backends/sdl/thread_timers.h"

#include <algorithm>

namespace desktop {

ThreadTimers::ThreadTimers() : thread_([this] { Run(); }) {}

ThreadTimers::~ThreadTimers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ThreadTimers::StartOneShot(std::chrono::milliseconds interval, std::function<void()> elapsed) {
    const auto due = std::chrono::steady_clock::now() + std::max(interval, {});
    {
        std::lock_guard lock(mutex_);
        pending_.emplace(due, std::move(elapsed));
    }
    changed_.notify_all();
}

void ThreadTimers::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto due = pending_.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            changed_.wait_until(lock, due);
            continue;
        }
        // Taken out before unlocking, so that the callback can start another timer without
        // deadlocking on mutex_.
        auto elapsed = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        lock.unlock();
        elapsed();
        lock.lock();
    }
}

}  // namespace desktop
