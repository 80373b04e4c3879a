// Runs the frame's tasks and delayed calls, in the order they were started. Each is owned by
// a component (or by nobody, for engine work) and is dropped when its owner is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/handle.h"
#include "engine/task.h"

namespace engine {

using TaskId = std::uint64_t;

class TaskScheduler {
  public:
    explicit TaskScheduler(const FrameClock& clock) : clock_(clock) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs `task` at once up to its first wait. Returns 0 for an empty task or one that
    // ended without waiting.
    TaskId Start(Task task, ComponentHandle owner = {});
    void Stop(TaskId id);
    void StopAll(const Component* owner);
    [[nodiscard]] bool IsRunning(TaskId id) const;

    // Calls `call` once `delaySeconds` of game time have passed (at the earliest next frame).
    TaskId Invoke(std::function<void()> call, float delaySeconds, ComponentHandle owner = {});
    void CancelInvokes(const Component* owner);

    // Once per frame: resumes every task whose wait is over and makes every due call.
    void RunFrame();

    [[nodiscard]] std::size_t taskCount() const;

  private:
    struct Entry {
        TaskId id = 0;
        Task::CoroutineHandle handle;
        ComponentHandle owner;
        bool owned = false;
        bool stopped = false;
    };
    struct DelayedCall {
        TaskId id = 0;
        std::function<void()> call;
        double due = 0.0;
        std::uint64_t scheduledFrame = 0;
        ComponentHandle owner;
        bool owned = false;
        bool cancelled = false;
    };

    [[nodiscard]] bool IsReady(const TaskWait& wait) const;
    void Resume(std::size_t index);
    void Collect();

    const FrameClock& clock_;
    std::vector<Entry> tasks_;
    std::vector<DelayedCall> calls_;
    TaskId nextId_ = 1;
    int depth_ = 0;  // > 0 while task or call code runs: frames are freed only at depth 0
};

}  // namespace engine
