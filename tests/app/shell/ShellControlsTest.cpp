/*
 * Tests three small shell components, each with a harness and scene of its own: the controller
 * that loads scenes, the tool that presses buttons by itself, and a badge that turns. The tests
 * share no state through a fixture, so each sets up its builder before loading a scene. Those that
 * count events use local counters, and ticks or frames let scene loads, timed presses and rotation
 * happen before anything is checked.
 */
#include "app/ButtonSpam.h"
#include "app/ButtonSpamIgnore.h"
#include "app/GamePointsRotate.h"
#include "app/SOInasances.h"
#include "app/ScenesController.h"
#include "app/UiFactory.h"
#include "app/shell/ShellTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using Larkspur::UiFactory;

namespace {

TEST(ScenesControllerTest, TheFirstControllerOfASceneServesAndOnlyTheMenuLoadHidesTheBanner) {
    testing_support::EngineHarness harness;
    engine::PointerInput pointers;
    // Switched on first, so that finding it off after the load proves the controller did it.
    pointers.multiTouchEnabled = true;
    harness.Engine().Services().Provide<engine::PointerInput>(&pointers);
    harness.builder = [](engine::Scene& scene) {
        scene.CreateObject("First").AddComponent<ScenesController>();
        scene.CreateObject("Second").AddComponent<ScenesController>();
    };
    harness.LoadScene(1);
    ScenesController* current = SOInasances::ScenesController();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetGameObject().Name(), "First");
    // The second controller of the same scene must remove its whole object, not merely leave the
    // slot to the first.
    EXPECT_EQ(harness.Engine().Scenes().ActiveScene()->FindObject("Second"), nullptr);
    EXPECT_FALSE(pointers.multiTouchEnabled);
    EXPECT_EQ(current->GetLevelCount(), 1);
    EXPECT_EQ(current->GetLevelName(), "Scene1");

    int bannerHides = 0;
    auto hook = ScenesController::OnHideBanner().Add([&] { ++bannerHides; });
    current->LoadScene(ScenesEnum::Menu); // the enum form only loads
    harness.Tick();
    EXPECT_EQ(bannerHides, 0);
    EXPECT_EQ(harness.Engine().Scenes().ActiveSceneNumber(), 0);
    // The new scene's own controller took the slot over.
    ASSERT_NE(SOInasances::ScenesController(), nullptr);
    // The slot is read afresh after each load, because the controller held in current went away
    // with its scene.
    SOInasances::ScenesController()->LoadScene(1);
    harness.Tick();
    EXPECT_EQ(bannerHides, 0);
    // Loading the menu by number raises the banner event once; the same call with 1 above did not.
    SOInasances::ScenesController()->LoadScene(0);
    harness.Tick();
    EXPECT_EQ(bannerHides, 1);
    hook.Disconnect();
    // The service holds a plain pointer to a local that is destroyed before the harness, so it is
    // withdrawn here.
    harness.Engine().Services().Provide<engine::PointerInput>(nullptr);
}

TEST(ButtonSpamTest, PressesOnlyVisibleInteractableButtonsThatAreNotMarked) {
    testing_support::EngineHarness harness;
    shell_testing::KeyFrames frames(harness);
    int normal = 0, ignored = 0, hidden = 0, disabled = 0;
    harness.builder = [&](engine::Scene& scene) {
        engine::GameObject& canvas = UiFactory::RootCanvas(scene, "Canvas");
        // Returns the button so that each line below can alter the one property that should
        // exclude it.
        const auto add = [&](const char* name, int& count) -> engine::Button& {
            engine::GameObject& object = canvas.CreateChild(name);
            UiFactory::AddImage(object, "", engine::Color::White, true);
            auto& button = object.AddComponent<engine::Button>();
            button.onClick.Add([&count] { ++count; });
            return button;
        };
        add("Normal", normal);
        add("Ignored", ignored).GetGameObject().AddComponent<Larkspur::ButtonSpamIgnore>();
        // Zero alpha leaves the object active and the button interactable, so the presser has to
        // look at the image's color to skip it.
        add("Hidden", hidden).GetGameObject().GetComponent<engine::Image>()->color.a = 0;
        add("Disabled", disabled).interactable = false;
        scene.CreateObject("Spam").AddComponentWith<Larkspur::ButtonSpam>(
            [](Larkspur::ButtonSpam& s) {
                // Short enough for 60 frames to bring well over the ten presses expected below,
                // while the fixed seed keeps the choice of buttons repeatable.
                s.clickInterval = 0.05f;
                s.seed = 42;
            });
    };
    harness.LoadScene(0);
    auto* spam = harness.Engine().FindFirstComponent<Larkspur::ButtonSpam>();
    EXPECT_FALSE(spam->IsRunning());

    // Collecting must begin before the key press, which is when the seed is logged.
    shell_testing::LogLines log;
    frames.Press(engine::KeyCode::X);
    EXPECT_TRUE(spam->IsRunning());
    EXPECT_TRUE(log.Has("Seed: 42"));
    frames.Frames(60);
    EXPECT_GT(normal, 10);
    // Equal counts mean that every press the tool counted landed on the one button it may use.
    EXPECT_EQ(spam->ClickCount(), normal);
    // The counters only go up, so a sum of 0 proves that each of the three is 0.
    EXPECT_EQ(ignored + hidden + disabled, 0);
}

TEST(GamePointsRotateTest, TurnsNineDegreesClockwisePerSecond) {
    testing_support::EngineHarness harness;
    harness.builder = [](engine::Scene& scene) {
        engine::GameObject& canvas = UiFactory::RootCanvas(scene, "Canvas");
        canvas.CreateChild("Badge").AddComponent<GamePointsRotate>();
    };
    harness.LoadScene(0);
    auto* badge = harness.Engine().FindFirstComponent<GamePointsRotate>();
    auto& rect = *badge->GetGameObject().GetComponent<engine::RectTransform>();
    const float before = rect.localRotationZ;
    // 60 ticks of 1/60 second make one second, so the angle must change by -9 degrees; a negative
    // turn about Z is clockwise. The change is measured from the angle after loading, and the
    // tolerance covers rounding over the 60 steps.
    harness.Tick(60, 1.0f / 60);
    EXPECT_NEAR(rect.localRotationZ - before, -9, 0.01f);
}

} // namespace
