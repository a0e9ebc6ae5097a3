/*
 * Converts colours between hex text and float channels, and blends them. FromHex builds on
 * TryFromHex and adds the warning and the White fallback.
 */
#include "engine/ui/Color.h"

#include "engine/core/Log.h"
#include "engine/core/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {} // namespace

// Each pair of digits becomes one channel: "#FF8000" gives 1, 128/255 and 0, and alpha stays 1
// when its pair is left out.
std::optional<Color> Color::TryFromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') {
        hex.remove_prefix(1);
    }
    if (hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const int high = Strings::HexDigit(hex[2 * i]);
        const int low = Strings::HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Color::FromHex(std::string_view hex) {
    if (auto color = TryFromHex(hex)) {
        return *color;
    }
    Log::Warning("Color", "not a colour: '" + std::string(hex) + "'");
    return White;
}

std::string Color::ToHex() const {
    const auto byte = [](float v) {
        // Clamping first keeps each channel within two digits; 0.5 becomes 127.5, rounds to 128
        // and prints as 80.
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Holds '#', eight digits and the terminating null.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return text;
}

Color Color::Lerp(Color from, Color to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

} // namespace engine
