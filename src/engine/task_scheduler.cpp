/*
 * Drives coroutine tasks and delayed calls from one RunFrame per frame, against a shared clock.
 * Start runs a task to its first wait, and RunFrame resumes it from there once IsReady accepts
 * that wait. Stopping or cancelling only sets a flag; Collect later removes stopped and finished
 * tasks and destroys their frames. Since task code can call back into the scheduler, depth_ holds
 * Collect off until no such code is on the stack.
 */
#include "engine/task_scheduler.h"

#include <algorithm>

#include "engine/frame_clock.h"

namespace engine {

TaskScheduler::~TaskScheduler() {
    for (Entry& entry : tasks_) {
        entry.stopped = true;
    }
    // Collect returns early at any other depth and would leave the frames undestroyed.
    depth_ = 0;
    Collect();
}

TaskId TaskScheduler::Start(Task task, ComponentHandle owner) {
    Task::CoroutineHandle handle = task.Release();
    if (!handle) {
        return 0;
    }
    Task::promise_type& promise = handle.promise();
    promise.root = &promise;
    // Resume enters through leaf and RunFrame reads the wait through root, so both must be set
    // before the first Resume.
    promise.leaf = handle;
    promise.clock = &clock_;
    const TaskId id = nextId_++;
    // Remembered separately so that a task without an owner isn't taken for one whose owner has
    // died.
    const bool owned = owner.Address() != nullptr;
    tasks_.push_back(Entry{id, handle, std::move(owner), owned, false});
    Resume(tasks_.size() - 1);
    Collect();
    return IsRunning(id) ? id : 0;
}

void TaskScheduler::Stop(TaskId id) {
    for (Entry& entry : tasks_) {
        if (entry.id == id) {
            entry.stopped = true;
        }
    }
    Collect();
}

void TaskScheduler::StopAll(const Component* owner) {
    for (Entry& entry : tasks_) {
        // Tasks without an owner never match, even when `owner` is null.
        if (entry.owned && entry.owner.Address() == owner) {
            entry.stopped = true;
        }
    }
    Collect();
}

bool TaskScheduler::IsRunning(TaskId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [id](const Entry& entry) {
        return entry.id == id && !entry.stopped && !entry.handle.promise().done;
    });
}

TaskId TaskScheduler::Invoke(std::function<void()> call, float delaySeconds,
                             ComponentHandle owner) {
    const TaskId id = nextId_++;
    const bool owned = owner.Address() != nullptr;
    calls_.push_back(DelayedCall{id, std::move(call),
                                 clock_.timeAsDouble() + static_cast<double>(delaySeconds),
                                 clock_.frameCount(), std::move(owner), owned, false});
    return id;
}

void TaskScheduler::CancelInvokes(const Component* owner) {
    for (DelayedCall& call : calls_) {
        if (call.owned && call.owner.Address() == owner) {
            call.cancelled = true;
        }
    }
}

bool TaskScheduler::IsReady(const TaskWait& wait) const {
    // A wait begun in frame 10 is ready in frame 11 at the earliest, even with a zero delay or a
    // condition that already holds.
    if (clock_.frameCount() <= wait.suspendedFrame) {
        return false;
    }
    switch (wait.kind) {
        case TaskWait::Kind::NextFrame:
            return true;
        case TaskWait::Kind::GameTime:
            return clock_.timeAsDouble() >= wait.due;
        case TaskWait::Kind::RealTime:
            return clock_.unscaledTimeAsDouble() >= wait.due;
        case TaskWait::Kind::Until:
            return wait.check == nullptr || wait.check(wait.predicate);
    }
    return true;
}

void TaskScheduler::Resume(std::size_t index) {
    // Task code may start or stop tasks; `tasks_` can grow while it runs, so hold no reference.
    std::coroutine_handle<> leaf = tasks_[index].handle.promise().leaf;
    ++depth_;
    leaf.resume();
    --depth_;
}

void TaskScheduler::RunFrame() {
    // Tasks started during the loop already ran to their first wait in Start, so they are left for
    // the next frame. Indices stay valid because nothing is erased while depth_ is above 0.
    const std::size_t taskCount = tasks_.size();
    for (std::size_t i = 0; i < taskCount; ++i) {
        Entry& entry = tasks_[i];
        if (entry.stopped || entry.handle.promise().done) {
            continue;
        }
        // Checked before IsReady, so a wait's predicate isn't called once the owner is gone.
        if (entry.owned && !entry.owner.IsAlive()) {
            entry.stopped = true;
            continue;
        }
        if (IsReady(entry.handle.promise().root->wait)) {
            Resume(i);
        }
    }

    const std::size_t callCount = calls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        DelayedCall& call = calls_[i];
        if (call.cancelled || (call.owned && !call.owner.IsAlive())) {
            call.cancelled = true;
            continue;
        }
        if (clock_.frameCount() > call.scheduledFrame && clock_.timeAsDouble() >= call.due) {
            call.cancelled = true;  // runs once, even if it invokes again
            // Moved to a local because the call may Invoke again, and growing calls_ would
            // invalidate `call`.
            std::function<void()> work = std::move(call.call);
            ++depth_;
            work();
            --depth_;
        }
    }
    std::erase_if(calls_, [](const DelayedCall& call) { return call.cancelled; });
    Collect();
}

void TaskScheduler::Collect() {
    if (depth_ > 0) {
        return;
    }
    // Destroying a frame runs destructors that may stop other tasks; repeat until settled.
    std::vector<Task::CoroutineHandle> finished;
    do {
        finished.clear();
        // Entries leave tasks_ before their frames are destroyed, so a destructor that queries the
        // scheduler can't reach a freed promise.
        std::erase_if(tasks_, [&finished](const Entry& entry) {
            if (entry.stopped || entry.handle.promise().done) {
                finished.push_back(entry.handle);
                return true;
            }
            return false;
        });
        // Makes a Stop from a destructor only mark its task; the next pass picks it up.
        ++depth_;
        for (Task::CoroutineHandle handle : finished) {
            handle.destroy();
        }
        --depth_;
    } while (!finished.empty());
}

std::size_t TaskScheduler::taskCount() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Entry& e) {
        return !e.stopped && !e.handle.promise().done;
    }));
}

}  // namespace engine
