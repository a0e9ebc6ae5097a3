/*
 * Tests that a Slider turns pointer positions and set values into one value, and that its handle
 * and fill follow it. The fixture wires a fill and a handle to an 800 wide track, so a press at x
 * maps to (x - 100) / 800. Reports from onValueChanged gather in a list, which shows both what was
 * reported and what was not.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/FadingGroup.h"
#include "tests/engine/ui/UiTestScene.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::RectTransform;
using engine::Slider;
using engine::Vector2;

namespace {

// A slider whose track runs from x 100 to 900 on screen, at y 100..140.
class SliderTest : public ::testing::Test, public ui_test::UiScene {
protected:
    GameObject& canvas = MakeCanvas();
    GameObject& root = Place(canvas, "Slider", {100, 100, 800, 40});
    GameObject& fillArea = Fill(root, "FillArea", false);
    GameObject& fill = Fill(fillArea, "Fill");
    GameObject& handleArea = Fill(root, "HandleArea", false);
    GameObject& handle = Place(handleArea, "Handle", {0, 0, 40, 40});
    Slider& slider = root.AddComponent<Slider>();
    std::vector<float> changes;

    SliderTest() {
        auto& handleRect = *handle.GetComponent<RectTransform>();
        // With a centred pivot and no offset, the handle's centre lies on its anchor, which lets
        // HandleCentreX stand for the value. The anchors span the full height, so a sizeDelta.y of
        // 0 adds nothing to it.
        handleRect.pivot = {0.5f, 0.5f};
        handleRect.anchoredPosition = {0, 0};
        handleRect.anchorMin.y = 0;
        handleRect.anchorMax.y = 1;
        handleRect.sizeDelta = {40, 0};
        slider.fillRect = fill.GetComponent<RectTransform>();
        slider.handleRect = &handleRect;
        slider.onValueChanged.Add([this](float v) { changes.push_back(v); });
    }
    // The path must hold at least one point. A single point makes a tap, since the loop is skipped
    // and press and release share the position.
    void Pointer(const std::vector<Vector2>& path) {
        ui.Input().Press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            ui.Input().Move(path[i]);
        }
        ui.Input().Release(path.back());
        ui.DispatchInput();
    }
    float HandleCentreX() { return handle.GetComponent<RectTransform>()->ScreenRect().Center().x; }
};

TEST_F(SliderTest, TapsAndDragsSetTheValueAlongTheTrack) {
    struct Case {
        const char* name;
        float startValue;
        std::vector<Vector2> path;
        float expected;
    };
    // At 0.5 the 40 wide handle covers x 480..520, so a press at 510 grabs it 10 off centre.
    // Moving to 610 puts the centre at 600, and (600 - 100) / 800 = 0.625.
    const Case cases[] = {
        {"a tap sets the value where it lands", 0, {{300, 120}}, 0.25f},
        {"a drag follows the pointer", 0, {{300, 120}, {500, 125}, {700, 130}}, 0.75f},
        {"past the right end holds at the maximum", 0, {{300, 120}, {1500, 120}}, 1},
        {"past the left end holds at the minimum", 0.5f, {{700, 120}, {-200, 120}}, 0},
        {"grabbing the handle does not jump it", 0.5f, {{510, 120}}, 0.5f},
        {"a grabbed handle keeps its offset", 0.5f, {{510, 120}, {560, 120}, {610, 120}}, 0.625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider.SetValueWithoutNotify(c.startValue);
        Pointer(c.path);
        EXPECT_NEAR(slider.Value(), c.expected, 1e-4f);
        EXPECT_NEAR(HandleCentreX(), 100 + 800 * c.expected, 0.01f);
        EXPECT_NEAR(fill.GetComponent<RectTransform>()->ScreenRect().width, 800 * c.expected,
                    0.01f);
    }
}

TEST_F(SliderTest, ValuesAreClampedRoundedAndReportedOnChange) {
    slider.minValue = 10;
    slider.maxValue = 20;
    // The repeated 15 adds no report, 99 and -3 are clamped to 20 and 10, and NaN is ignored, so
    // the value stays 10.
    slider.SetValue(15);
    slider.SetValue(15);
    slider.SetValue(99);
    slider.SetValue(-3);
    slider.SetValue(std::nanf(""));
    EXPECT_EQ(changes, (std::vector<float>{15, 20, 10}));
    EXPECT_FLOAT_EQ(slider.Value(), 10);

    slider.wholeNumbers = true;
    // 10 + 10 × 0.26 = 12.6 rounds to 13, and the normalized value follows the rounded one: (13 -
    // 10) / 10 = 0.3.
    Pointer({{100 + 800 * 0.26f, 120}}); // 12.6
    EXPECT_FLOAT_EQ(slider.Value(), 13);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.3f);
    slider.SetValueWithoutNotify(17);
    EXPECT_EQ(changes.back(), 13); // no report
}

TEST_F(SliderTest, IgnoresPointersWhenNotInteractable) {
    slider.interactable = false;
    Pointer({{700, 120}});
    EXPECT_EQ(slider.Value(), 0);
    slider.interactable = true;
    // The slider's own flag is on again, so only the group can block this press, which would
    // otherwise set 0.75.
    root.AddComponent<engine::FadingGroup>().interactable = false;
    Pointer({{700, 120}});
    EXPECT_EQ(slider.Value(), 0);
    EXPECT_TRUE(changes.empty());
}

} // namespace
