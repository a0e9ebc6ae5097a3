/*
 * Keeps the started routines in a list and resumes each one when its wait is over. A resumed
 * coroutine runs until its next co_await, which calls back into WaitFor to store the new wait, or
 * until it ends and its frames are freed. Finished entries are only flagged while a pass walks the
 * list and are erased when the pass is over, so code inside a routine may start and stop routines
 * freely by index-stable entries. BeginFrame must come before the passes of a frame, since
 * end-of-frame waits depend on its flags.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

using detail::RoutineState;
using detail::RoutineWait;

namespace {
// Frame deltas are floats summed into doubles; this keeps "1 s after" from missing by a rounding.
constexpr double TimeTolerance = 1e-6;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : routines) {
        if (!state->destroyed) {
            // Detached first so that Finish does not write to the owner's routineCount; the
            // component need not exist any more.
            state->owner = nullptr;
            Finish(*state);
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->owner = &owner;
    const Routine::Handle root = routine.Release();
    root.promise().state = state.get();
    state->root = root;
    state->leaf = root;
    // Balanced by exactly one decrement, in Stop or in Finish, whichever clears the owner first.
    ++owner.routineCount;
    // Listed before it runs, so a StopAll made during its first stretch finds it.
    routines.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

// Each change of a wait has to go through here to keep the two counters true. Going from FixedStep
// to EndOfFrame takes one off waitingFixed and adds one to waitingEndOfFrame; a missed update
// could make a pass return early with a routine still waiting.
void RoutineScheduler::SetWait(RoutineState& state, RoutineWait wait) {
    waitingFixed -= state.wait == RoutineWait::FixedStep ? 1 : 0;
    waitingEndOfFrame -= state.wait == RoutineWait::EndOfFrame ? 1 : 0;
    state.wait = wait;
    waitingFixed += wait == RoutineWait::FixedStep ? 1 : 0;
    waitingEndOfFrame += wait == RoutineWait::EndOfFrame ? 1 : 0;
}

void RoutineScheduler::WaitFor(RoutineState& state, RoutineWait wait, double seconds) {
    SetWait(state, wait);
    switch (wait) {
    case RoutineWait::Seconds:
        state.until = time.TimeSinceStart() + seconds;
        // Even a wait of 0 seconds set in frame 10 is not looked at before frame 11.
        state.resumeAt = time.FrameCount() + 1;
        break;
    case RoutineWait::SecondsRealtime:
        state.until = time.UnscaledTime() + seconds;
        state.resumeAt = time.FrameCount() + 1;
        break;
    case RoutineWait::NextFrame:
    case RoutineWait::Until:
        state.resumeAt = time.FrameCount() + 1;
        break;
    case RoutineWait::EndOfFrame:
        // In open frame 10 this gives 10 before the end-of-frame pass and 11 once that pass has
        // begun, so a routine that awaits EndOfFrame in a loop resumes once per frame. Outside a
        // frame it also gives the next number.
        state.resumeAt = frameOpen && !endOfFramePassed ? time.FrameCount() : time.FrameCount() + 1;
        break;
    case RoutineWait::FixedStep:
        // Counted in fixed steps, not frames: a wait set during step 7 is due at step 8.
        state.resumeAt = time.FixedStepCount() + 1;
        break;
    case RoutineWait::None:
        break;
    }
}

void RoutineScheduler::Resume(RoutineState& state) {
    // The old wait is cleared before resuming because the coroutine may set its next one inside
    // resume(); clearing afterwards would wipe that out.
    SetWait(state, RoutineWait::None);
    if (state.predicate) {
        state.predicate = nullptr;
    }
    state.running = true;
    state.leaf.resume();
    state.running = false;
    // Control is back from the coroutine, so its frames can be freed now, including after a Stop
    // it made on itself.
    if (state.completed || state.failed || state.stopRequested) {
        Finish(state);
    }
}

bool RoutineScheduler::Stop(const RoutineHandle& handle, const Component& owner) {
    const auto state = handle.state.lock();
    // A stopped or finished routine has no owner, so a second Stop returns false too.
    if (!state || state->owner != &owner) {
        return false;
    }
    Stop(*state);
    return true;
}

void RoutineScheduler::StopAll(Component& owner) {
    // Index loop: stopping runs destructors of coroutine locals, which may start routines.
    for (std::size_t i = 0; i < routines.size() && owner.routineCount > 0; ++i) {
        RoutineState& state = *routines[i];
        if (state.owner == &owner) {
            Stop(state);
        }
    }
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.destroyed || state.stopRequested) {
        return;
    }
    // The count drops at once, even when freeing has to wait, and the cleared owner keeps Finish
    // from lowering it again.
    if (state.owner != nullptr) {
        --state.owner->routineCount;
        state.owner = nullptr;
    }
    if (state.running) {
        state.stopRequested = true; // freed once it suspends
        return;
    }
    Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.destroyed) {
        return;
    }
    // Set before any frame is destroyed: destructors of coroutine locals may call back into Stop,
    // which then returns at once.
    state.destroyed = true;
    if (state.owner != nullptr) {
        --state.owner->routineCount;
        state.owner = nullptr;
    }
    SetWait(state, RoutineWait::None);
    const auto root = std::exchange(state.root, {});
    state.leaf = {};
    state.predicate = nullptr;
    dirty = true;
    if (root) {
        root.destroy(); // frees nested routines too: each parent frame owns its child
    }
}

bool RoutineScheduler::Paused(const RoutineState& state) const {
    // Waiting for the destroy flush, which stops it.
    return state.destroyed || state.running || state.owner == nullptr || state.owner->marked;
}

void RoutineScheduler::RunFixedStep() {
    if (waitingFixed == 0) {
        return;
    }
    // Routines started during the pass are appended beyond this count and so are not visited.
    // Their states are held by shared_ptr, so the references below survive a reallocation of the
    // list.
    const std::size_t count = routines.size();
    const std::int64_t step = time.FixedStepCount();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines[i];
        if (state.wait == RoutineWait::FixedStep && step >= state.resumeAt && !Paused(state)) {
            Resume(state);
        }
    }
    Compact();
}

void RoutineScheduler::RunFrame() {
    const std::size_t count = routines.size();
    const std::int64_t frame = time.FrameCount();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines[i];
        // For a FixedStep wait resumeAt is a step number, so this test says nothing about it; the
        // switch below leaves those and EndOfFrame waits to their own passes.
        if (frame < state.resumeAt || Paused(state)) {
            continue;
        }
        bool ready = false;
        switch (state.wait) {
        case RoutineWait::NextFrame:
            ready = true;
            break;
        case RoutineWait::Seconds:
            // With until at 3.0, a clock reading 2.9999995 already counts as reached.
            ready = time.TimeSinceStart() + TimeTolerance >= state.until;
            break;
        case RoutineWait::SecondsRealtime:
            ready = time.UnscaledTime() + TimeTolerance >= state.until;
            break;
        case RoutineWait::Until:
            // Marked running so a predicate that stops this routine does not free it mid-call.
            state.running = true;
            // An empty predicate counts as met, so the routine goes on.
            ready = !state.predicate || state.predicate();
            state.running = false;
            // Finish has cleared leaf, so ready must be false or Resume would use an empty handle.
            if (state.stopRequested) {
                Finish(state);
                ready = false;
            }
            break;
        default:
            break;
        }
        if (ready) {
            Resume(state);
        }
    }
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    // Set before the early return, so that a wait made later in this frame goes to the next one
    // even if nothing was waiting now.
    endOfFramePassed = true;
    if (waitingEndOfFrame == 0) {
        return;
    }
    const std::size_t count = routines.size();
    const std::int64_t frame = time.FrameCount();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& state = *routines[i];
        if (state.wait == RoutineWait::EndOfFrame && frame >= state.resumeAt && !Paused(state)) {
            Resume(state);
        }
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (dirty) {
        // Done only after a pass, as erasing shifts the indices the loops rely on.
        std::erase_if(routines, [](const auto& state) { return state->destroyed; });
        dirty = false;
    }
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines.begin(), routines.end(), [](const auto& s) {
            // Finished entries stay in the list until the next compaction, so its size alone would
            // count too many.
            return !s->destroyed && !s->stopRequested && !s->completed && !s->failed;
        }));
}

} // namespace engine
