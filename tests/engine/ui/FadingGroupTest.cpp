/*
 * Checks how alpha, interactability and raycast blocking combine along a chain of nested groups.
 * The fixture builds canvas, Outer, Middle and Leaf, with a group on Outer and one on Middle; the
 * tests set fields on those groups and read the combined result at a node through the static
 * Effective functions. The image on Leaf ties the combined alpha to visibility and to the draw
 * list.
 */
#include "engine/ui/FadingGroup.h"

#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using engine::FadingGroup;
using engine::GameObject;

namespace {

class FadingGroupTest : public ::testing::Test, public ui_test::UiScene {
protected:
    // Members initialise in declaration order and each object is built under the one above it, so
    // reordering these lines would use a parent before it exists.
    GameObject& canvas = MakeCanvas();
    GameObject& outer = Fill(canvas, "Outer", false);
    GameObject& middle = Fill(outer, "Middle", false);
    GameObject& leaf = Fill(middle, "Leaf");
    FadingGroup& outerGroup = outer.AddComponent<FadingGroup>();
    FadingGroup& middleGroup = middle.AddComponent<FadingGroup>();
};

TEST_F(FadingGroupTest, AlphasMultiplyDownTheTreeAndDisabledGroupsPassThrough) {
    outerGroup.alpha = 0.5f;
    middleGroup.alpha = 0.5f;
    // A second group on the same object. Were it counted despite being disabled, its alpha of 0
    // would bring the leaf to 0 instead of 0.5 × 0.5 = 0.25.
    auto& switchedOff = middle.AddComponent<FadingGroup>();
    switchedOff.alpha = 0;
    switchedOff.SetEnabled(false);
    auto& image = *leaf.GetComponent<engine::Image>();
    image.color.a = 0.8f;

    EXPECT_FLOAT_EQ(FadingGroup::EffectiveAlpha(outer), 0.5f);
    EXPECT_FLOAT_EQ(FadingGroup::EffectiveAlpha(leaf), 0.25f);
    // The image's own alpha joins the product: 0.8 × 0.25 = 0.2.
    EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.2f);
    EXPECT_TRUE(image.IsVisible());

    outerGroup.SetAlpha(0);
    EXPECT_FALSE(image.IsVisible());
    EXPECT_TRUE(engine::UISystem::CollectDrawList(engine).empty());
    outerGroup.SetAlpha(7);
    EXPECT_FLOAT_EQ(outerGroup.alpha, 1); // clamped
}

TEST_F(FadingGroupTest, InteractableAndBlockingHoldOnlyWhenEveryGroupAgrees) {
    for (const bool outerOn : {true, false}) {
        for (const bool middleOn : {true, false}) {
            outerGroup.interactable = outerOn;
            middleGroup.interactable = middleOn;
            outerGroup.blocksRaycasts = middleOn; // crossed, so the two flags are independent
            middleGroup.blocksRaycasts = outerOn;
            const bool both = outerOn && middleOn;
            EXPECT_EQ(FadingGroup::EffectiveInteractable(leaf), both) << outerOn << middleOn;
            EXPECT_EQ(FadingGroup::EffectiveBlocksRaycasts(leaf), both) << outerOn << middleOn;
            EXPECT_EQ(FadingGroup::EffectiveInteractable(outer), outerOn);
        }
    }
    middleGroup.interactable = false;
    middleGroup.SetEnabled(false);
    outerGroup.interactable = true;
    // Middle still says false but is disabled, so Outer's true decides alone.
    EXPECT_TRUE(FadingGroup::EffectiveInteractable(leaf));
}

} // namespace
