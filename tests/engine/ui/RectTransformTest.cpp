/*
 * Checks how anchors, pivot, offsets, scale and rotation turn into places on screen, and back
 * again. The fixture's panel is the parent for most rects, so expected values can be worked out
 * from its box. Local coordinates grow upwards and screen coordinates downwards, which flips the
 * sign of y in many of them. Later tests go through nested transforms, turn a rect about a screen
 * point and move rects to another parent.
 */
#include "engine/ui/RectTransform.h"

#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace {

constexpr float Tolerance = 1e-3f;

// The tolerance can be widened by callers whose values pass through longer chains of float
// arithmetic.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what,
                float tolerance = Tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// Compares the minimum corner and the size, which together fix the whole box.
void ExpectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    ExpectNear(actual.Min(), expected.Min(), what + " min");
    ExpectNear(actual.Size(), expected.Size(), what + " size");
}

class RectTransformTest : public ::testing::Test, public ui_test::UiScene {
protected:
    // A 400×200 panel whose top-left corner is at (100, 200) on screen.
    GameObject& canvas = MakeCanvas();
    GameObject& panel = Place(canvas, "Panel", {100, 200, 400, 200});

    RectTransform& Child(const std::string& name = "Child") {
        return panel.CreateChild(name).AddComponent<RectTransform>();
    }
};

// The inputs come first, then the results expected from them: the rect around its own pivot, its
// box on screen, and the distances of its corners from the anchors.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect localRect, screenRect;
    Vector2 offsetMin, offsetMax;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRect) {
    // For the centred case, the anchor is the panel's middle, (300, 300) on screen. Moving by (10,
    // 20) puts the pivot at (310, 280), as up is minus on screen, and a 100 × 50 box around it
    // starts at (260, 255). In the bottom bar the anchors span the panel's 400, so a size delta of
    // -100 gives a width of 300.
    const PlacementCase cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {260, 255, 100, 50},
         {-40, -5},
         {60, 45}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -40},
         {-190, -80, 380, 160},
         {110, 220, 380, 160},
         {10, 20},
         {-10, -20}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {5, -5},
         {50, 30},
         {0, -30, 50, 30},
         {105, 205, 50, 30},
         {5, -35},
         {55, -5}},
        {"bottom bar",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 10},
         {-100, 30},
         {-150, 0, 300, 30},
         {150, 360, 300, 30},
         {50, 10},
         {-50, 40}},
    };
    for (const auto& c : cases) {
        RectTransform& rect = Child(c.name);
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetSizeDelta(c.sizeDelta);
        ExpectNear(rect.LocalRect(), c.localRect, std::string(c.name) + " local");
        ExpectNear(rect.ScreenRect(), c.screenRect, std::string(c.name) + " screen");
        // Offsets run from the anchors to the rect's corners. Centred, the minimum is (10 - 50, 20
        // - 25) = (-40, -5) and the maximum (60, 45).
        ExpectNear(rect.OffsetMin(), c.offsetMin, std::string(c.name) + " offsetMin");
        ExpectNear(rect.OffsetMax(), c.offsetMax, std::string(c.name) + " offsetMax");
        EXPECT_NEAR(rect.Width(), c.localRect.width, Tolerance) << c.name;
        EXPECT_NEAR(rect.Height(), c.localRect.height, Tolerance) << c.name;
    }
}

TEST_F(RectTransformTest, OffsetSettersMoveOneEdgeAndSizeKeepsThePivot) {
    RectTransform& rect = Child();
    rect.SetAnchors({0, 0}, {1, 1});
    // With anchors on the panel's corners this gives 380 × 160, centred: a box from (110, 220) to
    // (490, 380).
    rect.SetSizeDelta({-20, -40});

    // The left edge goes to 100 + 30 = 130 and the bottom to the panel's 400. Right and top stay
    // at 490 and 220, so the size becomes 360 × 180.
    rect.SetOffsetMin({30, 0}); // the bottom-left edge only
    ExpectNear(rect.ScreenRect(), {130, 220, 360, 180}, "after SetOffsetMin");
    // Right and top now meet the panel's 500 and 200, while the left edge set before stays at 130,
    // giving 370 × 200.
    rect.SetOffsetMax({0, 0}); // the top-right edge only
    ExpectNear(rect.ScreenRect(), {130, 200, 370, 200}, "after SetOffsetMax");

    const float centreX = rect.ScreenRect().Center().x;
    // True picks the width, false the height. The anchors span 400, so a width of 100 needs a size
    // delta of -300. The rect shrinks about its pivot, here in the middle, which is why the centre
    // does not move.
    rect.SetSizeWithCurrentAnchors(true, 100);
    EXPECT_NEAR(rect.Width(), 100, Tolerance);
    EXPECT_NEAR(rect.ScreenRect().Center().x, centreX, Tolerance);
    rect.SetSizeWithCurrentAnchors(false, 20);
    EXPECT_NEAR(rect.Height(), 20, Tolerance);
}

TEST_F(RectTransformTest, NestedScaleAndRotationPlaceTheCorners) {
    RectTransform& arm = Child("Arm");
    // With the pivot in the bottom-left corner, the arm turns about (300, 300), the panel's
    // centre.
    arm.pivot = {0, 0};
    arm.sizeDelta = {100, 50};
    arm.localScale = {2, 1, 1};
    arm.localRotationZ = 90; // counter-clockwise: its x axis now points up the screen
    RectTransform& tip = arm.GetGameObject().CreateChild("Tip").AddComponent<RectTransform>();
    // Pinned to the arm's top-right corner, so the tip moves with the arm's turn and stretch.
    tip.anchorMin = tip.anchorMax = {1, 1};
    tip.sizeDelta = {10, 10};

    const auto corners = arm.ScreenCorners(); // bottom-left, top-left, top-right, bottom-right
    // The length of 100 is doubled and runs up the screen, from y 300 to 100. The height of 50 now
    // points left, from x 300 to 250.
    const Vector2 expected[] = {{300, 300}, {250, 300}, {250, 100}, {300, 100}};
    for (int i = 0; i < 4; ++i) {
        ExpectNear(corners[i], expected[i], "arm corner " + std::to_string(i));
    }
    ExpectNear(tip.ScreenPosition(), {250, 100}, "tip pivot");
    // Stretched twice along the arm's x axis, which runs up the screen.
    ExpectNear(tip.ScreenRect(), {245, 90, 10, 20}, "tip bounds");
    EXPECT_EQ(tip.WorldScale(), (engine::Vector3{2, 1, 1}));
    EXPECT_FLOAT_EQ(tip.WorldRotationZ(), 90);
    // The inverse gives the arm's unscaled size, as local coordinates are taken before its own
    // scale and turn.
    ExpectNear(arm.ScreenToLocal({250, 100}), {100, 50}, "screen to local");
}

TEST_F(RectTransformTest, ScreenAndLocalRoundTripThroughATurnedScaledChain) {
    RectTransform& outer = Child("Outer");
    outer.localRotationZ = 33;
    // Uneven scale on two levels with turns between them skews the shape, so an inverse that
    // merely undid a total angle and a total scale would not come back to the start.
    outer.localScale = {1.5f, 0.75f, 1};
    RectTransform& inner = outer.GetGameObject().CreateChild("Inner").AddComponent<RectTransform>();
    inner.anchorMin = {0.2f, 0.1f};
    inner.pivot = {0.3f, 0.8f};
    inner.anchoredPosition = {12, -7};
    inner.localRotationZ = -71;
    inner.localScale = {0.5f, 2, 1};

    for (const Vector2 point :
         {Vector2{0, 0}, Vector2{250, 100}, Vector2{1000, 1900}, Vector2{37.5f, -12}}) {
        // Single-precision maths over a few thousand units.
        ExpectNear(inner.LocalToScreen(inner.ScreenToLocal(point)), point, "round trip", 1e-2f);
        // Both directions are tried; the points need not lie inside either rect.
        ExpectNear(inner.ScreenToLocal(inner.LocalToScreen(point)), point, "back again", 1e-2f);
    }
    // Has to go back through the turned and scaled parent to find the anchored position that puts
    // the pivot here.
    inner.SetScreenPosition({640, 480});
    ExpectNear(inner.ScreenPosition(), {640, 480}, "SetScreenPosition");
    ExpectNear(inner.ScreenToLocal({640, 480}), {0, 0}, "the pivot is the local origin");
}

TEST_F(RectTransformTest, RotateAroundTurnsAboutTheScreenPoint) {
    RectTransform& rect = Child();
    rect.sizeDelta = {20, 20};
    const Vector2 start = rect.ScreenPosition(); // (300, 300)
    // The point turned about is (400, 300), so the pivot goes from (300, 300) to (400, 400). The
    // rect's own angle turns by the same 90.
    rect.RotateAround(start + Vector2{100, 0}, 90);
    // A quarter turn counter-clockwise as seen on screen: from the left of the centre to below it.
    ExpectNear(rect.ScreenPosition(), start + Vector2{100, 100}, "pivot");
    EXPECT_FLOAT_EQ(rect.localRotationZ, 90);
}

TEST_F(RectTransformTest, ReparentingKeepsEitherTheScreenPlacementOrTheLocalValues) {
    GameObject& rotor = Place(canvas, "Rotor", {600, 900, 200, 100}, false);
    auto& rotorRect = *rotor.GetComponent<RectTransform>();
    rotorRect.localRotationZ = 45;
    // The same scale on both axes lets the kept corners match. Uneven scale under the 45 degree
    // turn would skew the box, which a local scale and rotation cannot undo.
    rotorRect.localScale = {2, 2, 1};

    for (const bool keep : {true, false}) {
        RectTransform& mover = Child(keep ? "Kept" : "Moved");
        mover.anchorMin = {0, 0};
        mover.anchorMax = {1, 1};
        mover.sizeDelta = {-300, -150}; // 100×50 in the 400×200 panel
        mover.anchoredPosition = {10, 20};
        mover.localRotationZ = 30;
        const auto before = mover.ScreenCorners();
        const Vector2 oldPosition = mover.anchoredPosition, oldSizeDelta = mover.sizeDelta;

        // The second argument chooses what is kept: the place on screen, or the local values.
        // Index 0 puts the mover first among the rotor's children, so in the second round it goes
        // ahead of the one moved earlier.
        mover.SetParent(&rotor, keep, 0);
        ASSERT_EQ(mover.GetGameObject().Parent(), &rotor);
        EXPECT_EQ(rotor.Child(0).Name(), mover.GetGameObject().Name());
        const auto after = mover.ScreenCorners();
        if (keep) {
            for (int i = 0; i < 4; ++i) {
                ExpectNear(after[i], before[i], "kept corner " + std::to_string(i));
            }
            // The local values take up the difference from the new parent: scale 1 / 2 = 0.5 and
            // angle 30 - 45 = -15.
            EXPECT_NEAR(mover.localScale.x, 0.5f, Tolerance);
            EXPECT_NEAR(mover.localRotationZ, -15, Tolerance);
        } else {
            EXPECT_EQ(mover.anchoredPosition, oldPosition);
            EXPECT_EQ(mover.sizeDelta, oldSizeDelta);
            EXPECT_FLOAT_EQ(mover.localRotationZ, 30);
            // With unchanged local values under a different parent, the corner must land somewhere
            // else on screen.
            EXPECT_GT(Vector2::Distance(after[0], before[0]), 1);
        }
    }
}

TEST_F(RectTransformTest, ReparentingUnderItsOwnChildIsRefused) {
    RectTransform& parent = Child("Parent");
    GameObject& child = parent.GetGameObject().CreateChild("Below");
    const Rect before = parent.ScreenRect();
    // Accepting this would make the two objects each other's parent and cut them off from the
    // panel. The call leaves both the parent and the placement as they were.
    parent.SetParent(&child, true);
    EXPECT_EQ(parent.GetGameObject().Parent(), &panel);
    ExpectNear(parent.ScreenRect(), before, "unchanged");
}

} // namespace
