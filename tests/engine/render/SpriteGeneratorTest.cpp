/*
 * Checks generated sprite bitmaps by sampling the alpha of chosen pixels. Nine-slice sprites are
 * made from a name and a scale, and their layout tells the tests where corners and edges should
 * fall; stretch sprites are made from a name and a pixel size. The last test covers names, scales
 * and sizes that must be refused.
 */
#include "engine/render/SpriteGenerator.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::SpriteGenerator;
using engine::SpriteLayout;

namespace {

TEST(SpriteGeneratorTest, RoundedRectsHaveClearCornersAndSolidEdgesAtEveryScale) {
    struct Case {
        const char* name;
        float scale;
    };
    const Case cases[] = {{"rounded-rect-36", 1},
                          {"rounded-rect-24", 0.5f},
                          {"rounded-rect-48", 0.37f},
                          {"rounded-rect-48", 2}};
    for (const Case& c : cases) {
        const auto bitmap = SpriteGenerator::GenerateNineSlice(c.name, c.scale);
        // A refused name or scale gives an empty result, so stop here rather than read through it.
        ASSERT_TRUE(bitmap) << c.name;
        const auto layout = SpriteGenerator::LayoutOf(c.name);
        const int corner = SpriteGenerator::CornerPixels(*layout, c.scale);
        // Corners round up, so a fractional scale does not cut into the arc: a scaled corner of
        // 17.76 pixels takes 18.
        EXPECT_EQ(corner, static_cast<int>(std::ceil(layout->corner * c.scale)));
        // Two corners and one middle pixel, so index corner is the middle and 2 * corner is the
        // last.
        ASSERT_EQ(bitmap->width, 2 * corner + 1) << c.name;
        const int last = bitmap->width - 1;
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
            EXPECT_EQ(bitmap->AlphaAt(x, y), 0) << c.name << " corner " << x << "," << y;
        }
        // The middle row and column are the straight edges and the centre: fully covered.
        for (auto [x, y] : {std::pair{corner, corner}, {0, corner}, {corner, 0}, {last, corner}}) {
            EXPECT_EQ(bitmap->AlphaAt(x, y), 255) << c.name << " at " << x << "," << y;
        }
        // Half way round the corner's arc the edge is anti-aliased, not a step.
        const int diagonal = static_cast<int>(corner * (1 - std::sqrt(0.5f)));
        EXPECT_GT(bitmap->AlphaAt(diagonal + 1, diagonal + 1), 0) << c.name;
    }
}

TEST(SpriteGeneratorTest, OutlinesAreHollowAndShadowsFadeOutwards) {
    const auto ring = SpriteGenerator::GenerateNineSlice("rounded-outline-24", 1);
    ASSERT_TRUE(ring);
    const int mid = ring->width / 2;
    EXPECT_EQ(ring->AlphaAt(mid, mid), 0);
    EXPECT_EQ(ring->AlphaAt(2, mid), 255);
    EXPECT_TRUE(SpriteGenerator::LayoutOf("rounded-outline-24")->emptyCentre);

    const auto shadow = SpriteGenerator::GenerateNineSlice("shadow-36", 1);
    ASSERT_TRUE(shadow);
    const auto layout = *SpriteGenerator::LayoutOf("shadow-36");
    const int centre = shadow->width / 2;
    EXPECT_EQ(shadow->AlphaAt(centre, centre), 255);
    EXPECT_EQ(shadow->AlphaAt(0, centre), 0); // the blur's outer reach
    // Along the middle row, from the outside in, the shadow only gets stronger.
    int previous = -1;
    for (int x = 0; x <= centre; ++x) {
        EXPECT_GE(shadow->AlphaAt(x, centre), previous) << x;
        previous = shadow->AlphaAt(x, centre);
    }
    // About half strength on the rect's own edge.
    EXPECT_NEAR(shadow->AlphaAt(static_cast<int>(layout.outset), centre), 128, 24);
}

TEST(SpriteGeneratorTest, EveryStretchSpriteDrawsWhereItShould) {
    struct Case {
        const char* name;
        bool cornerClear; // the rect's corner pixel is empty
        int centre;       // 1 covered, 0 empty, -1 on an edge (not checked)
    };
    const Case cases[] = {
        {"circle", true, 1},
        {"ring", true, 0},
        {"hexagon", true, 1},
        {"hexagon-outline", true, 0},
        {"coin", true, 1},
        {"gift", true, 1},
        {"hand", true, 1},
        {"padlock", true, 1},
        {"check", true, -1},
        {"cross", true, 1},
        {"star", true, 1},
        {"arrow-left", true, 0},
        {"gear", true, 0},
        {"leaf", true, 1},
        {"gradient-vertical", false, 1},
        {"gradient-horizontal", false, 1},
        {"gradient-radial", true, 1},
    };
    for (const Case& c : cases) {
        const auto bitmap = SpriteGenerator::GenerateStretch(c.name, 64, 56);
        ASSERT_TRUE(bitmap) << c.name;
        ASSERT_EQ(bitmap->width, 64);
        ASSERT_EQ(bitmap->height, 56);
        // Compared both ways: where cornerClear is false the corner must have some alpha.
        EXPECT_EQ(bitmap->AlphaAt(0, 0) == 0, c.cornerClear) << c.name;
        if (c.centre >= 0) {
            EXPECT_EQ(bitmap->AlphaAt(32, 28) > 0, c.centre == 1) << c.name;
        }
        int covered = 0;
        for (std::uint32_t pixel : bitmap->pixels) {
            // Alpha is the top byte. The limit below is 3584 / 20 = 179, so at least 180 pixels
            // must show.
            covered += (pixel >> 24) > 0 ? 1 : 0;
        }
        EXPECT_GT(covered, 64 * 56 / 20) << c.name << " draws almost nothing";
    }
    const auto vertical = SpriteGenerator::GenerateStretch("gradient-vertical", 8, 100);
    EXPECT_GT(vertical->AlphaAt(4, 5), vertical->AlphaAt(4, 95));
    // 2 / sqrt(3), about 1.155, is a regular hexagon's corner-to-corner length over its
    // flat-to-flat width.
    EXPECT_NEAR(SpriteGenerator::LayoutOf("hexagon")->aspect, 2 / std::sqrt(3.0f), 1e-4f);
}

TEST(SpriteGeneratorTest, RefusesWhatItCannotDraw) {
    // In order: no text, an unknown shape, no size, a zero size, a trailing letter, a size above
    // the range and a negative size.
    for (const char* name : {"", "square", "rounded-rect-", "rounded-rect-0", "rounded-rect-12x",
                             "rounded-rect-401", "shadow--4"}) {
        EXPECT_FALSE(SpriteGenerator::LayoutOf(name)) << name;
    }
    // Each generator accepts its own kind of name: circle is a stretch sprite and rounded-rect-36
    // a nine-slice one.
    EXPECT_FALSE(SpriteGenerator::GenerateNineSlice("circle", 1));
    EXPECT_FALSE(SpriteGenerator::GenerateNineSlice("rounded-rect-36", 0));
    EXPECT_FALSE(SpriteGenerator::GenerateStretch("rounded-rect-36", 10, 10));
    EXPECT_FALSE(SpriteGenerator::GenerateStretch("circle", 0, 10));
    EXPECT_FALSE(SpriteGenerator::GenerateStretch("circle", 10, SpriteGenerator::MaxSide + 1));
    // Every documented name is known.
    for (const std::string& name : SpriteGenerator::Names()) {
        EXPECT_TRUE(SpriteGenerator::Knows(name)) << name;
    }
}

} // namespace
