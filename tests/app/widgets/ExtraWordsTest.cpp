/*
 * Checks the found-words counter and the sideways shake of its button. The fixture places the
 * button at a known home position, and the tests tick the engine in small frames after calling
 * Shake. TurningPoints boils the sampled positions down to offsets from home, which ExpectNear
 * then compares with the expected swing.
 */
#include "app/ExtraWords.h"

#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineHarness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using Larkspur::UiFactory;
using Rimlink::ExtraWords;

namespace {

constexpr float Frame = 0.005f;
constexpr float HomeX = 300;

class ExtraWordsTest : public ::testing::Test {
protected:
    ExtraWordsTest() {
        harness.builder = [this](engine::Scene& scene) {
            engine::GameObject& canvas = UiFactory::RootCanvas(scene, "Canvas");
            engine::GameObject& button = canvas.CreateChild("ExtraWords");
            rect =
                &UiFactory::Place(button, {0, 0}, {0, 0}, {0.5f, 0.5f}, {HomeX, 200}, {120, 120});
            engine::Text& count = UiFactory::Label(button, "Count", "0", 44, UiFactory::Ink);
            words = &button.AddComponentWith<ExtraWords>(
                [&](ExtraWords& w) { w.extraWordsText = &count; });
        };
        harness.LoadScene(0);
    }

    // The x positions where the motion turned, and where it came to rest.
    std::vector<float> TurningPoints(float seconds) {
        std::vector<float> xs{rect->anchoredPosition.x};
        for (float t = 0; t < seconds; t += Frame) {
            harness.Tick(1, Frame);
            xs.push_back(rect->anchoredPosition.x);
        }
        std::vector<float> turns;
        for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
            const float before = xs[i] - xs[i - 1], after = xs[i + 1] - xs[i];
            // A sample counts as a turn when the button was moving and then stops or reverses.
            // Offsets 6, 10, 10 have steps 4 and 0, so 10 is recorded.
            if (before != 0 && (after == 0 || (before > 0) != (after > 0))) {
                turns.push_back(xs[i] - HomeX);
            }
        }
        // The resting place is added whatever came before, so a shake that stops at home ends in
        // two zeros: the stop and this entry.
        turns.push_back(xs.back() - HomeX);
        return turns;
    }

    testing_support::EngineHarness harness;
    ExtraWords* words = nullptr;
    engine::RectTransform* rect = nullptr;
};

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
    // A failed ASSERT returns from this helper, so the loop below never indexes past the shorter
    // vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 0.5f) << "at " << i;
    }
}

TEST_F(ExtraWordsTest, ShowsTheCount) {
    words->SetNumExtraWordsFound(7);
    EXPECT_EQ(words->extraWordsText->GetText(), "7");
}

TEST_F(ExtraWordsTest, ShakeGoesRightLeftRightLeftAndRestsAtHome) {
    words->Shake();
    ExpectNear(TurningPoints(0.5f), {10, -10, 10, -10, 0, 0});
}

TEST_F(ExtraWordsTest, AShakeRestartedMidwayStillEndsAtHome) {
    words->Shake();
    // Seven frames are 0.035 s, so the second Shake begins while the button is off its home.
    // Taking that place as the new home would leave the last offset away from zero.
    harness.Tick(7, Frame); // part-way to the right
    words->Shake();
    const auto turns = TurningPoints(0.5f);
    EXPECT_NEAR(turns.back(), 0, 0.01f);
    for (float x : turns) {
        // The swing of 10 plus the 0.5 tolerance; a restart that added its offset to the old one
        // would exceed it.
        EXPECT_LE(std::fabs(x), 10.5f);
    }
}

} // namespace
