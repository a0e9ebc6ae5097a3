/*
 * Keeps keyframes sorted with distinct times and interpolates between the two around a given time.
 * Every key enters through AddKey, and Evaluate relies on that order for its binary search and for
 * a span that is not zero.
 */
#include "engine/ui/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keys may come in any order; of two at the same time, the later one in the list wins.
Curve::Curve(std::vector<Keyframe> initial) {
    keys.reserve(initial.size());
    for (const Keyframe& key : initial) {
        AddKey(key);
    }
}

Curve Curve::Linear() {
    return Curve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

Curve Curve::EaseInOut() {
    return Curve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

Curve Curve::Constant(float value) {
    return Curve({{0, value, 0, 0}, {1, value, 0, 0}});
}

void Curve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        keys.insert(at, key);
    }
}

float Curve::Duration() const {
    return keys.empty() ? 1.0f : keys.back().time;
}

float Curve::Evaluate(float t) const {
    if (keys.empty()) {
        return std::clamp(t, 0.0f, 1.0f);
    }
    // NaN must be caught here: it compares false with every key, so the search below would return
    // the end.
    if (std::isnan(t) || t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    // First key after t; keys.front().time < t < keys.back().time, so both neighbours exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so span scales them to the segment. EaseInOut at 0.25
    // gives 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

} // namespace engine
