/*
 * Builds a panel with a dim image and a content box, then shows and hides its Popup while a manual
 * clock and the engine move in 100 ms steps. The checks after Show and after Hide look at the end
 * values of both tweens and at whether the panel is active.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/quillgrove/Popup.h"
#include "support/EngineHarness.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

// The simple panel of Letter Maze and Photo Clue: dims in and scales its content in, and back.
TEST(QuillgrovePopupTest, ShowsAndHidesWithItsTweens) {
    engine::ManualClock clock(std::chrono::sys_days{std::chrono::year{2026} / 12 / 23});
    testing_support::EngineHarness harness;
    harness.Engine().Services().Provide<engine::Clock>(&clock);
    // Filled in by the builder, so it is null until LoadScene has run.
    Larkspur::Quillgrove::Popup* popup = nullptr;
    harness.builder = [&](engine::Scene& scene) {
        engine::GameObject& root = scene.CreateObject("Panel");
        root.AddComponent<engine::RectTransform>();
        engine::GameObject& dim = root.CreateChild("Dim");
        dim.AddComponent<engine::RectTransform>();
        auto& image = dim.AddComponent<engine::Image>();
        image.color = engine::Color::Black.WithAlpha(0);
        engine::GameObject& box = root.CreateChild("Box");
        auto& rect = box.AddComponent<engine::RectTransform>();
        popup = &root.AddComponentWith<Larkspur::Quillgrove::Popup>([&](auto& p) {
            p.background = &image;
            p.uiContainer = &rect;
            p.animationDuration = 200;
        });
        // Starts inactive, so that Show has to activate the panel.
        root.SetActive(false);
    };
    harness.LoadScene(0);
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(std::chrono::milliseconds(100));
            harness.Tick(1, 0.1f);
        }
    };
    popup->Show();
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    // More than the 200 ms animation needs, even if the first frame merely starts its clock.
    frames(4);
    EXPECT_NEAR(popup->background->color.a, 0.35f, 1e-4f);
    EXPECT_FLOAT_EQ(popup->uiContainer->localScale.x, 1.0f);
    popup->Show(); // already showing: nothing restarts
    popup->Hide();
    // The flag drops at once, while the panel itself stays active until the closing animation
    // ends.
    EXPECT_FALSE(popup->isShowing);
    frames(4);
    EXPECT_FLOAT_EQ(popup->uiContainer->localScale.y, 0.0f);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
}

} // namespace
