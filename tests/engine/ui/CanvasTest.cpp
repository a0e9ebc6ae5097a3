/*
 * Checks how canvases size, layer and show their graphics. Display sizes are set on the UI system
 * and the resulting scale, canvas size and screen rects are read back at once, with no frame
 * between. The layering test builds nested and separate canvases, then checks the collected draw
 * list and the raycast order, which is its reverse. The last test shows that a graphic needs a
 * canvas to be visible.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/Display.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using engine::Display;
using engine::GameObject;
using engine::RectTransform;

namespace {

class CanvasTest : public ::testing::Test, public ui_test::UiScene {};

TEST_F(CanvasTest, ScalesByHeightAtSeveralScreenSizes) {
    struct Case {
        int widthPx, heightPx;
        float scale, canvasWidth;
    };
    // The scale is height / 1920 and the canvas width is the pixel width over that scale. 720x1280
    // gives 0.667 and 1080; 1920x1080 gives 0.5625 and 3413.3. The canvas height stays 1920.
    const Case cases[] = {
        {1080, 1920, 1.0f, 1080},
        {720, 1280, 720.0f / 1080.0f, 1080},
        {1920, 1080, 1080.0f / 1920.0f, 1920.0f * 1920.0f / 1080.0f},
    };
    GameObject& root = MakeCanvas();
    auto& canvas = *root.GetComponent<engine::Canvas>();
    // Pinned to the top-right corner, so it follows the canvas width.
    GameObject& badge = root.CreateChild("Badge");
    auto& badgeRect = badge.AddComponent<RectTransform>();
    // Anchors and pivot at (1, 1) put the badge's top-right corner on the canvas's. Screen y runs
    // downwards, so its rect starts at y 0 and x = canvas width - 100.
    badgeRect.anchorMin = badgeRect.anchorMax = badgeRect.pivot = {1, 1};
    badgeRect.sizeDelta = {100, 100};

    for (const Case& c : cases) {
        const std::string label = std::to_string(c.widthPx) + "x" + std::to_string(c.heightPx);
        ui.SetDisplay({c.widthPx, c.heightPx, {0, 0, float(c.widthPx), float(c.heightPx)}});
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f) << label;
        EXPECT_NEAR(canvas.Size().x, c.canvasWidth, 1e-2f) << label;
        EXPECT_FLOAT_EQ(canvas.Size().y, 1920) << label;
        const auto& canvasRect = *root.GetComponent<RectTransform>();
        EXPECT_NEAR(canvasRect.Width(), c.canvasWidth, 1e-2f) << label;
        EXPECT_NEAR(canvasRect.ScreenRect().x, 0, 1e-3f) << label;
        EXPECT_NEAR(canvasRect.ScreenRect().y, 0, 1e-3f) << label;
        EXPECT_NEAR(badgeRect.ScreenRect().x, c.canvasWidth - 100, 1e-2f) << label;
        EXPECT_NEAR(badgeRect.ScreenRect().y, 0, 1e-3f) << label;
    }
}

TEST_F(CanvasTest, SafeAreaConvertsToScreenUnits) {
    // The scale is 1280 / 1920 = 2/3, so dividing by it turns 40 into 60, 720 into 1080 and 1200
    // into 1800.
    const Display display{720, 1280, {0, 40, 720, 1200}};
    const engine::Rect safe = display.SafeAreaInScreenUnits();
    EXPECT_FLOAT_EQ(safe.y, 60);
    EXPECT_FLOAT_EQ(safe.width, 1080);
    EXPECT_FLOAT_EQ(safe.height, 1800);
    // Without a Display service the headless default applies.
    EXPECT_EQ(Display::Of(engine).widthPx, 1080);
}

TEST_F(CanvasTest, LayersDrawBySortOrderWithTiesInTreeOrder) {
    GameObject& root = MakeCanvas();
    // Adds a child of the root with its own canvas; the order counts only when overrides is true.
    const auto nested = [&](const std::string& name, bool overrides, int order) -> GameObject& {
        GameObject& layer = Fill(root, name, false);
        auto& canvas = layer.AddComponent<engine::Canvas>();
        canvas.overrideSorting = overrides;
        canvas.sortingOrder = order;
        return layer;
    };
    Fill(root, "Back");
    Fill(nested("Over", true, 1), "OverImage");
    Fill(nested("Under", true, -15), "UnderImage");
    Fill(nested("Inline", false, 99), "InlineImage"); // draws with its parent's layer
    Fill(root, "Front");
    GameObject& second = MakeCanvas("Second");
    second.GetComponent<engine::Canvas>()->sortingOrder = 1; // ties with Over, later in the tree
    Fill(second, "SecondImage");

    std::vector<std::string> order;
    for (const auto& item : engine::UISystem::CollectDrawList(engine)) {
        order.push_back(item.graphic->GetGameObject().Name());
    }
    // -15 comes first, then the root's layer at 0 in tree order, where Inline's 99 is ignored,
    // then the two at 1.
    EXPECT_EQ(order, (std::vector<std::string>{"UnderImage", "Back", "InlineImage", "Front",
                                               "OverImage", "SecondImage"}));
    EXPECT_EQ(root.FindChild("Inline")->GetComponent<engine::Canvas>()->EffectiveSortingOrder(), 0);
    EXPECT_EQ(root.FindChild("Over")->GetComponent<engine::Canvas>()->RootCanvas(),
              root.GetComponent<engine::Canvas>());

    // Raycasts see the same stack from the top.
    std::vector<std::string> hits;
    // The middle of a 1080x1920 canvas, which the filled images cover.
    for (GameObject* hit : ui.Input().RaycastAll(engine, {540, 960})) {
        hits.push_back(hit->Name());
    }
    EXPECT_EQ(hits, (std::vector<std::string>{"SecondImage", "OverImage", "Front", "InlineImage",
                                              "Back", "UnderImage"}));
}

TEST_F(CanvasTest, GraphicsOutsideACanvasAreNotShown) {
    GameObject& loose = Scene().CreateObject("Loose");
    auto& image = loose.AddComponent<engine::Image>();
    EXPECT_NE(loose.GetComponent<RectTransform>(), nullptr); // graphics bring their rect
    EXPECT_FALSE(image.IsVisible());
    EXPECT_TRUE(engine::UISystem::CollectDrawList(engine).empty());
    // A canvas on the same object is enough to show it.
    loose.AddComponent<engine::Canvas>();
    EXPECT_TRUE(image.IsVisible());
}

} // namespace
