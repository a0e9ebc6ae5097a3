#pragma once

#include "engine/core/Routine.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
class Time;

namespace detail {

enum class RoutineWait : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    Until,
    EndOfFrame,
    FixedStep
};

// One started routine: its outermost coroutine, the innermost one currently suspended, and what
// that one waits for.
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;   // cleared as soon as the routine is stopped
    std::coroutine_handle<> root; // owns the chain of frames
    std::coroutine_handle<> leaf; // the frame to resume
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;        // Seconds / SecondsRealtime
    std::int64_t resumeAt = 0; // frame or fixed-step number
    std::function<bool()> predicate;
    bool running = false;   // on the call stack: frames cannot be destroyed yet
    bool completed = false; // the outermost coroutine returned
    bool failed = false;    // a coroutine threw
    bool stopRequested = false;
    bool destroyed = false; // frames freed; the entry leaves the list at the next compaction
};

} // namespace detail

// Runs the routines of one engine. Each phase resumes the routines whose wait is over, in the
// order they were started; routines started during a phase wait for a later one.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    // Only stops a routine that `owner` runs; false otherwise.
    bool Stop(const RoutineHandle& handle, const Component& owner);
    void StopAll(Component& owner);

    void BeginFrame() {
        frameOpen = true;
        endOfFramePassed = false;
    }
    void RunFixedStep();
    void RunFrame();
    void RunEndOfFrame();
    void EndFrame() { frameOpen = false; }

    // Routines not yet stopped or finished.
    std::size_t RunningCount() const;

    // Called from the awaiters.
    void WaitFor(detail::RoutineState& state, detail::RoutineWait wait, double seconds = 0.0);

private:
    void Resume(detail::RoutineState& state);
    void Stop(detail::RoutineState& state);
    void Finish(detail::RoutineState& state);
    void Compact();
    bool Paused(const detail::RoutineState& state) const;
    void SetWait(detail::RoutineState& state, detail::RoutineWait wait);

    const Time& time;
    std::vector<std::shared_ptr<detail::RoutineState>> routines;
    // Routines waiting for a fixed step / the end of the frame, so those passes can be skipped.
    std::size_t waitingFixed = 0;
    std::size_t waitingEndOfFrame = 0;
    bool dirty = false;
    bool frameOpen = false;
    bool endOfFramePassed = false;
};

} // namespace engine
