/*
 * Tests moving between five screens: the current screen, the back stack, the swipe and fade
 * transitions, and the events raised on the way. Build runs on a scene load and makes the screens,
 * the popup and then the manager that is given them. Show, Back and Home change the current screen
 * and the stack at once, while position and opacity follow as the harness ticks. What the events
 * report piles up in banner, views and switches until a test clears it.
 */
#include "app/ScreenManager.h"

#include "app/Popup.h"
#include "app/PopupManager.h"
#include "app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedConnections.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using Larkspur::Screen;
using Larkspur::ScreenManager;
using Larkspur::TransitionInfo;
using testing_support::EngineHarness;

namespace {

// Five full-width screens that swipe over one second ("game" fades), a share button, a divider
// line and a "level_complete" popup; frames of a quarter second.
class ScreenManagerTest : public ::testing::Test {
protected:
    ScreenManagerTest() {
        // These two events belong to the class, not to a manager instance, so they can be
        // connected before a scene exists and catch what the first load reports.
        hooks +=
            ScreenManager::OnBannerRequested.Add([this](bool show) { banner.push_back(show); });
        hooks += ScreenManager::OnScreenView.Add(
            [this](int game, int index) { views.emplace_back(game, index); });
        // Nothing is loaded here, so a test can set isGame1 before the manager is built.
        harness.builder = [this](engine::Scene& scene) { Build(scene); };
    }

    void Build(engine::Scene& scene) {
        engine::GameObject& canvas = scene.CreateObject("Canvas");
        std::vector<engine::Handle<Screen>> made;
        for (const char* id : {"main", "levels", "pack", "level", "game"}) {
            engine::GameObject& object = canvas.CreateChild(id);
            object.AddComponent<engine::RectTransform>().sizeDelta = {1080, 1920};
            made.push_back(&object.AddComponentWith<Screen>([id](Screen& screen) {
                screen.id = id;
                for (TransitionInfo* t : {&screen.showTransition, &screen.hideTransition}) {
                    t->animate = true;
                    t->animationDuration = 1;
                    // The id is turned into a string so that its characters are compared and not
                    // two pointers.
                    t->animationType = std::string(id) == "game" ? TransitionInfo::Type::Fade
                                                                 : TransitionInfo::Type::Swipe;
                }
            }));
        }
        share = &canvas.CreateChild("Share");
        line = &canvas.CreateChild("Line").AddComponent<engine::FadingGroup>();

        engine::GameObject& popupObject = canvas.CreateChild("LevelComplete");
        popupObject.AddComponent<engine::RectTransform>();
        // Lasts a single quarter-second frame, so two ticks are enough to have it open.
        levelComplete = &popupObject.AddComponentWith<Larkspur::Popup>(
            [](Larkspur::Popup& popup) { popup.animDuration = 0.25f; });
        canvas.AddComponentWith<Larkspur::PopupManager>([this](Larkspur::PopupManager& manager) {
            manager.popupInfos = {{"level_complete", levelComplete}};
        });

        canvas.AddComponentWith<ScreenManager>([&](ScreenManager& manager) {
            manager.screens = made;
            manager.shareButton = share;
            manager.line = line;
            manager.isGame1 = isGame1;
        });
        // A new load brings a new manager, so the connections to the previous one are dropped
        // before connecting again. Handlers a test adds to events are lost on a reload too.
        events.DisconnectAll();
        events += Manager().OnSwitchingScreens.Add(
            [this](const std::string& from, const std::string& to) {
                switches.emplace_back(from, to);
            });
    }

    ScreenManager& Manager() { return *ScreenManager::Instance(); }
    Screen& ScreenOf(const std::string& id) { return *Manager().GetScreenById(id); }
    float X(const std::string& id) {
        return ScreenOf(id)
            .GetGameObject()
            .GetComponent<engine::RectTransform>()
            ->anchoredPosition.x;
    }
    // Judges opacity and input only, not position: a screen still waiting one width to the side
    // counts as visible.
    bool Visible(const std::string& id) {
        const engine::FadingGroup& group = ScreenOf(id).CG();
        return group.alpha == 1 && group.interactable && group.blocksRaycasts;
    }
    void Quarters(int count = 1) { harness.Tick(count, 0.25f); }

    EngineHarness harness;
    bool isGame1 = false;
    engine::GameObject* share = nullptr;
    engine::FadingGroup* line = nullptr;
    Larkspur::Popup* levelComplete = nullptr;
    std::vector<bool> banner;
    std::vector<std::pair<int, int>> views;
    std::vector<std::pair<std::string, std::string>> switches;
    // The connections are declared last and so end first, before the vectors their handlers write
    // to are destroyed.
    engine::ScopedConnections hooks;
    engine::ScopedConnections events;
};

} // namespace

TEST_F(ScreenManagerTest, StartsOnTheHomeScreenWithEveryOtherHidden) {
    harness.LoadScene(0);
    EXPECT_EQ(Manager().CurrentScreenId(), "main");
    EXPECT_TRUE(Manager().backStack.empty());
    EXPECT_TRUE(switches.empty());
    for (const char* id : {"levels", "pack", "level", "game"}) {
        SCOPED_TRACE(id);
        // Hidden screens stay active and are only made transparent and closed to input.
        EXPECT_TRUE(ScreenOf(id).GetGameObject().ActiveSelf());
        EXPECT_FALSE(Visible(id));
        EXPECT_EQ(ScreenOf(id).CG().alpha, 0);
    }
    EXPECT_TRUE(Visible("main"));
    EXPECT_EQ(X("main"), 0);
    EXPECT_FALSE(share->ActiveSelf());
    EXPECT_EQ(line->alpha, 0);
}

TEST_F(ScreenManagerTest, BackStackFollowsShowBackAndHome) {
    harness.LoadScene(0);
    // The steps build on each other, each starting from the stack the last one left. Show pushes
    // the screen being left, even when the target is already on the stack: main after levels gives
    // main, levels. Back pops one entry, and Home empties the stack. Showing the current screen,
    // or Home while on main, leaves the stack alone, and so do a Back with nothing to pop and an
    // unknown id.
    struct Step {
        const char* op;
        const char* id;
        std::string current;
        std::vector<std::string> stack;
        std::vector<std::string> logged;
    } steps[] = {
        {"show", "main", "main", {}, {}},
        {"show", "levels", "levels", {"main"}, {}},
        {"show", "game", "game", {"main", "levels"}, {}},
        {"back", "", "levels", {"main"}, {}},
        {"show", "main", "main", {"main", "levels"}, {}},
        {"home", "", "main", {"main", "levels"}, {}},
        {"show", "game", "game", {"main", "levels", "main"}, {}},
        {"home", "", "main", {}, {}},
        {"back",
         "",
         "main",
         {},
         {"[ScreenController] There is no screen on the back stack to go back to."}},
        {"show",
         "nowhere",
         "main",
         {},
         {"[ScreenTransitionController] No Screen exists with the id nowhere",
          "[ScreenController] Could not find screen with the given screenId: nowhere"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.op) + " " + step.id);
        engine::Log::ClearRecent();
        const std::string op = step.op;
        if (op == "show") {
            Manager().Show(step.id);
        } else if (op == "back") {
            Manager().Back();
        } else {
            Manager().Home();
        }
        EXPECT_EQ(Manager().CurrentScreenId(), step.current);
        EXPECT_EQ(Manager().backStack, step.stack);
        std::vector<std::string> logged;
        for (const engine::LogEntry& entry : engine::Log::Recent()) {
            logged.push_back(entry.text);
        }
        // The whole log is compared, so a step that should be silent fails on any extra line.
        EXPECT_EQ(logged, step.logged);
        // Lets the one-second transition end before the next step starts another.
        Quarters(5);
    }
    using Switch = std::pair<std::string, std::string>;
    // Ten steps give six entries, because the four that do not change the screen raise nothing.
    // The first showing of main on load is not reported either.
    EXPECT_EQ(switches, (std::vector<Switch>{{"main", "levels"},
                                             {"levels", "game"},
                                             {"game", "levels"},
                                             {"levels", "main"},
                                             {"main", "game"},
                                             {"game", "main"}}));
}

TEST_F(ScreenManagerTest, SwipeComesInFromTheRightForwardAndFromTheLeftBack) {
    harness.LoadScene(0);
    struct Case {
        const char* name;
        std::string incoming, outgoing;
        float inStart, inMiddle, outMiddle, outEnd;
    } cases[] = {
        {"forward", "levels", "main", 1080, 540, -540, -1080},
        {"back", "main", "levels", -1080, -540, 540, 1080},
    };
    // The cases share one scene and must run in this order: Back needs the stack entry that the
    // forward case leaves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "forward") {
            Manager().Show("levels");
        } else {
            Manager().Back();
        }
        // Read before any tick, so the incoming screen is put at its start position by the call
        // itself: one width of 1080 to the right going forward, to the left going back.
        EXPECT_EQ(X(c.incoming), c.inStart);
        EXPECT_EQ(X(c.outgoing), 0);
        EXPECT_TRUE(Visible(c.incoming));
        Quarters(2);
        EXPECT_NEAR(X(c.incoming), c.inMiddle, 1e-3f);
        EXPECT_NEAR(X(c.outgoing), c.outMiddle, 1e-3f);
        EXPECT_TRUE(Visible(c.outgoing)); // still on its way out
        Quarters(3);
        EXPECT_EQ(X(c.incoming), 0);
        // The outgoing screen is left a full width to the side, and only at the end of its swipe
        // is it hidden as well.
        EXPECT_EQ(X(c.outgoing), c.outEnd);
        EXPECT_TRUE(Visible(c.incoming));
        EXPECT_FALSE(Visible(c.outgoing));
    }
}

TEST_F(ScreenManagerTest, ScreenShownAgainDuringItsFadeOutStaysVisible) {
    harness.LoadScene(0);
    Manager().Show("game");
    Quarters(5);
    Manager().Show("levels");
    // Stops halfway through the fade-out of game, so that Back has to show it while its hiding is
    // still under way.
    Quarters(2);
    EXPECT_NEAR(ScreenOf("game").CG().alpha, 0.5f, 1e-3f);
    Manager().Back();
    // Two seconds outlast both the rest of the old fade-out and the new fade-in. Had the old one
    // kept running, its end would hide the screen that is now current.
    Quarters(8);
    EXPECT_EQ(Manager().CurrentScreenId(), "game");
    EXPECT_TRUE(Visible("game"));
    EXPECT_FALSE(Visible("levels"));
}

TEST_F(ScreenManagerTest, EachShowRaisesTheBannerAndScreenViewHooksAndSetsShareAndLine) {
    // Five screens are shown per case. The banner is asked for on the first four and called off on
    // game. The views carry 1 or 2 as their first number, depending on isGame1, with three reports
    // in the first case and four in the second.
    struct Case {
        bool isGame1;
        std::vector<bool> banner;
        std::vector<std::pair<int, int>> views;
    } cases[] = {
        {true, {true, true, true, true, false}, {{1, 0}, {1, 1}, {1, 2}}},
        {false, {true, true, true, true, false}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isGame1);
        // Cleared before the load, because showing main during it already counts as the first
        // report.
        banner.clear();
        views.clear();
        // Has to be set before the load, as Build copies it into the manager.
        isGame1 = c.isGame1;
        harness.LoadScene(0); // shows "main"
        for (const char* id : {"levels", "pack", "level"}) {
            Manager().Show(id);
            EXPECT_FALSE(share->ActiveSelf());
            EXPECT_EQ(line->alpha, 1);
        }
        Manager().Show("game");
        EXPECT_TRUE(share->ActiveSelf());
        EXPECT_EQ(banner, c.banner);
        EXPECT_EQ(views, c.views);
        Manager().Home();
        EXPECT_FALSE(share->ActiveSelf());
        EXPECT_EQ(line->alpha, 0);
        // Switches the button on while main is current, where navigation has just turned it off.
        Manager().ForceEnadleShareButton(true);
        EXPECT_TRUE(share->ActiveSelf());
    }
}

TEST_F(ScreenManagerTest, BackClosesAnOpenLevelCompletePopupAfterTheGameHandler) {
    harness.LoadScene(0);
    int handled = 0;
    bool listedWhenHandled = false;
    // Connected after the load, since Build would have dropped it.
    events += Manager().OnBackWithLevelCompleteOpen.Add([&] {
        ++handled;
        listedWhenHandled = Larkspur::PopupManager::Instance()->IsOpen("level_complete");
    });
    Manager().Show("game");
    Manager().Back();
    EXPECT_EQ(handled, 0); // not open: no call

    Manager().Show("game");
    Larkspur::PopupManager::Instance()->Show("level_complete");
    // Two frames bring the popup past its opening, so Back meets it fully shown.
    Quarters(2);
    Manager().Back();
    EXPECT_EQ(handled, 1);
    // The handler runs before the popup is closed and can still find it on the list.
    EXPECT_TRUE(listedWhenHandled);
    EXPECT_EQ(levelComplete->state, Larkspur::Popup::State::Hidding);
    EXPECT_FALSE(Larkspur::PopupManager::Instance()->IsOpen("level_complete"));
    // The same Back also leaves the screen: closing the popup does not use up the request.
    EXPECT_EQ(Manager().CurrentScreenId(), "main");
}
