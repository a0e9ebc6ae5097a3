/*
 * Feeds presses, moves and releases through the pointer input and checks which object gets which
 * events. The raycast test asks which target lies on top at a point; the others queue gestures,
 * dispatch them and compare the lines that Recorder components write to a shared log. Together
 * they cover the drag threshold, bubbling to parents, the conditions for a click, several
 * pointers, and an object destroyed while pressed.
 */
#include "engine/input/PointerInput.h"

#include "engine/ui/FadingGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

#include <functional>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector2;
using ui_test::Recorder;
using Lines = std::vector<std::string>;

namespace {

class PointerInputTest : public ::testing::Test, public ui_test::UiScene {
protected:
    GameObject& canvas = MakeCanvas();
    Lines log;

    // Queued input reaches handlers when DispatchInput runs, so a gesture passed in one call is
    // dispatched as one batch. Tests that need something to happen between two events call this
    // twice.
    void Run(const std::function<void(engine::PointerInput&)>& queue) {
        queue(ui.Input());
        ui.DispatchInput();
    }
};

// An empty expected name means that nothing is hit.
struct RaycastCase {
    const char* name;
    // Builds on top of two overlapping boxes, A (first) and B (its later sibling).
    std::function<void(GameObject& canvas, GameObject& a, GameObject& b)> setUp;
    Vector2 point;
    const char* expected;
};

TEST_F(PointerInputTest, RaycastFindsTheTopmostTarget) {
    using engine::Canvas;
    using engine::FadingGroup;
    using engine::Image;
    // A covers 0 to 200 on both axes and B 100 to 300, so (150, 150) lies in the overlap. Getting
    // "A" there means that B was passed over.
    const RaycastCase cases[] = {
        {"a later sibling is on top", [](auto&, auto&, auto&) {}, {150, 150}, "B"},
        {"outside both", [](auto&, auto&, auto&) {}, {900, 900}, ""},
        {"only A reaches there", [](auto&, auto&, auto&) {}, {20, 20}, "A"},
        {"a child is over its parent",
         [](auto&, auto&, GameObject& b) {
             Place(b, "BChild", {0, 0, 100, 100});
         },
         {150, 150},
         "BChild"},
        {"raycastTarget off lets through",
         [](auto&, auto&, GameObject& b) { b.GetComponent<Image>()->raycastTarget = false; },
         {150, 150},
         "A"},
        {"a non-blocking group lets through",
         [](auto&, auto&, GameObject& b) { b.AddComponent<FadingGroup>().blocksRaycasts = false; },
         {150, 150},
         "A"},
        {"inactive is skipped",
         [](auto&, auto&, GameObject& b) { b.SetActive(false); },
         {150, 150},
         "A"},
        {"a clear colour still catches",
         [](auto&, auto&, GameObject& b) { b.GetComponent<Image>()->color = engine::Color::Clear; },
         {150, 150},
         "B"},
        {"a group at alpha 0 hides",
         [](auto&, auto&, GameObject& b) { b.AddComponent<FadingGroup>().alpha = 0; },
         {150, 150},
         "A"},
        {"a higher-sorted nested canvas beats a later sibling",
         [](auto&, GameObject& a, auto&) {
             // Order 1 lifts A above B, although B is the later sibling and would otherwise win.
             auto& nested = a.AddComponent<Canvas>();
             nested.overrideSorting = true;
             nested.sortingOrder = 1;
         },
         {150, 150},
         "A"},
        {"a lower-sorted nested canvas is under its root",
         [](auto&, auto&, GameObject& b) {
             // B moves below the root canvas, where A is still drawn, so A wins the overlap.
             auto& nested = b.AddComponent<Canvas>();
             nested.overrideSorting = true;
             nested.sortingOrder = -15;
         },
         {150, 150},
         "A"},
        {"content inside a scroll viewport",
         [](auto&, auto&, GameObject& b) {
             b.AddComponent<engine::ScrollRect>(); // b is its own viewport
             // Placed relative to B, so on screen it covers 250 to 450 while the viewport ends at
             // 300. The point (280, 280) is inside both. The next case uses (350, 350), which is
             // in the content but outside the viewport.
             Place(b, "Content", {150, 150, 200, 200});
         },
         {280, 280},
         "Content"},
        {"content clipped away by the viewport",
         [](auto&, auto&, GameObject& b) {
             b.AddComponent<engine::ScrollRect>();
             Place(b, "Content", {150, 150, 200, 200});
         },
         {350, 350},
         ""},
        {"a turned rect is hit inside its outline only",
         [](auto&, auto&, GameObject& b) {
             // The turn swings B up and to the right. The point (120, 190) was inside the unturned
             // box and is still within the turned box's bounds, but lies outside its slanted edge,
             // so a test against bounds alone would wrongly give B.
             b.GetComponent<engine::RectTransform>()->localRotationZ = 45; // about its top-left
         },
         {120, 190},
         "A"},
    };
    for (const auto& c : cases) {
        // The boxes of a case hang under their own parent, so switching that off removes the case
        // and whatever its setup added to A or B.
        GameObject& box = Fill(canvas, "Case", false);
        GameObject& a = Place(box, "A", {0, 0, 200, 200});
        GameObject& b = Place(box, "B", {100, 100, 200, 200});
        c.setUp(canvas, a, b);
        EXPECT_EQ(HitName(c.point), c.expected) << c.name;
        box.SetActive(false); // out of the way of the next case
    }
}

TEST_F(PointerInputTest, ClickOrDragDependsOnTheThreshold) {
    struct Case {
        const char* name;
        std::function<void(engine::PointerInput&)> gesture;
        Lines expected;
    };
    const Vector2 start{500, 500};
    // The moves of 9.5 and 10.5 bracket the threshold from both sides. Once a drag has begun, the
    // gesture ends with EndDrag after Up, and there is no Click.
    const Case cases[] = {
        {"still",
         [&](auto& in) {
             in.Press(start);
             in.Release(start);
         },
         {"Pad.Down", "Pad.Up", "Pad.Click"}},
        {"within the threshold",
         [&](auto& in) {
             in.Press(start);
             in.Move(start + Vector2{9.5f, 0});
             in.Release(start + Vector2{9.5f, 0});
         },
         {"Pad.Down", "Pad.Up", "Pad.Click"}},
        {"past the threshold",
         [&](auto& in) {
             in.Press(start);
             // Crossing the threshold yields both BeginDrag and a first Drag from this one move;
             // the next move adds the second Drag.
             in.Move(start + Vector2{10.5f, 0});
             in.Move(start + Vector2{30, 0});
             in.Release(start + Vector2{30, 0});
         },
         {"Pad.Down", "Pad.BeginDrag", "Pad.Drag", "Pad.Drag", "Pad.Up", "Pad.EndDrag"}},
        {"released far without moves",
         [&](auto& in) {
             in.Press(start);
             // The release carries its own position, 40 away, so it starts the drag itself before
             // ending it.
             in.Release(start + Vector2{0, 40});
         },
         {"Pad.Down", "Pad.BeginDrag", "Pad.Drag", "Pad.Up", "Pad.EndDrag"}},
    };
    // One pad and one log serve all the gestures, hence the clear at the start of each round.
    Place(canvas, "Pad", {300, 300, 400, 400}).AddComponent<Recorder>(log);
    for (const auto& c : cases) {
        log.clear();
        Run(c.gesture);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(PointerInputTest, DragEventsCarryPositionsAndDeltas) {
    auto& pad = Place(canvas, "Pad", {300, 300, 400, 400}).AddComponent<Recorder>(log);
    Run([](auto& in) {
        in.Press({400, 400});
        in.Move({420, 400});
        in.Move({420, 450});
        in.Release({420, 450});
    });
    // Must hold before events[3], the second Drag, is read.
    ASSERT_EQ(pad.events.size(), 6u); // down, begin, drag, drag, up, end
    const engine::PointerEvent& second = pad.events[3];
    EXPECT_EQ(second.position, (Vector2{420, 450}));
    // Measured from the previous move at (420, 400), not from the press, which would give (20,
    // 50).
    EXPECT_EQ(second.delta, (Vector2{0, 50}));
    EXPECT_EQ(second.pressPosition, (Vector2{400, 400}));
    EXPECT_TRUE(second.dragging);
    // The id an event carries when Press is called without one.
    EXPECT_EQ(second.pointerId, -1);
}

TEST_F(PointerInputTest, TapsBubbleToTheNearestHandlerAndDragsToTheNearestDragger) {
    GameObject& list = Place(canvas, "List", {0, 0, 1080, 1000});
    // The masks split the events between the two levels: the list takes drags alone, and the row
    // takes down, up and click.
    list.AddComponent<Recorder>(log,
                                engine::BeginDragEvent | engine::DragEvent | engine::EndDragEvent);
    GameObject& row = Place(list, "Row", {0, 100, 1080, 100});
    row.AddComponent<Recorder>(log, engine::PointerDownEvent | engine::PointerUpEvent |
                                        engine::PointerClickEvent);
    Place(row, "Label", {10, 10, 300, 80}); // no handler: the row takes its events

    Run([](auto& in) {
        in.Press({100, 150});
        in.Release({100, 150});
    });
    EXPECT_EQ(log, (Lines{"Row.Down", "Row.Up", "Row.Click"}));

    log.clear();
    Run([](auto& in) {
        in.Press({100, 150});
        // A move of 100 starts a drag, which passes over the row and goes to the list. The row
        // still gets the Up that matches its Down, but no Click, so scrolling a list does not
        // press its rows.
        in.Move({100, 250});
        in.Release({100, 250});
    });
    EXPECT_EQ(log, (Lines{"Row.Down", "List.BeginDrag", "List.Drag", "Row.Up", "List.EndDrag"}));
}

TEST_F(PointerInputTest, AClickNeedsTheSameHandlerForDownAndUp) {
    Place(canvas, "Left", {0, 0, 100, 100}).AddComponent<Recorder>(log);
    Place(canvas, "Right", {100, 0, 100, 100}).AddComponent<Recorder>(log);
    Run([](auto& in) {
        // The 7 units moved stay under the drag threshold but cross the border at x 100. Up goes
        // to Left, which took the Down, and Right hears nothing.
        in.Press({97, 50});
        in.Release({104, 50}); // no drag, but over another handler
    });
    EXPECT_EQ(log, (Lines{"Left.Down", "Left.Up"}));
}

TEST_F(PointerInputTest, FollowsOnePointerUnlessMultiTouchIsOn) {
    Place(canvas, "Left", {0, 0, 100, 100}).AddComponent<Recorder>(log);
    Place(canvas, "Right", {200, 0, 100, 100}).AddComponent<Recorder>(log);
    // The second finger presses and releases entirely within the first one's press, so the two
    // gestures overlap.
    const auto twoFingers = [](engine::PointerInput& in) {
        in.Press({50, 50}, 0);
        in.Press({250, 50}, 1);
        in.Release({250, 50}, 1);
        in.Release({50, 50}, 0);
    };
    Run(twoFingers);
    // Finger 1 is ignored from press to release, and it neither ends nor disturbs the gesture of
    // finger 0.
    EXPECT_EQ(log, (Lines{"Left.Down", "Left.Up", "Left.Click"}));
    EXPECT_EQ(ui.Input().PressedCount(), 0u);

    log.clear();
    ui.Input().multiTouchEnabled = true;
    Run(twoFingers);
    // Each finger now has its own press and click, logged in the order the input was queued.
    EXPECT_EQ(log, (Lines{"Left.Down", "Right.Down", "Right.Up", "Right.Click", "Left.Up",
                          "Left.Click"}));
}

TEST_F(PointerInputTest, AHandlerMayDestroyItsObjectMidGesture) {
    GameObject& doomed = Place(canvas, "Doomed", {0, 0, 100, 100});
    doomed.AddComponent<Recorder>(log);
    // Dispatched by itself, so that the object is pressed when it is destroyed below.
    Run([](auto& in) { in.Press({50, 50}); });
    doomed.Destroy();
    engine.Tick(1.0f / 60); // frees it
    Run([](auto& in) {
        // Far enough to begin a drag if the pressed object were still there. The log must stay as
        // it was after the press.
        in.Move({80, 80});
        in.Release({80, 80});
    });
    EXPECT_EQ(log, (Lines{"Doomed.Down"}));
    // The release still ends the press, though no object is left to receive it.
    EXPECT_FALSE(ui.Input().IsPressed());
}

} // namespace
