#pragma once

#include <vector>

namespace engine {

// Tangents are slopes (value per unit of time) on either side of the key.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

// A curve through keyframes with cubic Hermite segments; it holds the first and last values
// outside its keys. Tangents may push values past the keys (overshoot).
class Curve {
public:
    // No keys: evaluates to t clamped to 0..1, the plain linear 0 → 1 ramp.
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // (0, 0) → (1, 1) with slope 1 at both ends.
    static Curve Linear();
    // (0, 0) → (1, 1), flat at both ends.
    static Curve EaseInOut();
    // `value` over 0..1.
    static Curve Constant(float value);

    // Keys stay sorted by time; a key at an existing time replaces it.
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys; }
    // Time of the last key (1 for a curve without keys, the span of its ramp).
    float Duration() const;

    float Evaluate(float t) const;

private:
    std::vector<Keyframe> keys;
};

} // namespace engine
