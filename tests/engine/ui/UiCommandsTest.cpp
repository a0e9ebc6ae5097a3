/*
 * Tests the automation commands that tap, press, move, release, trace and find UI objects. Each
 * test sends a JSON line to the driver and reads the parsed reply, then checks what the UI did
 * through the click count, the recorder's log and the frame counter. Commands that succeed in
 * moving the pointer run frames themselves, so the tests do not tick the engine. Refused commands
 * should leave both the frame count and the log untouched.
 */
#include "engine/automation/UiCommands.h"

#include "engine/automation/AutomationDriver.h"
#include "engine/automation/HeadlessRunner.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

#include <chrono>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::JSONNode;
using ui_test::Recorder;
using ui_test::UiScene;
using Lines = std::vector<std::string>;

namespace {

// The headless stack as the program builds it, with a small menu: a button, a label, a hidden
// and an off-screen box, and a row of three letters whose parent records the pointer.
class UiCommandsTest : public ::testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it: the Recorder in the scene
    // writes to this list.
    Lines log;
    engine::Engine engine;
    engine::ManualClock clock{std::chrono::system_clock::time_point{}};
    engine::Keyboard keyboard;
    engine::UISystem ui{engine};
    engine::HeadlessRunner runner{engine, clock, keyboard};
    engine::AutomationDriver driver{runner};
    int clicks = 0;

    UiCommandsTest() {
        // The commands have to be added before a line is sent. The scene is built through the
        // callback when it is loaded, so Build needs the members above to exist already.
        engine::AddUiCommands(driver, runner, ui);
        engine.Scenes().Register(0, "Menu", [this](engine::Scene& scene) { Build(scene); });
        engine.Scenes().LoadScene(0);
    }

    void Build(engine::Scene& scene) {
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& panel = UiScene::Fill(canvas, "Panel", false);
        UiScene::Place(panel, "Play", {390, 800, 300, 120})
            .AddComponent<engine::Button>()
            .onClick.Add([this] { ++clicks; });
        UiScene::Place(panel, "Title", {0, 100, 1080, 100}, false)
            .AddComponent<engine::Text>()
            .SetText("Hello");
        UiScene::Place(panel, "Hidden", {0, 0, 100, 100}).SetActive(false);
        UiScene::Place(panel, "Away", {2000, 0, 100, 100});
        GameObject& letters = UiScene::Place(canvas, "Letters", {0, 1200, 1080, 400});
        // The letters have no handler of their own, so their pointer events reach this parent,
        // which logs them under its own name.
        letters.AddComponent<Recorder>(log);
        for (int i = 0; i < 3; ++i) {
            // The row starts at y 1200, which puts the centres at (150, 1350), (450, 1350) and
            // (750, 1350) on screen.
            UiScene::Place(letters, "L" + std::to_string(i), {100.0f + 300 * i, 100, 100, 100});
        }
    }

    // A reply that does not parse becomes an empty node, so a test does not read through a missing
    // value.
    JSONNode Send(const std::string& line) {
        const auto reply = JSONNode::Parse(driver.HandleLine(line));
        return reply ? *reply : JSONNode();
    }
    std::int64_t Frame() const { return engine.GetTime().FrameCount(); }
    Recorder& Letters() {
        return *engine.Scenes()
                    .ActiveScene()
                    ->FindObject("Canvas")
                    ->FindChild("Letters")
                    ->GetComponent<Recorder>();
    }
};

TEST_F(UiCommandsTest, TapOnAPathClicksOverThreeFrames) {
    const auto before = Frame();
    const JSONNode reply = Send(R"({"cmd":"tap","path":"Canvas/Panel/Play"})");
    ASSERT_TRUE(reply["ok"].AsBool()) << reply["error"].AsString();
    // The tap goes to the middle of the button's rect: 390 + 300 / 2 = 540 and 800 + 120 / 2 =
    // 860.
    EXPECT_FLOAT_EQ(reply["x"].AsFloat(), 540);
    EXPECT_FLOAT_EQ(reply["y"].AsFloat(), 860);
    EXPECT_EQ(reply["hit"].AsString(), "Canvas/Panel/Play");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Frame() - before, 3);

    // The point (400, 810) is just inside the button's top-left corner, so coordinates work as
    // well as a path.
    ASSERT_TRUE(Send(R"({"cmd":"tap","x":400,"y":810})")["ok"].AsBool());
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiCommandsTest, TapRefusesWhatCannotBeTapped) {
    // Hidden is found although it is inactive, so its error differs from that of an unknown path.
    // An x given as a string does not count as a number.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"cmd":"tap","path":"Canvas/Nope"})", "no object"},
        {R"({"cmd":"tap","path":"Canvas/Panel/Hidden"})", "not visible"},
        {R"({"cmd":"tap","path":"Canvas/Panel/Away"})", "not visible"},
        {R"({"cmd":"tap","x":"540"})", "path or x and y"},
        {R"({"cmd":"press","x":1})", "x and y"},
    };
    for (const auto& [line, error] : cases) {
        const JSONNode reply = Send(line);
        EXPECT_FALSE(reply["ok"].AsBool()) << line;
        EXPECT_NE(reply["error"].AsString().find(error), std::string::npos)
            << line << " -> " << reply["error"].AsString();
    }
    // Comparing with 0 works because loading the scene runs no frame either.
    EXPECT_EQ(Frame(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(UiCommandsTest, RawPointerCommandsApplyInTheirOwnFrame) {
    // The steps build on each other: the move needs the pointer still down from the press. Its 50
    // units are enough to begin a drag, and the first Drag follows in the same frame.
    const std::pair<const char*, Lines> steps[] = {
        {R"({"cmd":"press","x":150,"y":1350})", {"Letters.Down"}},
        {R"({"cmd":"move","x":150,"y":1400})", {"Letters.BeginDrag", "Letters.Drag"}},
        {R"({"cmd":"release","x":150,"y":1400})", {"Letters.Up", "Letters.EndDrag"}},
    };
    for (const auto& [line, expected] : steps) {
        const auto before = Frame();
        log.clear();
        ASSERT_TRUE(Send(line)["ok"].AsBool()) << line;
        EXPECT_EQ(log, expected) << line;
        EXPECT_EQ(Frame() - before, 1) << line;
    }
}

TEST_F(UiCommandsTest, TraceDragsThroughEachObjectInTurn) {
    ASSERT_TRUE(Send(R"({"cmd":"trace","paths":["L0","L1","L2"]})")["ok"].AsBool());
    EXPECT_EQ(log, (Lines{"Letters.Down", "Letters.BeginDrag", "Letters.Drag", "Letters.Drag",
                          "Letters.Up", "Letters.EndDrag"}));
    // Index 1 is BeginDrag, so the two Drag events at 2 and 3 carry the centres of L1 and L2.
    const auto& events = Letters().events;
    EXPECT_EQ(events[0].position, (engine::Vector2{150, 1350}));
    EXPECT_EQ(events[2].position, (engine::Vector2{450, 1350}));
    EXPECT_EQ(events[3].position, (engine::Vector2{750, 1350}));

    log.clear();
    // L0 exists, but the log must stay empty, so every path has to be resolved before the pointer
    // goes down.
    const JSONNode missing = Send(R"({"cmd":"trace","paths":["L0","Nope"]})");
    EXPECT_FALSE(missing["ok"].AsBool());
    EXPECT_NE(missing["error"].AsString().find("Nope"), std::string::npos);
    EXPECT_FALSE(Send(R"({"cmd":"trace","paths":[]})")["ok"].AsBool());
    EXPECT_TRUE(log.empty());
}

TEST_F(UiCommandsTest, FindAddsVisibilityInteractivityRectAndText) {
    const JSONNode play = Send(R"({"cmd":"find","path":"Canvas/Panel/Play"})");
    EXPECT_TRUE(play["visible"].AsBool());
    EXPECT_TRUE(play["interactable"].AsBool());
    EXPECT_EQ(play["rect"], *JSONNode::Parse("[390, 800, 300, 120]"));
    // The key is left out for an object without text, rather than sent empty.
    EXPECT_FALSE(play.HasKey("text"));

    // A bare name is enough to find an object deeper in the tree.
    const JSONNode title = Send(R"({"cmd":"find","path":"Title"})");
    EXPECT_EQ(title["text"].AsString(), "Hello");
    EXPECT_FALSE(title["interactable"].AsBool());
    EXPECT_TRUE(title["visible"].AsBool());

    EXPECT_FALSE(Send(R"({"cmd":"find","path":"Canvas/Panel/Hidden"})")["visible"].AsBool());
    EXPECT_FALSE(Send(R"({"cmd":"find","path":"Canvas/Panel/Away"})")["visible"].AsBool());

    // The group goes on the parent, so the button has to take the setting from above it. This
    // comes last because it changes the scene for later queries.
    engine.Scenes()
        .ActiveScene()
        ->FindObject("Canvas")
        ->FindChild("Panel")
        ->AddComponent<engine::FadingGroup>()
        .interactable = false;
    EXPECT_FALSE(Send(R"({"cmd":"find","path":"Canvas/Panel/Play"})")["interactable"].AsBool());
}

} // namespace
