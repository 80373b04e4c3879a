/*
 * Runs chains of awaited coroutines in which the outermost one, the root, holds the clock, the
 * current wait and the innermost coroutine to resume. Awaiting a child moves `leaf` down to it,
 * and the child's end moves `leaf` back up.
 */
#include "engine/task.h"

#include <cassert>
#include <exception>
#include <string>

#include "engine/frame_clock.h"
#include "engine/log.h"

namespace engine {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(CoroutineHandle handle) noexcept {
    promise_type& promise = handle.promise();
    promise.done = true;
    if (promise.continuation) {
        // Returning the parent's handle resumes it at once, in the same frame; `leaf` must point
        // to it first, because its next wait is resumed through the root.
        promise.root->leaf = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

// The error stops here: the task then ends as usual, and a parent awaiting it carries on.
void Task::promise_type::unhandled_exception() const noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        log::Error(std::string("A task ended with an unexpected error: ") + error.what());
    } catch (...) {
        log::Error("A task ended with an unexpected error");
    }
}

// The awaiter owns the child's frame, so destroying a waiting parent destroys its child too.
Task::ChildAwaiter::~ChildAwaiter() {
    if (child) {
        child.destroy();
    }
}

std::coroutine_handle<> Task::ChildAwaiter::await_suspend(CoroutineHandle parent) noexcept {
    promise_type& root = *parent.promise().root;
    promise_type& childPromise = child.promise();
    // With A awaiting B and B awaiting C, C's root is A, not B, and A's leaf is C.
    childPromise.root = &root;
    childPromise.continuation = parent;
    root.leaf = child;
    return child;
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Task::~Task() {
    if (handle_) {
        handle_.destroy();
    }
}

namespace detail {

void SuspendRoot(Task::CoroutineHandle handle, TaskWait wait) {
    Task::promise_type& root = *handle.promise().root;
    assert(root.clock != nullptr && "a task must be started with StartCoroutine before it waits");
    // Replaces the 0 passed by the awaitables with the frame in which the wait began.
    wait.suspendedFrame = root.clock != nullptr ? root.clock->frameCount() : 0;
    root.wait = wait;
}

double GameNow(Task::CoroutineHandle handle) {
    // Read through the root, since a child's own clock stays null.
    const FrameClock* clock = handle.promise().root->clock;
    return clock != nullptr ? clock->timeAsDouble() : 0.0;
}

double RealNow(Task::CoroutineHandle handle) {
    const FrameClock* clock = handle.promise().root->clock;
    return clock != nullptr ? clock->unscaledTimeAsDouble() : 0.0;
}

}  // namespace detail
}  // namespace engine
