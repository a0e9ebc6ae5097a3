#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::SetTimeScale(float scale) {
    timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}

void Time::SetMaximumDeltaTime(float seconds) {
    // Never below one fixed step, or fixed updates could not keep up with real time at all.
    maximumDeltaTime =
        std::isfinite(seconds) ? std::max(seconds, FixedDeltaTime) : DefaultMaximumDeltaTime;
}

float Time::BeginFrame(float realDeltaSeconds) {
    const float real =
        std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;
    ++frameCount;
    unscaledDeltaTime = real;
    unscaledTime += real;
    deltaTime = std::min(real, maximumDeltaTime) * timeScale;
    timeSinceStart += deltaTime;
    return deltaTime;
}

void Time::BeginFixedStep() {
    ++fixedStepCount;
    inFixedStep = true;
}

} // namespace engine
