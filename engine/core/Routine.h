#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
struct RoutineState;
} // namespace detail

// What a routine can wait for (co_await one of these inside a Routine).
struct WaitSeconds { // scaled game time; at least until the next frame
    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    float seconds;
};
struct WaitSecondsRealtime { // unscaled time; at least until the next frame
    explicit WaitSecondsRealtime(float seconds) : seconds(seconds) {}
    float seconds;
};
struct NextFrame {};  // the next frame, after Update
struct EndOfFrame {}; // the end of this frame (or of the next one, once this one's has passed)
struct FixedStep {};  // after the next fixed step begins and its FixedUpdate calls ran
struct WaitUntil {    // checked once per frame, from the next frame on
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
};

// A coroutine the engine runs for a component (Component::StartRoutine). Lazy: a routine that is
// never started does nothing and is freed with this object. `co_await other` runs another routine
// to completion, then continues.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        detail::RoutineState* state;
        bool await_ready() const noexcept { return state == nullptr; }
        void await_suspend(std::coroutine_handle<> waiting) const noexcept;
        void await_resume() const noexcept {}
    };

    class ChildAwaiter {
    public:
        explicit ChildAwaiter(Handle child) : child(child) {}
        ChildAwaiter(ChildAwaiter&& other) noexcept : child(std::exchange(other.child, {})) {}
        ChildAwaiter(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(const ChildAwaiter&) = delete;
        ChildAwaiter& operator=(ChildAwaiter&&) = delete;
        // Owning the child here means stopping the parent frees the whole chain.
        ~ChildAwaiter() {
            if (child) {
                child.destroy();
            }
        }
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}

    private:
        Handle child;
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation; // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        WaitAwaiter await_transform(const WaitSeconds& wait);
        WaitAwaiter await_transform(const WaitSecondsRealtime& wait);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(EndOfFrame);
        WaitAwaiter await_transform(FixedStep);
        WaitAwaiter await_transform(const WaitUntil& wait);
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter(child.Release()); }
        ChildAwaiter await_transform(Routine& child) { return ChildAwaiter(child.Release()); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(handle); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle(handle) {}
    Handle Release() { return std::exchange(handle, {}); }

    Handle handle;
};

// Refers to a started routine without owning it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Running() const;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state(std::move(state)) {}

    std::weak_ptr<detail::RoutineState> state;
};

} // namespace engine
