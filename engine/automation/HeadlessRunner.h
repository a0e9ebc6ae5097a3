#pragma once

#include "engine/core/Event.h"

#include <cstdint>

namespace engine {

class Engine;
class Keyboard;
class ManualClock;

// Drives the engine without a window: a fixed frame time and a wall clock that moves with the
// frames, so every run with the same inputs is the same run.
class HeadlessRunner {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;

    HeadlessRunner(Engine& engine, ManualClock& clock, Keyboard& keyboard);

    void StepFrame();
    void Step(int frames);
    // Steps until `seconds` of scaled game time have passed; stops after a bounded number of
    // frames when time is frozen. Returns the frames run.
    std::int64_t Wait(double seconds);

    Engine& GetEngine() { return engine; }
    ManualClock& Clock() { return clock; }
    Keyboard& Keys() { return keyboard; }

    // Raised at the start of every StepFrame, before the keyboard and the engine move on (input
    // queues are applied here).
    Event<> beforeFrame;

private:
    Engine& engine;
    ManualClock& clock;
    Keyboard& keyboard;
};

} // namespace engine
