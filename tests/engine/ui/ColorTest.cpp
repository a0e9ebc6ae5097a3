/*
 * Checks reading and writing colours as hex text, and blending between two colours.
 */
#include "engine/ui/Color.h"

#include <gtest/gtest.h>

using engine::Color;

namespace {

TEST(ColorTest, ParsesHexAndRejectsMalformedText) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Six digits give an opaque colour and eight add alpha; the # is optional and letters may be
    // in either case.
    const Case cases[] = {
        {"#FF8000", Color{1, 128 / 255.0f, 0, 1}},
        {"#00000080", Color{0, 0, 0, 128 / 255.0f}},
        {"0a0B0c", Color{10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 1}},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {"#FF0000FF00", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Color::TryFromHex(c.text), c.expected) << c.text;
        // FromHex turns text that does not parse into white.
        EXPECT_EQ(Color::FromHex(c.text), c.expected.value_or(Color::White)) << c.text;
    }
    EXPECT_EQ(Color::FromHex("#1A2B3C4D").ToHex(), "#1A2B3C4D");
}

TEST(ColorTest, LerpClampsT) {
    const Color from{0, 0, 0, 0}, to{1, 0.5f, 0.25f, 1};
    // These fractions are exact in binary, so they compare without a tolerance.
    EXPECT_EQ(Color::Lerp(from, to, 0.5f), (Color{0.5f, 0.25f, 0.125f, 0.5f}));
    EXPECT_EQ(Color::Lerp(from, to, -3), from);
    EXPECT_EQ(Color::Lerp(from, to, 3), to);
}

} // namespace
