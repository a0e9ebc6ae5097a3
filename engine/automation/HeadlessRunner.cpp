#include "engine/automation/HeadlessRunner.h"

#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

HeadlessRunner::HeadlessRunner(Engine& engine, ManualClock& clock, Keyboard& keyboard)
    : engine(engine), clock(clock), keyboard(keyboard) {}

void HeadlessRunner::StepFrame() {
    beforeFrame.Invoke();
    keyboard.BeginFrame();
    clock.Advance(std::chrono::duration<double>(FrameTime));
    engine.Tick(FrameTime);
}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        StepFrame();
    }
}

std::int64_t HeadlessRunner::Wait(double seconds) {
    const double target = engine.GetTime().TimeSinceStart() + seconds;
    // Bounded by the frames the wait takes at the current time scale; with time frozen (scale 0)
    // game time never moves, so it gives up after the frames that many seconds take at full speed.
    const float scale = engine.GetTime().TimeScale();
    const double perFrame = scale > 0.0f ? FrameTime * scale : FrameTime;
    const auto limit = static_cast<std::int64_t>(std::ceil(seconds / perFrame)) + 2;
    std::int64_t frames = 0;
    while (engine.GetTime().TimeSinceStart() + 1e-9 < target && frames < limit &&
           !engine.QuitRequested()) {
        StepFrame();
        ++frames;
    }
    return frames;
}

} // namespace engine
