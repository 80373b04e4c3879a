/*
 * Keeps one-shot timers in a list; Advance moves the clock, takes the due ones out and runs each
 * callback on a fresh thread. The mutex guards the clock, the list and the counters but is
 * released before a callback runs, so a callback may read the clock or start another timer. A
 * timer started there waits for the next Advance, even with a zero interval.
 */
#include "backends/headless/headless_timers.h"

#include <algorithm>

namespace headless {

void HeadlessTimers::StartOneShot(std::chrono::milliseconds interval,
                                  std::function<void()> elapsed) {
    std::lock_guard lock(mutex_);
    const double seconds = std::max<double>(static_cast<double>(interval.count()) / 1000.0, 0.0);
    pending_.push_back({now_ + seconds, std::move(elapsed)});
    ++started_;
}

void HeadlessTimers::Advance(double seconds) {
    std::vector<Pending> due;
    {
        std::lock_guard lock(mutex_);
        now_ += seconds;
        // A small tolerance: frame durations summed in floats land a hair short of a whole
        // second.
        const double limit = now_ + 1e-6;
        // Waiting timers stay in front and due ones go to the back. With now_ at 0.9999995 the
        // limit is 1.0000005, so a timer due at 1.0 expires.
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [limit](const Pending& p) { return p.due > limit; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
        pending_.erase(split, pending_.end());
    }
    // Stable, so timers with equal due times expire in the order they were started.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (Pending& timer : due) {
        std::thread expiry(std::move(timer.elapsed));
        {
            std::lock_guard lock(mutex_);
            lastThread_ = expiry.get_id();
        }
        expiry.join();
    }
}

double HeadlessTimers::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::size_t HeadlessTimers::pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

int HeadlessTimers::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::thread::id HeadlessTimers::lastExpiryThread() const {
    std::lock_guard lock(mutex_);
    return lastThread_;
}

}  // namespace headless
