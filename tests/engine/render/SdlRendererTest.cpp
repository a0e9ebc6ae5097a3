/*
 * Draws small UI scenes into an offscreen software target and compares single pixels with the
 * colours expected there. Scenes are laid out in reference units of 1080 × 1920, while the target
 * is a fifth of that, so the fixture scales each sample point. A test changes the scene, then Draw
 * fits the canvases, rebuilds the layouts and renders; reading pixels before that would show the
 * earlier picture. Other tests cover skipping unchanged frames, the renderer that only counts,
 * text widths measured against the layout engine, and the bars around the canvas.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/render/NullRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestScene.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using engine::Color;
using engine::GameObject;
using engine::Image;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb RgbOf(std::uint32_t pixel) {
    // Takes red, green and blue from the low 24 bits and ignores the top byte: 0x00F2705E gives
    // 242, 112, 94.
    return {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

// The default tolerance of 3 levels leaves room for rounding in scaling and blending.
void ExpectNear(Rgb actual, Rgb expected, const std::string& where, int tolerance = 3) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

class QuadMesh final : public engine::MeshGraphic {
protected:
    void PopulateMesh(Mesh& mesh) override {
        mesh.Clear();
        // The vertices are white so that the colour on screen comes from the graphic's own tint.
        mesh.AddQuad(Rect().LocalRect(), Color::White);
    }
};

// A 216 × 384 software target (a fifth of the reference canvas) over a black background.
class SdlRendererTest : public ::testing::Test, public ui_test::UiScene {
protected:
    // 216 / 1080 and 384 / 1920 are both 0.2, so the canvas fills the target without bars and one
    // factor serves both axes.
    static constexpr float Scale = 0.2f;
    std::unique_ptr<engine::OffscreenTarget> target = engine::OffscreenTarget::Create(216, 384);
    // Uses the target's SDL renderer, so the target is declared first and destroyed last.
    engine::SdlRenderer renderer{target->Renderer()};
    GameObject& canvas = MakeCanvas();

    SdlRendererTest() {
        // Passed as a function, so the surface is asked of the target when it is needed and not
        // fixed here.
        renderer.SetSoftwareSurface([this] { return target->Surface(); });
        Tint(Fill(canvas, "Background"), Color::Black);
    }

    static Image& Tint(GameObject& object, Color color, std::string sprite = "") {
        // The object must already have an Image, since the result is dereferenced unchecked.
        // Leaving out the sprite clears any that was set.
        Image& image = *object.GetComponent<Image>();
        image.color = color;
        image.sprite = std::move(sprite);
        return image;
    }
    void Draw() {
        // The order matters: fitting settles the canvas size that the layouts depend on, and the
        // renderer draws the rects the layouts produce.
        ui.FitCanvases();
        ui.RebuildLayoutsNow();
        renderer.Draw(engine);
    }
    // The drawn colour at a screen point (reference units).
    Rgb At(float x, float y) const {
        // Rounds down to a pixel, so five units share one: x from 100 up to 105 is column 20.
        return RgbOf(target->PixelAt(static_cast<int>(x * Scale), static_cast<int>(y * Scale)));
    }
};

TEST_F(SdlRendererTest, ImagesDrawTheirColourFadedByAlphaAndCutByFill) {
    Tint(Place(canvas, "Red", {100, 100, 400, 400}), Color::FromHex("#F2705E"));
    Tint(Place(canvas, "HalfGreen", {600, 100, 400, 400}), {0, 1, 0, 0.5f});
    GameObject& group = Place(canvas, "Group", {100, 600, 400, 400}, false);
    // The group's alpha reaches the white child: 0.25 × 255 is about 64 over black.
    group.AddComponent<engine::FadingGroup>().SetAlpha(0.25f);
    Tint(Fill(group, "White"), Color::White);
    // Half of the 400 units are filled, from x = 600 to 800, so the sample at 700 is white and the
    // one at 900 shows the background.
    Tint(Place(canvas, "Bar", {600, 600, 400, 400}), Color::White).fillAmount = 0.5f;
    Draw();
    ExpectNear(At(300, 300), {0xF2, 0x70, 0x5E}, "opaque");
    ExpectNear(At(800, 300), {0, 128, 0}, "half alpha");
    ExpectNear(At(300, 800), {64, 64, 64}, "fading group");
    ExpectNear(At(700, 800), {255, 255, 255}, "filled part");
    ExpectNear(At(900, 800), {0, 0, 0}, "beyond the fill");
    ExpectNear(At(50, 50), {0, 0, 0}, "background");
    // The five are the background, Red, HalfGreen, the group's White and Bar. The group itself
    // draws nothing and is not counted.
    EXPECT_EQ(renderer.LastFrame().items, 5u);
}

TEST_F(SdlRendererTest, SpritesKeepTheirShapeAndTintIsAppliedToThem) {
    Tint(Place(canvas, "Card", {100, 100, 800, 600}), Color::White, "rounded-rect-48");
    Tint(Place(canvas, "Coin", {100, 1000, 400, 400}), Color::FromHex("#F6C445"), "coin");
    Tint(Place(canvas, "Ring", {600, 1000, 400, 400}), Color::White, "rounded-outline-48");
    Draw();
    // Unit 101 falls in pixel 20, the card's very first column and row, which the rounded corner
    // leaves empty. The top edge sample uses the same row at the middle, where the card is solid.
    ExpectNear(At(101, 101), {0, 0, 0}, "rounded corner");
    ExpectNear(At(500, 400), {255, 255, 255}, "card centre");
    ExpectNear(At(500, 102), {255, 255, 255}, "card top edge");
    const Rgb coin = At(300, 1200);
    // Compares channels instead of an exact colour, because the sprite's own shading is multiplied
    // into the tint.
    EXPECT_GT(coin.r, coin.b + 60) << "a tinted coin is yellow";
    ExpectNear(At(101, 1001), {0, 0, 0}, "outside the coin");
    ExpectNear(At(800, 1200), {0, 0, 0}, "a ring's hollow centre");
    // The wide tolerance allows for the thin outline being softened when it is scaled down to this
    // target.
    ExpectNear(At(800, 1002), {255, 255, 255}, "a ring's edge", 40);
}

TEST_F(SdlRendererTest, TurnedImagesDrawAsTurnedShapes) {
    GameObject& object = Place(canvas, "Turned", {300, 300, 400, 400});
    Tint(object, Color::White, "rounded-rect-24");
    object.GetComponent<engine::RectTransform>()->localRotationZ = 45;
    Draw();
    // Turned counter-clockwise about its top-left pivot, its centre swings up to y = 300: a
    // diamond with corners (300, 300), (583, 17), (866, 300) and (583, 583).
    ExpectNear(At(583, 300), {255, 255, 255}, "inside the diamond");
    // A point is inside when its x and y distances from the centre (583, 300) add up to less than
    // 283. Here 217 + 50 = 267 is just inside; the pivot sample below gives 273 + 40 = 313 and is
    // outside.
    ExpectNear(At(800, 250), {255, 255, 255}, "near its right corner");
    ExpectNear(At(350, 650), {0, 0, 0}, "where the unturned rect was");
    ExpectNear(At(310, 340), {0, 0, 0}, "below the pivot");
}

TEST_F(SdlRendererTest, AFrameThatLooksLikeTheLastIsNotDrawnAgain) {
    Image& card =
        Tint(Place(canvas, "Card", {100, 100, 400, 400}), Color::White, "rounded-rect-36");
    ui.FitCanvases();
    ui.RebuildLayoutsNow();
    EXPECT_TRUE(renderer.RenderChanged(engine));
    ExpectNear(At(300, 300), {255, 255, 255}, "first frame");
    EXPECT_FALSE(renderer.RenderChanged(engine)) << "nothing moved";
    // Two calls but one frame: the second found nothing changed and did not draw.
    EXPECT_EQ(renderer.FrameCount(), 1);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up, as none is undone. The card is therefore red, moved, turned and half
    // filled by the end, which the last check relies on.
    const Change changes[] = {
        {"colour",
         [&] {
             card.color = Color{1, 0, 0, 1};
         }},
        {"sprite", [&] { card.sprite = "circle"; }},
        {"place",
         [&] {
             card.Rect().SetAnchoredPosition({120, -100});
         }},
        {"turn", [&] { card.Rect().localRotationZ = 10; }},
        {"fill", [&] { card.fillAmount = 0.5f; }},
        {"text",
         [&] {
             auto& label =
                 Place(canvas, "Label", {0, 600, 1080, 200}, false).AddComponent<engine::Text>();
             label.SetText("A");
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        // Layout is rebuilt before comparing, so that a moved card or a new label is in its final
        // place when the frame is judged.
        ui.RebuildLayoutsNow();
        // The first call must notice the change and the second must not, which proves that the new
        // look was remembered.
        EXPECT_TRUE(renderer.RenderChanged(engine)) << change.what;
        EXPECT_FALSE(renderer.RenderChanged(engine)) << change.what;
    }
    EXPECT_TRUE(renderer.RenderChanged(engine, true)) << "forced, as when the window is uncovered";
    const engine::Rect local = card.Rect().LocalRect();
    // The card has moved and turned, so the sample is picked in its own space and mapped to the
    // screen. 0.3 of the width lies within the half that is still filled.
    const engine::Vector2 inside =
        card.Rect().LocalToScreen({local.x + local.width * 0.3f, local.y + local.height * 0.5f});
    ExpectNear(At(inside.x, inside.y), {255, 0, 0}, "the last frame drawn is the changed one");
}

TEST(NullRendererTest, CountsWhatAFrameWouldDraw) {
    ui_test::UiScene scene;
    GameObject& canvas = scene.MakeCanvas();
    ui_test::UiScene::Fill(canvas, "A");
    ui_test::UiScene::Fill(canvas, "B").SetActive(false);
    ui_test::UiScene::Fill(canvas, "C").GetComponent<Image>()->color = Color::Clear;
    ui_test::UiScene::Fill(canvas, "D");
    engine::NullRenderer renderer;
    renderer.Render(scene.engine);
    // Rendering twice shows that the item count is for the last frame alone: it stays 2, for A and
    // D, while the frame count adds up. The inactive B and the fully clear C are left out.
    renderer.Render(scene.engine);
    EXPECT_EQ(renderer.FrameCount(), 2);
    EXPECT_EQ(renderer.LastItemCount(), 2u);
}

TEST_F(SdlRendererTest, CanvasesDrawBySortOrderAndNestedOverridesJoinThatOrder) {
    // Drawn first in the tree, but sorted above the background canvas.
    GameObject& top = MakeCanvas("Top");
    top.GetComponent<engine::Canvas>()->sortingOrder = 2;
    Tint(Place(top, "Red", {100, 100, 400, 400}), Color{1, 0, 0, 1});
    GameObject& lower = Place(top, "Lower", {600, 100, 400, 400}, false);
    auto& lowered = lower.AddComponent<engine::Canvas>();
    // Without the override a nested canvas would keep its parent's place in the order, and the
    // yellow square would be drawn with Top at order 2.
    lowered.overrideSorting = true;
    lowered.sortingOrder = -15;
    Tint(Fill(lower, "Yellow"), Color{1, 1, 0, 1});
    // Puts Top before the background canvas in the tree, so tree order alone would hide it. Only
    // the sorting order can bring it to the front.
    top.SetAsFirstSibling();

    GameObject& raised = Place(canvas, "Raised", {300, 300, 400, 400}, false);
    auto& raisedCanvas = raised.AddComponent<engine::Canvas>();
    raisedCanvas.overrideSorting = true;
    raisedCanvas.sortingOrder = 5;
    Tint(Fill(raised, "Green"), Color{0, 1, 0, 1});
    Tint(Place(canvas, "Blue", {600, 100, 400, 400}), Color{0, 0, 1, 1});
    Draw();
    ExpectNear(At(200, 200), {255, 0, 0}, "order 2 over the background canvas");
    // This point lies in both Red and Green, which overlap from 300 to 500 on each axis.
    ExpectNear(At(400, 400), {0, 255, 0}, "nested order 5 over order 2");
    // Blue and Yellow cover the same square. Yellow hangs under a canvas of order 2, yet its own
    // order of -15 puts it below everything on the background canvas.
    ExpectNear(At(800, 150), {0, 0, 255}, "nested order -15 under order 0");
}

TEST_F(SdlRendererTest, ScrollContentIsClippedToItsViewport) {
    GameObject& view = Place(canvas, "View", {100, 400, 600, 400}, false);
    // The content is 1200 units tall in a 400-unit view, so it reaches from y = 400 to 1600. The
    // sample at y = 1000 lies on the content and is black only because of the clipping.
    GameObject& content = Place(view, "Content", {0, 0, 600, 1200});
    Tint(content, Color::White);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.content = content.GetComponent<engine::RectTransform>();
    Draw();
    ExpectNear(At(400, 600), {255, 255, 255}, "inside the viewport");
    ExpectNear(At(400, 1000), {0, 0, 0}, "content below the viewport");
}

TEST_F(SdlRendererTest, PressedButtonsDrawDarker) {
    GameObject& object = Place(canvas, "Button", {100, 100, 400, 400});
    Tint(object, Color::White);
    object.AddComponent<engine::Button>();
    ui.Input().Press({300, 300});
    // The press takes effect on the button at the dispatch, so this must come before drawing; the
    // same holds for the release below.
    ui.DispatchInput();
    Draw();
    // Adding 0.5 rounds to the nearest level, since the cast alone would round down.
    const int shade = static_cast<int>(255 * renderer.pressedShade + 0.5f);
    ExpectNear(At(300, 300), {shade, shade, shade}, "held down");
    ui.Input().Release({300, 300});
    ui.DispatchInput();
    Draw();
    ExpectNear(At(300, 300), {255, 255, 255}, "let go");
}

TEST_F(SdlRendererTest, MeshesDrawTheirTrianglesTinted) {
    GameObject& object = Place(canvas, "Mesh", {100, 100, 400, 400}, false);
    object.AddComponent<QuadMesh>().color = Color{1, 0, 1, 1};
    Draw();
    ExpectNear(At(300, 300), {255, 0, 255}, "inside");
    ExpectNear(At(700, 300), {0, 0, 0}, "outside");
}

TEST_F(SdlRendererTest, TextDrawsItsLaidOutLinesAtTheLayoutsWidth) {
    GameObject& label = Place(canvas, "Label", {0, 200, 1080, 400}, false);
    auto& text = label.AddComponent<engine::Text>();
    text.SetText("GLYPH");
    text.fontSize = 200;
    text.color = Color::White;
    Draw();
    int lit = 0, stray = 0;
    for (int y = 0; y < target->Height(); ++y) {
        for (int x = 0; x < target->Width(); ++x) {
            const bool on = RgbOf(target->PixelAt(x, y)).r > 128;
            // The label's rect covers rows 40 to 119 of the target. Bright pixels in any other row
            // count as stray, which would mean that the text left its rect.
            const bool inRect = y >= 200 * Scale && y < 600 * Scale;
            (inRect ? lit : stray) += on ? 1 : 0;
        }
    }
    // A loose lower bound that proves glyphs were drawn without depending on their exact shapes.
    EXPECT_GT(lit, 200);
    EXPECT_EQ(stray, 0);

    // SDL_ttf's line is as wide as the engine's FreeType layout says.
    engine::Font* font = engine::FontCache::Shared().Get("DejaVuSans");
    ASSERT_NE(font, nullptr);
    engine::TextCache cache(target->Renderer());
    // Includes a fractional size, where rounding in one library but not the other would show as a
    // difference in width.
    for (float size : {22.0f, 44.0f, 72.5f}) {
        const std::string line = "Leave the garden? 1234";
        const auto* rendered = cache.Get(font->Path(), size, line);
        ASSERT_NE(rendered, nullptr);
        const float layoutWidth = engine::TextLayout::Layout(font, line, size, 0, 1).width;
        // The allowance grows with the line: for a width of 500 it is 2 + 5 = 7 px, as small
        // differences per glyph add up.
        EXPECT_NEAR(static_cast<float>(rendered->width), layoutWidth, 2 + layoutWidth * 0.01f)
            << size;
    }
    // An empty line has no picture, so callers must expect null here.
    EXPECT_EQ(cache.Get(font->Path(), 44, ""), nullptr);
}

TEST(SdlRendererLetterboxTest, AWideOutputGetsBarsAndTheCanvasInTheMiddle) {
    ui_test::UiScene scene;
    GameObject& canvas = scene.MakeCanvas();
    ui_test::UiScene::Fill(canvas, "Back").GetComponent<Image>()->color = Color::White;
    // The canvas's top-left corner, 108 × 192 units.
    ui_test::UiScene::Place(canvas, "Mark", {0, 0, 108, 192}).GetComponent<Image>()->color =
        Color{1, 0, 0, 1};
    // The scale is 192 / 1920 = 0.1, which makes the canvas 108 px wide and leaves (400 - 108) / 2
    // = 146 px on each side.
    auto target = engine::OffscreenTarget::Create(400, 192); // canvas: 108 × 192 px at x = 146
    ASSERT_TRUE(target);
    engine::SdlRenderer renderer(target->Renderer());
    renderer.barColor = Color{0, 0, 1, 1};
    scene.ui.RebuildLayoutsNow();
    renderer.Draw(scene.engine);
    EXPECT_EQ(renderer.CurrentLetterbox().View().x, 146);
    ExpectNear(RgbOf(target->PixelAt(10, 100)), {0, 0, 255}, "left bar");
    ExpectNear(RgbOf(target->PixelAt(390, 100)), {0, 0, 255}, "right bar");
    ExpectNear(RgbOf(target->PixelAt(200, 100)), {255, 255, 255}, "canvas");
    // The mark is about 11 × 19 px from x = 146, so column 148 is inside it, while column 144 is
    // still on the bar. Together they pin the canvas's left edge to within a few pixels.
    ExpectNear(RgbOf(target->PixelAt(148, 3)), {255, 0, 0}, "canvas top-left");
    ExpectNear(RgbOf(target->PixelAt(144, 3)), {0, 0, 255}, "just left of the canvas");
}

} // namespace
