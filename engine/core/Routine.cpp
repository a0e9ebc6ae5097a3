/*
 * Connects coroutines to the scheduler's record of each routine. Awaiting a wait value stores the
 * wait through the scheduler and suspends, awaiting another routine runs it at once as a nested
 * frame, and a nested routine that ends passes control back to its parent. The frames of one chain
 * share a single RoutineState, whose leaf is the frame the scheduler resumes next.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

#include <exception>

namespace engine {

using detail::RoutineWait;

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<> waiting) const noexcept {
    // await_transform has already stored the wait by now, so once this returns the state holds
    // both the condition and the frame to resume.
    state->leaf = waiting;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& nested = child.promise();
    // The child's own waits must land in the same scheduler entry as its parent's. With A awaiting
    // B, leaf goes from A to B, and back to A when B ends.
    nested.state = parent.promise().state;
    nested.continuation = parent;
    if (nested.state != nullptr) {
        nested.state->leaf = child;
    }
    return child; // start the child right away
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) const noexcept {
    promise_type& promise = finished.promise();
    detail::RoutineState* state = promise.state;
    if (state == nullptr) {
        return std::noop_coroutine();
    }
    // After an exception the parent is not resumed: the whole chain ends here, and the scheduler's
    // Resume then frees it from the root.
    if (promise.continuation && !state->failed) {
        state->leaf = promise.continuation;
        return promise.continuation;
    }
    state->completed = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error("Routine", std::string("A routine stopped on an exception: ") + error.what());
    } catch (...) {
        Log::Error("Routine", "A routine stopped on an exception.");
    }
    if (state != nullptr) {
        // Must be set before the coroutine reaches final_suspend, which reads it to decide whether
        // the parent continues.
        state->failed = true;
    }
}

namespace {
Routine::WaitAwaiter Wait(detail::RoutineState* state, RoutineWait wait, double seconds = 0.0) {
    // With no state the awaiter reports ready, so the coroutine runs on without suspending.
    if (state != nullptr) {
        state->scheduler->WaitFor(*state, wait, seconds);
    }
    return {state};
}
} // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitSeconds& wait) {
    return Wait(state, RoutineWait::Seconds, wait.seconds);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitSecondsRealtime& wait) {
    return Wait(state, RoutineWait::SecondsRealtime, wait.seconds);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return Wait(state, RoutineWait::NextFrame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    return Wait(state, RoutineWait::EndOfFrame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(FixedStep) {
    return Wait(state, RoutineWait::FixedStep);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitUntil& wait) {
    if (state != nullptr) {
        state->predicate = wait.predicate;
    }
    return Wait(state, RoutineWait::Until);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

bool RoutineHandle::Running() const {
    // The weak pointer expires after the scheduler drops the entry; until then the flags give the
    // answer.
    const auto live = state.lock();
    return live && !live->destroyed && !live->stopRequested && !live->completed && !live->failed;
}

} // namespace engine
