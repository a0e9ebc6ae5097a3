/*
 * Checks the timing of Tween on one scene object: easing, end callbacks, retargeting, loops and
 * colour blending. The fixture builds the object with its rect and image when the scene loads,
 * then moves the wall clock and the engine together. A new tween spends its first frame starting
 * its clock, so n frames bring it n - 1 steps of 100 ms along. The expected values in the tests
 * rest on that count.
 */
#include "games/quillgrove/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using Larkspur::Quillgrove::Tween;
using Style = Tween::TweenStyle;
using Loop = Tween::LoopType;

// Tweens on one object, timed by a wall clock that moves 100 ms a frame.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() : clock(std::chrono::sys_days{std::chrono::year{2026} / 12 / 23}) {
        harness.Engine().Services().Provide<engine::Clock>(&clock);
        harness.builder = [this](engine::Scene& scene) {
            object = &scene.CreateObject("Tweened");
            rect = &object->AddComponent<engine::RectTransform>();
            image = &object->AddComponent<engine::Image>();
        };
        harness.LoadScene(0);
    }
    // One frame to start the tween's clock, then `frames` frames of 100 ms.
    void Frames(int frames) {
        // Runs exactly `frames` frames. After a new tween the first of them counts as the starting
        // one, so Frames(3) leaves it 200 ms in.
        for (int i = 0; i < frames; ++i) {
            clock.Advance(std::chrono::milliseconds(100));
            harness.Tick(1, 0.1f);
        }
    }

    // Comes before the harness so that it outlives the engine that was given its address.
    engine::ManualClock clock;
    testing_support::EngineHarness harness;
    engine::GameObject* object = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(TweenTest, StylesShapeTheProgress) {
    struct Case {
        Style style;
        float half;
    };
    for (const Case c :
         {Case{Style::Linear, 0.5f}, Case{Style::EaseIn, 0.125f}, Case{Style::EaseOut, 0.875f}}) {
        // The eased values are cubic: 0.5 cubed is 0.125 for EaseIn, and EaseOut mirrors it as 1 -
        // 0.125 = 0.875.
        EXPECT_FLOAT_EQ(Tween::Shape(c.style, 0.5f), c.half);
        // Progress beyond the end is held at 1, so a late frame cannot overshoot the target.
        EXPECT_FLOAT_EQ(Tween::Shape(c.style, 1.5f), 1.0f);
    }
}

TEST_F(TweenTest, ATweenRunsToItsEndValueThenCallsBackAndGoes) {
    int calls = 0;
    Tween::ScaleX(*rect, Style::Linear, 0, 2, 400)
        ->SetFinishCallback(
            [&](engine::GameObject& tweened, const std::vector<std::any>& bundle) {
                EXPECT_EQ(&tweened, object);
                EXPECT_EQ(std::any_cast<int>(bundle.at(0)), 7);
                ++calls;
            },
            {7});
    Frames(1); // starts the clock
    Frames(2);
    // 200 of 400 ms have passed, so the scale is halfway from 0 to 2.
    EXPECT_NEAR(rect->localScale.x, 1.0f, 1e-4f);
    // Two frames reach the end and the third is spare, showing that the callback does not run
    // again.
    Frames(3);
    EXPECT_FLOAT_EQ(rect->localScale.x, 2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween::GetTween(*object, Tween::TweenType::ScaleX), nullptr);
}

TEST_F(TweenTest, OneLiveTweenPerTypeKeepsItsClockWhenRetargeted) {
    Tween* first = Tween::PositionX(*rect, Style::Linear, 0, 100, 400, false);
    Frames(3); // 200 ms in
    // Asking again for the same type returns the same tween with a new target, and the 200 ms
    // already spent still count.
    Tween* again = Tween::PositionX(*rect, Style::Linear, 0, 200, 400, false);
    EXPECT_EQ(first, again);
    Tween::ScaleY(*rect, Style::Linear, 1, 3, 400); // another type is another tween
    EXPECT_EQ(object->GetComponents<Tween>().size(), 2u);
    Frames(1);
    // At 300 of 400 ms, 0.75 x 200 is 150. A restarted clock would leave the position at the
    // start.
    EXPECT_NEAR(rect->ScreenPosition().x, 150.0f, 0.01f); // 3/4 of the way to the new target
}

TEST_F(TweenTest, LoopsRestartOrTurnBack) {
    Tween::ScaleX(*rect, Style::Linear, 0, 1, 200, Loop::Reset);
    Tween::ScaleY(*rect, Style::Linear, 0, 1, 200, Loop::Reverse);
    Frames(1);
    Frames(2); // the end of the first pass
    // At exactly 200 ms the Reset loop is already back at its start, while the Reverse loop stands
    // at its end and is about to turn.
    EXPECT_FLOAT_EQ(rect->localScale.x, 0.0f);
    EXPECT_FLOAT_EQ(rect->localScale.y, 1.0f);
    Frames(1);
    // Both are halfway through the second pass, one going up again and the other coming down.
    EXPECT_NEAR(rect->localScale.x, 0.5f, 1e-4f);
    EXPECT_NEAR(rect->localScale.y, 0.5f, 1e-4f);
    // Removal goes by type, so the other loop on the same object keeps running.
    Tween::RemoveTween(*object, Tween::TweenType::ScaleX);
    EXPECT_EQ(Tween::GetTween(*object, Tween::TweenType::ScaleX), nullptr);
    EXPECT_NE(Tween::GetTween(*object, Tween::TweenType::ScaleY), nullptr);
}

TEST_F(TweenTest, ColoursBlendEveryChannel) {
    Tween::Colour(*image, Style::Linear, engine::Color{0, 0, 0, 0}, engine::Color{1, 0.5f, 0, 1},
                  200);
    EXPECT_NE(Tween::GetTween(*object, Tween::TweenType::ColourImage), nullptr);
    // One frame to start and one of 100 ms: half of the 200 ms, so green is at half of its 0.5
    // target.
    Frames(2);
    EXPECT_NEAR(image->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(image->color.g, 0.25f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
}

} // namespace
