/*
 * Turns raw 32-bit draws into bounded integers, floats and directions.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <numbers>

namespace engine {

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // Widened to 64 bits because b - a can overflow an int. The upper bound b is excluded.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // For a span of 10 the limit is 4294967290, so the six draws above 4294967289 are repeated.
    std::uint64_t draw;
    do {
        draw = NextUInt();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0);
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

std::pair<float, float> Random::UnitVector2() {
    // Dividing by 2^32 keeps the angle below a full turn, whereas Value can reach 1.
    const double angle = static_cast<double>(NextUInt()) / 4294967296.0 * 2.0 * std::numbers::pi;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

} // namespace engine
