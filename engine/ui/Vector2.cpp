/*
 * Holds the out-of-line parts of the vector types: interpolation that clamps t before calling
 * LerpUnclamped, and normalising that tests the length so as not to divide by zero.
 */
#include "engine/ui/Vector2.h"

#include <algorithm>

namespace engine {

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vector2 Vector2::Normalized() const {
    const float length = Length();
    return length > 0 ? *this / length : Vector2{};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vector3 Vector3::Normalized() const {
    const float length = Length();
    return length > 0 ? *this / length : Vector3{};
}

} // namespace engine
