#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Velmor {

class Component;
struct LifeToken;

// A timed routine: a C++20 coroutine started on a component with
// Component::StartRoutine. It runs at once up to its first wait, then resumes
// in the frame's routine step (after Update) when its wait is over:
//   co_await Wait(seconds);   // scaled game time; frozen while the time scale is 0
//   co_await NextFrame();     // the next frame's routine step
//   co_await WaitUntil(pred); // the first routine step where pred() holds
// A routine re-checks its Refs after every co_await: its targets may be gone.
class Routine {
public:
    struct promise_type {
        enum class WaitKind { Frame, Seconds, Until };
        WaitKind waitKind = WaitKind::Frame;
        double resumeAt = 0.0;
        std::uint64_t suspendedFrame = 0;
        std::function<bool()> until;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame to the caller (the runner).
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    Handle _handle;
};

struct WaitSecondsAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (at least until the next frame).
inline WaitSecondsAwaiter Wait(float seconds) {
    return {seconds};
}
inline NextFrameAwaiter NextFrame() {
    return {};
}
inline WaitUntilAwaiter WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

// Identifies a started routine; empty when nothing was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Owns the running routines of a world. Main thread only.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    RoutineHandle Start(Component& owner, Routine routine);
    // Destroys the routine's frame without resuming it.
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    // Resumes every routine whose wait is over. A routine's error is rethrown
    // after that routine has been dropped; the rest resume on the next call.
    void Tick();
    size_t Count() const;
    bool IsRunning(RoutineHandle handle) const;
    void Clear();

private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle handle;
        const Component* owner;
        std::weak_ptr<LifeToken> ownerToken;
        bool done = false;
        // On the call stack: a routine may start another that stops this one.
        bool resuming = false;
    };
    bool Ready(const Entry& e) const;
    void Resume(std::uint64_t id);
    void Kill(Entry& e);
    Entry* FindEntry(std::uint64_t id);
    void Compact();

    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    int _busy = 0;
};

}  // namespace Velmor
