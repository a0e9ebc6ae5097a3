#pragma once

#include <cstdint>

namespace engine {

// The frame's clock as the engine feeds it to components; components never read the system clock.
// Scaled values follow TimeScale and the per-frame clamp; unscaled values follow the real frame
// delta the host passed in.
class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;
    static constexpr float DefaultMaximumDeltaTime = 1.0f / 3.0f;

    // Inside a fixed step this is FixedDeltaTime.
    float DeltaTime() const { return inFixedStep ? FixedDeltaTime : deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    double TimeSinceStart() const { return timeSinceStart; }
    double UnscaledTime() const { return unscaledTime; }

    float TimeScale() const { return timeScale; }
    // Negative or non-finite scales are taken as 0.
    void SetTimeScale(float scale);

    std::int64_t FrameCount() const { return frameCount; }
    std::int64_t FixedStepCount() const { return fixedStepCount; }
    bool InFixedStep() const { return inFixedStep; }

    float MaximumDeltaTime() const { return maximumDeltaTime; }
    // Bounds one frame's scaled delta, and so the fixed-step catch-up after a stall.
    void SetMaximumDeltaTime(float seconds);

private:
    friend class Engine;

    // Starts a frame: clamps and scales the real delta, returns the scaled delta.
    float BeginFrame(float realDeltaSeconds);
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep = false; }

    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double timeSinceStart = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float maximumDeltaTime = DefaultMaximumDeltaTime;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
