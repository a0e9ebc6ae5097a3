/*
 * Cubic curves, EaseOut being EaseIn mirrored: at 0.5 they give 0.125 and 0.875.
 */
#include "engine/ui/Easing.h"

#include <algorithm>

namespace engine::easing {

float EaseIn(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * t;
}

float EaseOut(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

} // namespace engine::easing
