#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Linear 0..1 channels, straight (not premultiplied) alpha.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;

    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional). A malformed text is logged and gives White.
    static Color FromHex(std::string_view hex);
    // As FromHex, with nullopt (and no log) for a malformed text.
    static std::optional<Color> TryFromHex(std::string_view hex);
    // "#RRGGBBAA", channels clamped and rounded.
    std::string ToHex() const;

    // t is clamped to 0..1.
    static Color Lerp(Color from, Color to, float t);
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static const Color White, Black, Clear;
};

inline constexpr Color Color::White{1, 1, 1, 1};
inline constexpr Color Color::Black{0, 0, 0, 1};
inline constexpr Color Color::Clear{0, 0, 0, 0};

} // namespace engine
