/*
 * Tests how a ScrollRect moves a tall content inside a smaller viewport through set positions,
 * drags, flicks and requests to show an item. The fixture builds the scene, feeds pointer events
 * to the UI input and reads the result from the content's anchoredPosition.y. Screen y grows
 * downwards while that offset grows as the content moves up, so a drag from y 400 to 200 reads as
 * +200. With 1000 of content in a 400 view, the offset runs from 0 at the top to 600 at the
 * bottom.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/SizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;

namespace {

// A 400 × 400 viewport at (100, 100) on screen over a 400 × 1000 content pinned at its top.
class ScrollRectTest : public ::testing::Test, public ui_test::UiScene {
protected:
    // Members are initialized in declaration order and several use the ones above them, so
    // reordering them would read references not yet bound.
    GameObject& canvas = MakeCanvas();
    GameObject& view = Place(canvas, "View", {100, 100, 400, 400});
    GameObject& contentObject = Place(view, "Content", {0, 0, 400, 1000}, false);
    RectTransform& content = *contentObject.GetComponent<RectTransform>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    std::vector<Vector2> reports;

    ScrollRectTest() {
        scroll.content = &content;
        scroll.onValueChanged.Add([this](Vector2 v) { reports.push_back(v); });
    }
    GameObject& Item(const std::string& name, float top, float height) {
        return Place(contentObject, name, {0, top, 400, height});
    }
    // Leaves the pointer down, so a test can check the position before Release. One dispatch
    // handles the press, the halfway move and the final move together.
    void Drag(Vector2 from, Vector2 to) {
        ui.Input().Press(from);
        ui.Input().Move(from + (to - from) * 0.5f);
        ui.Input().Move(to);
        ui.DispatchInput();
    }
    void Release(Vector2 at) {
        ui.Input().Release(at);
        ui.DispatchInput();
    }
    float ScrolledBy() const { return content.anchoredPosition.y; } // content moved up
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheHiddenPart) {
    EXPECT_EQ(scroll.NormalizedPosition(), (Vector2{0, 1})); // at the top
    struct Case {
        Vector2 set;
        float scrolled;
        float readBack;
    };
    // Values out of range are clamped: -2 acts as 0 and 7 as 1. Each row lands somewhere other
    // than the row before, so five sets give five reports.
    const Case cases[] = {
        {{0, 0}, 600, 0}, {{0, 0.5f}, 300, 0.5f}, {{0, 1}, 0, 1}, {{0, -2}, 600, 0}, {{0, 7}, 0, 1},
    };
    for (const Case& c : cases) {
        scroll.SetNormalizedPosition(c.set);
        EXPECT_NEAR(ScrolledBy(), c.scrolled, 0.01f) << c.set.y;
        EXPECT_NEAR(scroll.NormalizedPosition().y, c.readBack, 1e-4f) << c.set.y;
    }
    EXPECT_EQ(content.anchoredPosition.x, 0); // horizontal is off
    EXPECT_EQ(reports.size(), 5u);            // one per change, none for a repeat
}

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinItsLimits) {
    struct Case {
        const char* name;
        float startScrolled;
        Vector2 from, to;
        float scrolled;
    };
    const Case cases[] = {
        {"up by 200", 0, {300, 400}, {300, 200}, 200},
        {"down at the top stays", 0, {300, 200}, {300, 450}, 0},
        {"far up holds at the bottom", 300, {300, 480}, {300, -900}, 600},
        {"sideways does nothing", 300, {150, 300}, {450, 300}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns a wanted offset into a normalized one: 300 gives 1 - 300 / 600 = 0.5.
        scroll.SetNormalizedPosition({0, 1 - c.startScrolled / 600});
        Drag(c.from, c.to);
        EXPECT_NEAR(ScrolledBy(), c.scrolled, 0.01f);
        EXPECT_EQ(content.anchoredPosition.x, 0);
        EXPECT_NEAR(scroll.NormalizedPosition().y, 1 - c.scrolled / 600, 1e-4f);
        Release(c.to);
        // The cases share one ScrollRect, so speed left by this drag must not carry into the next.
        scroll.StopMovement();
    }
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysAtItsPivotSide) {
    // With 300 of content in a 400 view nothing is hidden, so there is no range to scroll and the
    // position reads 0.
    content.sizeDelta.y = 300;
    Drag({300, 400}, {300, 100});
    EXPECT_NEAR(ScrolledBy(), 0, 0.01f);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0, 1e-4f);
    Release({300, 100});
}

TEST_F(ScrollRectTest, AFlickCoastsSlowsAndStopsAtTheEdge) {
    Drag({300, 450}, {300, 430});
    for (int i = 1; i <= 3; ++i) { // steady upward motion, a frame apart
        // Ticking before the move puts the steps in separate frames: 20 units per 1/60 s is about
        // 1200 a second.
        engine.Tick(1.0f / 60);
        ui.Input().Move({300, 430 - 20.0f * i});
        ui.DispatchInput();
    }
    engine.Tick(1.0f / 60);
    Release({300, 370});
    const float released = ScrolledBy();
    engine.Tick(1.0f / 60);
    const float firstStep = ScrolledBy() - released;
    EXPECT_GT(firstStep, 0); // carries on upwards
    engine.Tick(1.0f / 60);
    EXPECT_LT(ScrolledBy() - released - firstStep, firstStep); // and slows down
    // 600 ticks are ten seconds, time enough for the coasting to end.
    for (int i = 0; i < 600; ++i) {
        engine.Tick(1.0f / 60);
        EXPECT_LE(ScrolledBy(), 600.01f);
    }
    EXPECT_EQ(scroll.Velocity(), (Vector2{0, 0}));
}

TEST_F(ScrollRectTest, ScrollIntoViewMovesTheLeastThatShowsTheItem) {
    GameObject& low = Item("Low", 700, 100);
    GameObject& high = Item("High", 100, 100);
    GameObject& big = Item("Big", 300, 500);
    GameObject& shown = Item("Shown", 0, 50);
    struct Case {
        GameObject& item;
        float scrolled;
    };
    // Each case starts where the last one stopped, so their order matters. Low spans 700..800,
    // which gives 800 - 400 = 400. High spans 100..200, visible from offset 0 but above the view
    // from 300.
    const Case cases[] = {
        {low, 400},  // its bottom to the view's bottom
        {shown, 0},  // its top to the view's top (it was above)
        {high, 0},   // already in view: no move
        {big, 300},  // bigger than the view: its top first
        {high, 100}, // above again: its top to the top
    };
    for (const Case& c : cases) {
        scroll.ScrollIntoView(*c.item.GetComponent<RectTransform>());
        EXPECT_NEAR(ScrolledBy(), c.scrolled, 0.01f) << c.item.Name();
    }
}

TEST_F(ScrollRectTest, ScrollIntoViewSeesItemsLaidOutThisFrame) {
    contentObject.AddComponentWith<engine::VerticalLayoutGroup>([](auto& g) {
        g.controlChildHeight = true;
        g.childForceExpandHeight = false;
    });
    contentObject.AddComponentWith<engine::SizeFitter>(
        [](auto& f) { f.verticalFit = engine::SizeFitter::FitMode::PreferredSize; });
    GameObject* last = nullptr;
    for (int i = 0; i < 20; ++i) {
        last = &Place(contentObject, "Row" + std::to_string(i), {0, 0, 400, 1});
        last->AddComponent<engine::LayoutElement>().preferredHeight = 100;
    }
    // No frame has run since the rows were added, so the call has to settle the layout itself.
    // Twenty rows of 100 make 2000, less the 400 view gives 1600; the initial height of 1000 would
    // allow only 600.
    scroll.ScrollIntoView(*last->GetComponent<RectTransform>());
    EXPECT_NEAR(ScrolledBy(), 1600, 0.01f);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0, 1e-4f);
}

TEST_F(ScrollRectTest, DragsStartingOnAButtonScrollAndDoNotClick) {
    GameObject& row = Item("Row", 200, 100);
    auto& button = row.AddComponent<engine::Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    // The row covers screen y 300..400 and ends at 200..300, so the release at 250 is still over
    // the button. Only the drag can be what prevents the click.
    Drag({300, 350}, {300, 250});
    Release({300, 250});
    EXPECT_NEAR(ScrolledBy(), 100, 0.01f);
    EXPECT_EQ(clicks, 0);

    ui.Input().Press({300, 250});
    ui.Input().Release({300, 250});
    ui.DispatchInput();
    EXPECT_EQ(clicks, 1); // a tap still reaches the button
}

} // namespace
