/*
 * Checks when a press and release become a click. Pointer input is queued on the UI system and
 * takes effect at dispatch, so the tests step through it in halves and read the pressed state and
 * a click counter. A table then goes through states and pointer paths that must give no click.
 */
#include "engine/ui/Button.h"

#include "engine/ui/FadingGroup.h"
#include "tests/engine/ui/UiTestScene.h"

#include <functional>
#include <gtest/gtest.h>

using engine::Button;
using engine::GameObject;
using engine::Vector2;

namespace {

// The button covers x 400 to 600 and y 800 to 900, and the fading group sits on its parent panel,
// so the group's setting reaches the button from above.
class ButtonTest : public ::testing::Test, public ui_test::UiScene {
public: // the case table's set-up functions reach in
    ButtonTest() {
        button.onClick.Add([this] { ++clicks; });
    }
    GameObject& canvas = MakeCanvas();
    GameObject& panel = Fill(canvas, "Panel", false);
    GameObject& object = Place(panel, "Play", {400, 800, 200, 100});
    Button& button = object.AddComponent<Button>();
    engine::FadingGroup& group = panel.AddComponent<engine::FadingGroup>();
    int clicks = 0;

    void Tap(Vector2 at = {500, 850}, Vector2 releaseAt = {500, 850}) {
        ui.Input().Press(at);
        ui.DispatchInput();
        ui.Input().Release(releaseAt);
        ui.DispatchInput();
    }
};

TEST_F(ButtonTest, ATapClicksOnceAndShowsPressedWhileHeld) {
    ui.Input().Press({500, 850});
    EXPECT_FALSE(button.IsPressed()); // queued until the frame's dispatch
    ui.DispatchInput();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(clicks, 0);
    ui.Input().Release({505, 852});
    ui.DispatchInput();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.TargetGraphic(), object.GetComponent<engine::Graphic>());
}

TEST_F(ButtonTest, NoClickWhenNotInteractableOrWhenTheTapBecomesADrag) {
    struct Case {
        const char* name;
        std::function<void(ButtonTest&)> setUp;
        Vector2 pressAt, releaseAt;
        bool interactable;
    };
    const Vector2 centre{500, 850};
    // The drag moves 20 units. The last row moves only 8, from y 896 to 904, but crosses the
    // bottom edge at 900.
    const Case cases[] = {
        {"not interactable", [](ButtonTest& t) { t.button.SetInteractable(false); }, centre, centre,
         false},
        {"in a non-interactable group", [](ButtonTest& t) { t.group.interactable = false; }, centre,
         centre, false},
        {"disabled", [](ButtonTest& t) { t.button.SetEnabled(false); }, centre, centre, false},
        {"dragged past the threshold", [](ButtonTest&) {}, centre, {520, 850}, true},
        // Within the drag threshold, but the release is off the button.
        {"released outside", [](ButtonTest&) {}, {500, 896}, {500, 904}, true},
    };
    for (const Case& c : cases) {
        // The cases share one button, so undo what the previous set-up changed.
        button.SetInteractable(true);
        button.SetEnabled(true);
        group.interactable = true;
        c.setUp(*this);
        clicks = 0;
        Tap(c.pressAt, c.releaseAt);
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_FALSE(button.IsPressed()) << c.name;
        EXPECT_EQ(button.IsInteractable(), c.interactable) << c.name;
        button.Click(); // a direct Click obeys the same rule
        // The last two rows fail by pointer path alone, so a direct Click still counts 1.
        EXPECT_EQ(clicks, c.interactable ? 1 : 0) << c.name;
    }
}

} // namespace
