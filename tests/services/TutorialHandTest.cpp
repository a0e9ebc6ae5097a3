/*
 * Drives the tutorial hand over a small board in a test engine and checks its fade, press, path
 * and removal at chosen moments. The fixture builds canvas, board, tiles and hand when scene 0
 * loads, and the tests then step time in hundredths of a second. Positions are compared on screen,
 * so the hand and the tiles may sit under different parents.
 */
#include "services/TutorialHand.h"

#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/JSONNode.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/TutorialData.h"
#include "support/EngineHarness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Larkspur::UiFactory;

// A board of three tiles on a canvas, and the tutorial's hand over it.
class TutorialHandTest : public ::testing::Test {
protected:
    // The builder has to be set before LoadScene, which runs it to fill tiles, data and hand.
    TutorialHandTest() {
        harness.builder = [this](engine::Scene& scene) {
            engine::GameObject& canvas = UiFactory::RootCanvas(scene, "Game");
            engine::GameObject& board = UiFactory::Node(canvas, "Board");
            UiFactory::Place(board, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, -100},
                             {600, 600});
            const engine::Vector2 spots[3] = {{-200, 200}, {0, 0}, {200, -120}};
            for (const engine::Vector2 spot : spots) {
                engine::GameObject& tile = board.CreateChild("Tile");
                tiles.push_back(&UiFactory::Place(tile, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                  spot, {120, 120}));
            }
            data = TutorialData::FromJson(*engine::JSONNode::Parse(
                R"({"tutorialDelay":2.5,"tutorialHand":{"size":[160,160],"offset":[10,-20]}})"));
            hand = &data.MakeHand(canvas).GetComponent<engine::RectTransform>()->GetGameObject();
        };
        harness.LoadScene(0);
    }

    TutorialHand& Hand() { return *hand->GetComponent<TutorialHand>(); }
    // The fingertip's distance from where the hand should be over a tile (offset included).
    float MissFrom(int tile) {
        const engine::Vector2 at = hand->GetComponent<engine::RectTransform>()->ScreenPosition();
        // The asset's offset is (10, -20), but its x counts with the sign reversed: the hand
        // belongs 10 to the left of the tile and 20 below it.
        const engine::Vector2 want =
            tiles[static_cast<std::size_t>(tile)]->ScreenPosition() + engine::Vector2{-10, -20};
        return std::hypot(at.x - want.x, at.y - want.y);
    }
    float Alpha() { return hand->GetComponent<engine::FadingGroup>()->alpha; }
    bool Pressing() { return hand->FindChild("FingerDown")->ActiveSelf(); }
    // Runs until `time` seconds after the start (frames of 1/100 s).
    void RunTo(float time) {
        // The half frame of slack keeps float rounding from adding a frame: from zero, RunTo(0.2)
        // runs 20 frames and stops at about 0.20. Time is counted from the start, so a later
        // RunTo(0.85) adds only 65 more.
        while (elapsed + 0.005f < time) {
            harness.Tick(1, 0.01f);
            elapsed += 0.01f;
        }
    }

    testing_support::EngineHarness harness;
    std::vector<engine::RectTransform*> tiles;
    TutorialData data;
    // Owned by the scene. Once the hand has removed itself this pointer must not be used, nor the
    // helpers that go through it.
    engine::GameObject* hand = nullptr;
    float elapsed = 0;
};

TEST_F(TutorialHandTest, TheAssetGivesTheDelayAndTheHand) {
    EXPECT_FLOAT_EQ(data.tutorialDelay, 2.5f);
    EXPECT_EQ(data.tutorialHand.size, (engine::Vector2{160, 160}));
    // The JSON above names no sprite, so this is the default that is kept when the key is absent.
    EXPECT_EQ(data.tutorialHand.fingerUp, "hand");
    EXPECT_EQ(hand->FindChild("FingerUp")->GetComponent<engine::Image>()->sprite, "hand");
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(TutorialHandTest, TheHandFadesInPressesGlidesOverEachTargetLiftsAndRemovesItself) {
    int completed = 0;
    Hand().StartAnimation(tiles, [&] { ++completed; });
    // The clip: keys at 1, 1.8 and 2.6 s, ending at 3.4 s.
    RunTo(0.2f);
    // Halfway through the fade in; the fade out mirrors it, at half again 0.2 s before the end.
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    EXPECT_FALSE(Pressing());
    RunTo(0.85f);
    EXPECT_NEAR(Alpha(), 1, 1e-4);
    EXPECT_TRUE(Pressing());
    // Already on the first tile before the key at 1 s, so the press does not land on the way
    // there.
    EXPECT_LT(MissFrom(0), 0.5f);
    RunTo(1.8f);
    EXPECT_LT(MissFrom(1), 0.5f);
    // The lift falls at 3.4 - 1 = 2.4 s, before the last key at 2.6 s, so the finger is up when
    // the hand reaches the third tile.
    RunTo(2.45f);
    EXPECT_FALSE(Pressing()); // lifted a second before the end
    RunTo(2.6f);
    EXPECT_LT(MissFrom(2), 0.5f);
    RunTo(3.2f);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    EXPECT_EQ(completed, 0);
    // The handle turns false when the object is destroyed, which the raw pointer could not show.
    const engine::Handle<engine::GameObject> alive(hand);
    RunTo(3.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(alive);
}

} // namespace
