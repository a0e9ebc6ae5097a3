/*
 * Tests the hidden debug switch, which is flipped by an exact number of taps and only under the
 * admin role. The switch's state lives in one data object shared by the DebugMode component, the
 * ScenesController and the test, so the tests tap and read it directly. DebugMode passes its role
 * on to that data when its scene loads, then survives scene changes, so the first role stays in
 * force until a restart. Data and role must therefore be set before the load.
 */
#include "app/DebugMode.h"

#include "app/DebugModeData.h"
#include "app/ScenesController.h"
#include "app/shell/ShellTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using testing_support::EngineHarness;

namespace {

class DebugModeTest : public ::testing::Test {
protected:
    // The builder reads data and role at each load rather than capturing their values, so a test
    // can swap them between loads.
    DebugModeTest() {
        harness.builder = [this](engine::Scene& scene) {
            scene.CreateObject("DebugMode").AddComponentWith<DebugMode>([this](DebugMode& debug) {
                debug.debugModeData = data;
                debug.role = role;
            });
            scene.CreateObject("ScenesController")
                .AddComponentWith<ScenesController>(
                    [this](ScenesController& controller) { controller.debugModeData = data; });
        };
        // An empty scene is enough: CheckAndResetGame2 has to load it by number, and the test
        // looks only at its name.
        harness.Engine().Scenes().Register(2, "Rimlink", [](engine::Scene&) {});
    }

    std::shared_ptr<DebugModeData> data = std::make_shared<DebugModeData>();
    DebugMode::Role role = DebugMode::Role::User;
    EngineHarness harness;
};

TEST_F(DebugModeTest, OnlyTheAdminRoleCanFlipTheSwitchWithTheExactTapCount) {
    struct Case {
        DebugMode::Role role;
        int taps;
        bool flipped;
    };
    // The count must match exactly. One tap short and one tap over both leave the switch off, and
    // a user's taps fail even at the right number.
    const Case cases[] = {
        {DebugMode::Role::User, DebugModeData::UnlockCount, false},
        {DebugMode::Role::Admin, DebugModeData::UnlockCount, true},
        {DebugMode::Role::Admin, DebugModeData::UnlockCount - 1, false},
        {DebugMode::Role::Admin, DebugModeData::UnlockCount + 1, false},
    };
    for (const Case& c : cases) {
        data = std::make_shared<DebugModeData>();
        data->IsDebugMode = true; // whatever a previous run left: creation clears it
        role = c.role;
        // The surviving DebugMode object would carry the previous case's role into this one, so
        // the engine is restarted; the named scene is then registered again.
        harness.Restart();
        harness.Engine().Scenes().Register(2, "Rimlink", [](engine::Scene&) {});
        harness.LoadScene(0);
        EXPECT_FALSE(data->IsDebugMode);

        for (int i = 0; i < c.taps; ++i) {
            data->Add();
        }
        // Under the user role taps are not even counted, so the counter stays at 0.
        EXPECT_EQ(data->counter, c.role == DebugMode::Role::Admin ? c.taps : 0);
        data->Check();
        EXPECT_EQ(data->IsDebugMode, c.flipped) << c.taps;
        // Check clears the counter whether or not it flipped the switch, so each attempt starts
        // over.
        EXPECT_EQ(data->counter, 0);
    }
}

TEST_F(DebugModeTest, TheSwitchLogsItsCountAndNewState) {
    role = DebugMode::Role::Admin;
    harness.LoadScene(0);
    shell_testing::LogLines log;
    data->Add();
    // Starts at 1 because one tap was made above, which brings the total to exactly UnlockCount.
    for (int i = 1; i < DebugModeData::UnlockCount; ++i) {
        data->Add();
    }
    data->Check();
    EXPECT_TRUE(log.Has("Count: 1"));
    EXPECT_TRUE(log.Has("Count: " + std::to_string(DebugModeData::UnlockCount)));
    EXPECT_TRUE(log.Has("Debug mode status: true"));
    EXPECT_EQ(log.lines.back(), "Count: 0");
}

TEST_F(DebugModeTest, TheFirstDebugObjectSurvivesAndLaterCopiesGo) {
    role = DebugMode::Role::Admin;
    harness.LoadScene(0);
    DebugMode* first = DebugMode::Instance();
    ASSERT_NE(first, nullptr);
    // Living in the persistent scene is what carries the object through the load below.
    EXPECT_TRUE(first->GetGameObject().GetScene().IsPersistent());

    role = DebugMode::Role::User; // a later copy's role must not count
    harness.LoadScene(1);
    EXPECT_EQ(DebugMode::Instance(), first);
    EXPECT_EQ(harness.Engine().Scenes().ActiveScene()->FindObject("DebugMode"), nullptr);
    // Still true from the first object's admin role; the discarded copy with the user role must
    // not have overwritten it.
    EXPECT_TRUE(data->isCanChange);
}

TEST_F(DebugModeTest, CheckAndResetGame2LoadsRimLinkOnlyWhenItFlips) {
    role = DebugMode::Role::Admin;
    harness.LoadScene(0);
    data->Add();
    // One tap is too few, so no scene is loaded, but the counter goes back to 0. The loop below
    // can then make the full count from scratch.
    data->CheckAndResetGame2();
    harness.Tick();
    EXPECT_EQ(harness.Engine().Scenes().ActiveSceneName(), "Scene0");

    for (int i = 0; i < DebugModeData::UnlockCount; ++i) {
        data->Add();
    }
    data->CheckAndResetGame2();
    // The scene change takes effect on the next tick, so the name is checked after it.
    harness.Tick();
    EXPECT_TRUE(data->IsDebugMode);
    EXPECT_EQ(harness.Engine().Scenes().ActiveSceneName(), "Rimlink");
}

TEST_F(DebugModeTest, QuittingTurnsDebugModeOff) {
    role = DebugMode::Role::Admin;
    harness.LoadScene(0);
    data->IsDebugMode = true;
    // Sends the quit notice without tearing the engine down; the test holds its own share of the
    // data and can read it afterwards.
    harness.Engine().SendQuit();
    EXPECT_FALSE(data->IsDebugMode);
}

} // namespace
