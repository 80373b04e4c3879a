// Multi-frame tasks as C++20 coroutines. A task is started by a component (which owns it:
// it ends when the component is destroyed or its object deactivated) and resumes once per
// frame after the frame's updates, when what it waits for has come:
//
//   engine::Task Blink() {
//       co_await engine::WaitSeconds{0.3f};    // game time: slows with the time scale
//       co_await engine::NextFrame{};
//       auto ready = [this] { return loaded; };
//       co_await engine::WaitUntil(ready);     // checked once per frame
//       co_await LoadSomething();              // runs a child task to its end
//   }
//
// Every wait lasts at least until the next frame, so a task never spins within one frame.
// Nothing with a destructor that owns memory may be written inside a co_await expression:
// GCC 12 can destroy such temporaries twice. The awaitables here are trivial, and WaitUntil
// refuses a temporary callable at compile time; name the callable first.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class FrameClock;

struct TaskWait {
    enum class Kind { NextFrame, GameTime, RealTime, Until };
    Kind kind = Kind::NextFrame;
    double due = 0.0;
    // Until: a named callable in the waiting task's frame, alive while the task waits.
    void* predicate = nullptr;
    bool (*check)(void*) = nullptr;
    std::uint64_t suspendedFrame = 0;
};

class Task {
  public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoroutineHandle handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Task get_return_object() { return Task(CoroutineHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        // The outermost task of a chain of awaited children keeps the chain's state.
        promise_type* root = this;
        std::coroutine_handle<> leaf;          // root only: the innermost running coroutine
        std::coroutine_handle<> continuation;  // child only: the task awaiting it
        TaskWait wait;                         // root only
        const FrameClock* clock = nullptr;     // root only
        bool done = false;
    };

    struct ChildAwaiter {
        CoroutineHandle child;
        ~ChildAwaiter();
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(CoroutineHandle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Task() = default;
    explicit Task(CoroutineHandle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over to a new owner (the scheduler).
    [[nodiscard]] CoroutineHandle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it as a child; the awaiting task resumes when the child ends.
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }

  private:
    CoroutineHandle handle_;
};

namespace detail {
void SuspendRoot(Task::CoroutineHandle handle, TaskWait wait);
double GameNow(Task::CoroutineHandle handle);
double RealNow(Task::CoroutineHandle handle);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoroutineHandle handle) const {
        detail::SuspendRoot(handle, {TaskWait::Kind::NextFrame, 0.0, nullptr, nullptr, 0});
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time: longer under a time scale below 1, for ever at scale 0.
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoroutineHandle handle) const {
        detail::SuspendRoot(
            handle, {TaskWait::Kind::GameTime,
                     detail::GameNow(handle) + static_cast<double>(seconds), nullptr, nullptr, 0});
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoroutineHandle handle) const {
        detail::SuspendRoot(
            handle, {TaskWait::Kind::RealTime,
                     detail::RealNow(handle) + static_cast<double>(seconds), nullptr, nullptr, 0});
    }
    void await_resume() const noexcept {}
};

// Checks a named callable once per frame and resumes in the first frame it returns true.
class WaitUntil {
  public:
    template <class Predicate>
    requires std::is_invocable_r_v<bool, Predicate&>
    explicit WaitUntil(Predicate& predicate)
        : predicate_(static_cast<void*>(std::addressof(predicate))), check_(&Check<Predicate>) {}
    // A callable written inside the co_await would not outlive the wait: name it first.
    template <class Predicate>
    requires(!std::is_lvalue_reference_v<Predicate>) explicit WaitUntil(Predicate&& predicate) =
        delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::CoroutineHandle handle) const {
        detail::SuspendRoot(handle, {TaskWait::Kind::Until, 0.0, predicate_, check_, 0});
    }
    void await_resume() const noexcept {}

  private:
    template <class Predicate>
    static bool Check(void* predicate) {
        return static_cast<bool>((*static_cast<Predicate*>(predicate))());
    }

    void* predicate_;
    bool (*check_)(void*);
};

}  // namespace engine
