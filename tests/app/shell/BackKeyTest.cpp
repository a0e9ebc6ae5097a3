/*
 * Checks what Escape does in each kind of scene. On the menu it opens the quit popup or closes the
 * one on top; in a game with a screen stack it closes a popup, steps back a screen or leaves for
 * the menu; in Letter Maze it goes to a screen controller, subject to animation and a gate. The
 * fixture builds the real shells through the harness and puts fakes in place of the Letter Maze
 * controller and gate. Tests load a scene, set its state, press the key for a frame and read
 * popups, screens, events and log lines.
 */
#include "app/GameSceneShell.h"
#include "app/IBackButtonGate.h"
#include "app/IUIScreenController.h"
#include "app/MenuScene.h"
#include "app/Popup.h"
#include "app/PopupManager.h"
#include "app/SOBackButtonEvent.h"
#include "app/Screen.h"
#include "app/ScreenBackButton.h"
#include "app/ScreenManager.h"
#include "app/ShellParts.h"
#include "app/UiFactory.h"
#include "app/shell/ShellTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using Larkspur::PopupManager;
using Larkspur::ScreenBackButton;
using Larkspur::ScreenManager;

namespace {

// The fixture registers this number with its own builder, so it does not go through
// harness.builder like scenes 0 and 1.
constexpr int LetterMazeScene = 3;

// The screen controller of the screen-stack games, as far as the back key sees it.
class FakeScreenController final : public engine::Component, public Larkspur::IUIScreenController {
public:
    bool IsAnimating() const override { return animating; }
    // Counts instead of changing screens, so a test can tell whether the key got this far.
    void BackOnLastScreen() override { ++backs; }
    std::vector<std::string> CurrentScreenIds() const override { return {"main"}; }
    bool animating = false;
    int backs = 0;

protected:
    // Makes this fake the current controller as soon as it wakes, which lets the back button find
    // it without a reference.
    void Awake() override { SetCurrent(this); }
};

// A gate whose answer the test sets. It starts out open, so merely adding it blocks nothing.
class FakeGate final : public engine::Component, public Larkspur::IBackButtonGate {
public:
    bool AbleToUseButton() const override { return able; }
    bool able = true;

protected:
    void Awake() override { SetCurrent(this); }
};

// A plain popup for the game scene's list, named after its id.
Larkspur::PopupInfo TestPopup(engine::GameObject& canvas, std::string_view id) {
    // The popup is built under the scene's own canvas, and the same id names the frame and the
    // entry that Show looks up.
    auto frame = ShellParts::MakePopupFrame(canvas, id, {600, 400}, "Title", "");
    return ShellParts::InfoOf(id, ShellParts::AttachPopup<Larkspur::Popup>(frame));
}

// The real menu as scene 0; scene 1 is a game shell with two screens, scene 3 the Letter Maze
// shell with the fakes above.
class BackKeyTest : public ::testing::Test {
protected:
    // Nothing is built here; the lambdas run when a scene loads. A test can therefore change
    // withController and withGate up to the moment it loads Letter Maze.
    BackKeyTest() {
        harness.builder = [this](engine::Scene& scene) {
            if (scene.Number() == 0) {
                MenuScene::Build(scene, context);
                return;
            }
            GameSceneShell::Build(
                scene, context, "Game",
                [&](GameSceneShell::Parts& parts, std::vector<Larkspur::PopupInfo>& popups) {
                    // Added to the shell's list so that a test can open level_complete, the popup
                    // that has an effect of its own when back closes it.
                    popups.push_back(TestPopup(*parts.canvas, "level_complete"));
                    std::vector<engine::Handle<Larkspur::Screen>> screens;
                    // "main" comes first and is the screen the game starts on; "levels" gives the
                    // back key something to step back from.
                    for (const char* id : {"main", "levels"}) {
                        engine::GameObject& object = Larkspur::UiFactory::Node(*parts.content, id);
                        auto& screen = object.AddComponent<Larkspur::Screen>();
                        screen.id = id;
                        screens.push_back(&screen);
                    }
                    scene.CreateObject("ScreenManager")
                        .AddComponentWith<ScreenManager>(
                            [&](ScreenManager& manager) { manager.screens = screens; });
                });
        };
        harness.Engine().Scenes().Register(
            LetterMazeScene, "LetterMaze", [this](engine::Scene& scene) {
                GameSceneShell::Build(
                    scene, context, "Letter Maze",
                    [&](GameSceneShell::Parts&, std::vector<Larkspur::PopupInfo>&) {
                        // The fakes belong to the scene. The fixture's pointers to them hold good
                        // until that scene is unloaded.
                        if (withController) {
                            controller =
                                &scene.CreateObject("Screens").AddComponent<FakeScreenController>();
                        }
                        if (withGate) {
                            gate = &scene.CreateObject("GameManager").AddComponent<FakeGate>();
                        }
                    });
            });
        // The recent log is shared by the whole process, so lines from an earlier test would
        // otherwise satisfy Logged.
        engine::Log::ClearRecent();
    }

    int SceneNumber() { return harness.Engine().Scenes().ActiveSceneNumber(); }
    std::vector<std::string> OpenPopups() { return PopupManager::Instance()->ActivePopupIds(); }
    // Counts the back events from now on (the event object outlives the scenes).
    void CountBackEvents() {
        // Calling this again starts from zero and drops the former connection first; with both
        // connected, one press would count twice.
        backEvents = 0;
        counting.Disconnect();
        counting =
            SOBackButtonEvent::backButtonEvent()->OnBackPressed.Add([this] { ++backEvents; });
    }
    // Compares whole lines, so the expected text must match exactly, prefix included.
    bool Logged(const std::string& line) {
        for (const auto& entry : engine::Log::Recent()) {
            if (entry.text == line) {
                return true;
            }
        }
        return false;
    }

    // Members are destroyed in reverse order, so the context outlives the harness and the scenes
    // built from it.
    ShellParts::Context context;
    testing_support::EngineHarness harness;
    // Holds on to the harness, so it must be declared after it.
    shell_testing::KeyFrames frames{harness};
    // Read by the Letter Maze builder at load time; changing them afterwards has no effect on a
    // scene already built.
    bool withController = true, withGate = false;
    FakeScreenController* controller = nullptr;
    FakeGate* gate = nullptr;
    int backEvents = 0;
    engine::Connection counting;
};

TEST_F(BackKeyTest, OnTheMenuEscapeOpensQuitAndASecondClosesItUnlessItRefuses) {
    for (bool canClose : {true, false}) {
        harness.LoadScene(0);
        frames.Press(engine::KeyCode::Escape);
        EXPECT_EQ(OpenPopups(), std::vector<std::string>{"quit"});

        // Clearing this flag makes the popup refuse the back key, so the second press must leave
        // "quit" open and still not leave the menu.
        PopupManager::Instance()->GetPopup("quit")->canAndroidBackClose = canClose;
        frames.Press(engine::KeyCode::Escape);
        EXPECT_EQ(OpenPopups(),
                  canClose ? std::vector<std::string>{} : std::vector<std::string>{"quit"});
        EXPECT_EQ(SceneNumber(), 0);
        harness.LoadScene(1); // a fresh menu next time round
    }
}

// Whether the open popup closes or refuses, it uses up the key press. A quit popup appearing on
// top would show up as an extra id in the list.
TEST_F(BackKeyTest, OnTheMenuEscapeWithAPopupOpenNeverOpensQuit) {
    for (bool canClose : {true, false}) {
        harness.LoadScene(0);
        PopupManager::Instance()->GetPopup("settings")->canAndroidBackClose = canClose;
        PopupManager::Instance()->Show("settings");
        frames.Press(engine::KeyCode::Escape);
        EXPECT_EQ(OpenPopups(),
                  canClose ? std::vector<std::string>{} : std::vector<std::string>{"settings"});
        harness.LoadScene(1);
    }
}

TEST_F(BackKeyTest, InAGameSceneBackStepsThroughTheScreensThenLeavesForTheMenu) {
    harness.LoadScene(1);
    auto* back = harness.Engine().FindFirstComponent<ScreenBackButton>();
    ASSERT_NE(back, nullptr);
    CountBackEvents();
    // ToMenu tells what the next press will do: true on the first screen, where back leaves the
    // game, and false on any screen above it.
    EXPECT_TRUE(back->ToMenu);

    ScreenManager::Instance()->Show("levels");
    EXPECT_FALSE(back->ToMenu);
    frames.Press(engine::KeyCode::Escape);
    EXPECT_EQ(SceneNumber(), 1);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), "main");
    EXPECT_TRUE(back->ToMenu);
    // Stepping back a screen raises the back event just as leaving for the menu does, so the count
    // reaches 2 after the second press.
    EXPECT_EQ(backEvents, 1);

    frames.Press(engine::KeyCode::Escape);
    EXPECT_EQ(SceneNumber(), 0);
    EXPECT_EQ(backEvents, 2);
    // The shell's scene controller leaves the key to the back button outside the menu.
    EXPECT_FALSE(Logged("[PopupController] Popup with id quit does not exist"));
}

TEST_F(BackKeyTest, InAGameSceneBackClosesTheTopPopupAndDoesNothingElse) {
    struct Case {
        const char* popup;
        int adTimerRestarts;
    };
    // Closing level_complete with the back key raises OnLevelCompleteBack once; closing
    // not_enough_coins must not raise it.
    for (const Case& c : {Case{"not_enough_coins", 0}, Case{"level_complete", 1}}) {
        harness.LoadScene(1);
        CountBackEvents();
        int restarts = 0;
        auto hook = ScreenBackButton::OnLevelCompleteBack().Add([&] { ++restarts; });
        // Starting from the second screen makes an unwanted step back visible: the current screen
        // would turn to "main".
        ScreenManager::Instance()->Show("levels");
        PopupManager::Instance()->Show(c.popup);

        frames.Press(engine::KeyCode::Escape);
        EXPECT_TRUE(OpenPopups().empty()) << c.popup;
        EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), "levels");
        // A press that closes a popup ends there, so the back event stays silent.
        EXPECT_EQ(backEvents, 0);
        EXPECT_EQ(restarts, c.adTimerRestarts) << c.popup;
        // The static event outlives this round's counter, so the handler is detached before the
        // counter goes out of scope.
        hook.Disconnect();
        harness.LoadScene(0);
    }
}

TEST_F(BackKeyTest, InLetterMazeBackGoesThroughTheScreenController) {
    struct Case {
        bool controller, animating, gate, able;
        int backs;
        bool missingLogged;
    };
    // The controller gets the key when it exists, is not animating, and there is no gate or the
    // gate allows it. The able column matters only in rows with a gate; the last row has no
    // controller and expects the log line instead.
    const Case cases[] = {
        {true, false, false, true, 1, false}, {true, true, false, true, 0, false},
        {true, false, true, false, 0, false}, {true, false, true, true, 1, false},
        {false, false, false, true, 0, true},
    };
    for (const Case& c : cases) {
        engine::Log::ClearRecent();
        withController = c.controller;
        withGate = c.gate;
        // The fakes of the previous round went with their scene, and the builder sets only the
        // pointers it is asked for, so stale ones must be cleared here.
        controller = nullptr;
        gate = nullptr;
        harness.Engine().Scenes().LoadScene(LetterMazeScene);
        // The load requested above needs a frame to take effect, and the fakes exist only after
        // it.
        frames.Frames(1);
        if (controller != nullptr) {
            controller->animating = c.animating;
        }
        if (gate != nullptr) {
            gate->able = c.able;
        }
        CountBackEvents();
        frames.Press(engine::KeyCode::Escape);
        EXPECT_EQ(SceneNumber(), LetterMazeScene);
        // The event is raised in every row, including those where the gate, the animation or a
        // missing controller stops the step back.
        EXPECT_EQ(backEvents, 1);
        EXPECT_EQ(controller != nullptr ? controller->backs : 0, c.backs);
        EXPECT_EQ(Logged("UIScreenController is missing!"), c.missingLogged);
        harness.LoadScene(0);
    }
}

} // namespace
