/*
 * Jobs are collected under the lock but run outside it, from a batch swapped out first, so a
 * running job can call Post without deadlocking.
 */
#include "engine/main_loop_queue.h"

namespace engine {

void MainLoopQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainLoopQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto& work : batch) {
        if (work) {
            work();
        }
    }
}

bool MainLoopQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
