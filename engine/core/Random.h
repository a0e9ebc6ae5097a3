#pragma once

#include <cstdint>
#include <random>
#include <utility>

namespace engine {

// A seeded generator. The draws are computed here rather than by the standard distributions,
// whose results differ between standard libraries, so a seed gives the same run everywhere.
class Random {
public:
    explicit Random(std::uint32_t seed = 0) : generator(seed) {}

    void Seed(std::uint32_t seed) { generator.seed(seed); }
    std::uint32_t NextUInt() { return static_cast<std::uint32_t>(generator()); }
    // [a, b); a when the range is empty.
    int Range(int a, int b);
    // [a, b].
    float Range(float a, float b);
    // [0, 1].
    float Value();
    // A point on the unit circle.
    std::pair<float, float> UnitVector2();

private:
    std::mt19937 generator;
};

} // namespace engine
