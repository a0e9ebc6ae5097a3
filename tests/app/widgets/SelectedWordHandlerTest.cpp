/*
 * Checks the box that shows the letters being traced: it appears at once, fades out, shakes on a
 * wrong word and clears. The fixture wires a fading group and a label into the handler and calls
 * Initialize while the scene is built, so the handler is ready before the first frame. The tests
 * read the group's alpha, the label's text and the box's x, with Xs moving time forward between
 * the calls.
 */
#include "app/SelectedWordHandler.h"

#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>
#include <vector>

using Larkspur::UiFactory;
using Larkspur::Tilestack::SelectedWordHandler;

namespace {

constexpr float Frame = 0.005f;
// A home other than zero exposes a shake that returns to x = 0, which would read as an offset of
// -40.
constexpr float HomeX = 40;

class SelectedWordHandlerTest : public ::testing::Test {
protected:
    SelectedWordHandlerTest() {
        harness.builder = [this](engine::Scene& scene) {
            engine::GameObject& canvas = UiFactory::RootCanvas(scene, "Canvas");
            engine::GameObject& box = canvas.CreateChild("SelectedWord");
            rect =
                &UiFactory::Place(box, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {HomeX, -400}, {600, 120});
            group = &box.AddComponent<engine::FadingGroup>();
            engine::Text& letters = UiFactory::Label(box, "Letters", "", 56, UiFactory::Ink, true);
            handler = &canvas.AddComponentWith<SelectedWordHandler>([&](SelectedWordHandler& h) {
                h.container = group;
                h.selectedLettersText = &letters;
                // Even if each of the four moves takes the full 0.05 s, shake and fade end after
                // 0.25 s, inside the 0.4 s that the tests sample.
                h.shakeAnimDuration = 0.05f;
                h.fadeAnimDuration = 0.05f;
            });
            handler->Initialize();
        };
        harness.LoadScene(0);
    }

    // Samples the offset after each frame, so the place before the first tick is not included.
    // Some tests ignore the result and call it just to let time pass.
    std::vector<float> Xs(float seconds) {
        std::vector<float> xs;
        for (float t = 0; t < seconds; t += Frame) {
            harness.Tick(1, Frame);
            xs.push_back(rect->anchoredPosition.x - HomeX);
        }
        return xs;
    }

    testing_support::EngineHarness harness;
    SelectedWordHandler* handler = nullptr;
    engine::FadingGroup* group = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(SelectedWordHandlerTest, StartsHiddenAndShowsTheTracedLettersAtOnce) {
    EXPECT_EQ(group->alpha, 0);
    handler->SetSelectedLetters("GARDEN");
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(handler->selectedLettersText->GetText(), "GARDEN");
}

TEST_F(SelectedWordHandlerTest, FadeOutEndsTransparent) {
    handler->SetSelectedLetters("SEED");
    handler->FadeOut();
    Xs(0.1f);
    EXPECT_EQ(group->alpha, 0);
    // Fading changes the alpha and leaves the letters in place, unlike Clear, which also empties
    // the text.
    EXPECT_EQ(handler->selectedLettersText->GetText(), "SEED");
}

TEST_F(SelectedWordHandlerTest, ShakeGoesLeftRightLeftThenHomeThenFades) {
    handler->SetSelectedLetters("XQZ");
    handler->ShakeAndFadeOut();
    const auto xs = Xs(0.4f);
    float lowest = 0, highest = 0;
    std::vector<float> extremes;
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) {
        const float before = xs[i] - xs[i - 1], after = xs[i + 1] - xs[i];
        // Records a sample where the box stops or reverses. The three swings give -10, 10, -10,
        // and the stop at home gives the fourth entry, 0.
        if (before != 0 && (after == 0 || (before > 0) != (after > 0))) {
            extremes.push_back(xs[i]);
        }
        lowest = std::min(lowest, xs[i]);
        highest = std::max(highest, xs[i]);
    }
    ASSERT_EQ(extremes.size(), 4u);
    EXPECT_NEAR(extremes[0], -10, 0.5f);
    EXPECT_NEAR(extremes[1], 10, 0.5f);
    EXPECT_NEAR(extremes[2], -10, 0.5f);
    EXPECT_NEAR(extremes[3], 0, 0.01f);
    EXPECT_GE(lowest, -10.5f);
    EXPECT_LE(highest, 10.5f);
    EXPECT_EQ(group->alpha, 0);
}

TEST_F(SelectedWordHandlerTest, NewLettersCancelAShakeAndComeBackHome) {
    handler->SetSelectedLetters("AB");
    handler->ShakeAndFadeOut();
    // Stops part-way through the shake, so the box is off its home when the new letters arrive.
    Xs(0.03f);
    handler->SetSelectedLetters("ABC");
    // No frame has run since the call, so SetSelectedLetters itself must put the box back, and
    // exactly.
    EXPECT_EQ(rect->anchoredPosition.x, HomeX);
    const auto xs = Xs(0.4f);
    for (float x : xs) {
        EXPECT_EQ(x, 0);
    }
    // Full alpha after 0.4 s shows that the fade queued behind the shake was cancelled too.
    EXPECT_EQ(group->alpha, 1);
}

TEST_F(SelectedWordHandlerTest, ClearHidesAndEmpties) {
    handler->SetSelectedLetters("ROOT");
    handler->Clear();
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(handler->selectedLettersText->GetText(), "");
}

} // namespace
