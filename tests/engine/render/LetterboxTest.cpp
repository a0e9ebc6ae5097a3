#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

using engine::Letterbox;
using engine::Vector2;

namespace {

TEST(LetterboxTest, FitsTheCanvasByHeightWithBarsWhereTheShapeIsOutOfRange) {
    struct Case {
        int width, height;
        Letterbox::Viewport view;
        float canvasWidth;
    };
    const Case cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}, 1080},  // the reference
        {540, 960, {0, 0, 540, 960}, 1080},      // half size
        {1080, 2400, {0, 0, 1080, 2400}, 864},   // a tall phone: narrower canvas, no bars
        {1920, 1080, {656, 0, 608, 1080}, 1080}, // landscape: bars left and right
        {400, 1920, {0, 493, 400, 933}, 823.1f}, // narrower than 9:21: bars above and below
        {0, 0, {0, 0, 1, 1}, 1920},              // a degenerate output still gives a viewport
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(c.width, c.height);
        EXPECT_EQ(box.View(), c.view) << c.width << "x" << c.height;
        EXPECT_NEAR(box.CanvasSize().x, c.canvasWidth, 1.5f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(box.CanvasSize().y, 1920);
    }
}

TEST(LetterboxTest, ConvertsOutputPixelsToScreenUnitsThroughTheBars) {
    const Letterbox box = Letterbox::Fit(1920, 1080); // 608 × 1080 at x = 656, scale 0.5625
    struct Case {
        Vector2 pixels, canvas;
        bool inside;
    };
    const Case cases[] = {
        {{656, 0}, {0, 0}, true},
        {{960, 540}, {540.444f, 960}, true},
        {{1264, 1080}, {1080.889f, 1920}, true}, // the far corner (608 px = 1080.9 units)
        {{1266, 1080}, {1084.44f, 1920}, false},
        {{100, 500}, {-988.44f, 888.89f}, false}, // on the left bar
    };
    for (const Case& c : cases) {
        const Vector2 canvas = box.ToCanvas(c.pixels);
        EXPECT_NEAR(canvas.x, c.canvas.x, 0.01f);
        EXPECT_NEAR(canvas.y, c.canvas.y, 0.01f);
        EXPECT_EQ(box.ToCanvasInside(c.pixels).has_value(), c.inside) << c.pixels.x;
        const Vector2 back = box.ToOutput(canvas);
        EXPECT_NEAR(back.x, c.pixels.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixels.y, 1e-3f);
    }
    // A drag onto the bar is held at the canvas's edge.
    const Vector2 held = box.ToCanvasClamped({100, 500});
    EXPECT_FLOAT_EQ(held.x, 0);
    EXPECT_NEAR(held.y, 888.89f, 0.01f);
}

} // namespace
