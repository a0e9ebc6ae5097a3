/*
 * Plays coin awards on a small canvas and checks the count label, the flying coins and the
 * container. The fixture's builder fills the controller and the tiles during LoadScene, so the
 * tests can use both at once. A test calls AnimateCoins and then ticks the harness in short fixed
 * frames, as the coins move and the label climbs with engine time.
 */
#include "app/CoinController.h"

#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Larkspur::UiFactory;
using Rimlink::CoinController;

namespace {

class CoinControllerTest : public ::testing::Test {
protected:
    static constexpr float Frame = 0.005f;

    CoinControllerTest() {
        harness.builder = [this](engine::Scene& scene) {
            engine::GameObject& canvas = UiFactory::RootCanvas(scene, "Canvas");
            engine::GameObject& target = canvas.CreateChild("Target");
            UiFactory::Place(target, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {80, 80});
            for (int i = 0; i < 3; ++i) {
                engine::GameObject& tile = canvas.CreateChild("Tile" + std::to_string(i));
                // The centres lie 200 units apart: i = 0, 1, 2 gives x = -200, 0, 200.
                tiles.push_back(&UiFactory::Place(tile, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                  {-200.0f + 200.0f * static_cast<float>(i), 0},
                                                  {120, 120}));
            }
            engine::Text& text = UiFactory::Label(canvas, "CoinsText", "", 44, UiFactory::Ink);
            engine::GameObject& container = UiFactory::Node(canvas, "Flights");
            // It starts switched off, so a test can see AnimateCoins switch it on.
            container.SetActive(false);
            controller = &canvas.AddComponentWith<CoinController>([&](CoinController& c) {
                c.coinsText = &text;
                c.animateTo = target.GetComponent<engine::RectTransform>();
                c.animationContainer = container.GetComponent<engine::RectTransform>();
                // The times are short so that three staggered flights fit well inside the one
                // second that the tests run.
                c.animationDuration = 0.3f;
                c.delayBetweenCoins = 0.1f;
            });
        };
        harness.LoadScene(0);
    }

    // Keeps the text shown at the start and then each text that differs from the one before. Two
    // changes within one frame would show up as a single entry.
    std::vector<std::string> Run(float seconds) {
        std::vector<std::string> seen{controller->coinsText->GetText()};
        for (float t = 0; t < seconds; t += Frame) {
            harness.Tick(1, Frame);
            if (controller->coinsText->GetText() != seen.back()) {
                seen.push_back(controller->coinsText->GetText());
            }
        }
        return seen;
    }

    testing_support::EngineHarness harness;
    CoinController* controller = nullptr;
    std::vector<engine::RectTransform*> tiles;
};

TEST_F(CoinControllerTest, EachLandingCoinSetsItsShareOfTheAward) {
    controller->SetCoinsText(10);
    controller->AnimateCoins(10, 20, tiles);
    // Three tiles share an award of 10, so the label passes 13.33 and 16.67 and ends on 20. The
    // parts are cut off, not rounded: 13 and 16, where rounding would give 17.
    EXPECT_EQ(Run(1.0f), (std::vector<std::string>{"10", "13", "16", "20"}));
}

TEST_F(CoinControllerTest, WithoutStartRectanglesOneCoinPerCoinFliesFromTheContainer) {
    controller->SetCoinsText(5);
    controller->AnimateCoins(5, 8);
    EXPECT_TRUE(controller->animationContainer->GetGameObject().ActiveSelf());
    // With no rectangles the gain sets the number of coins: 8 - 5 = 3 coins, each worth 1.
    EXPECT_EQ(Run(1.0f), (std::vector<std::string>{"5", "6", "7", "8"}));
}

TEST_F(CoinControllerTest, CoinsLandOnTheTargetAndGoBackToThePool) {
    controller->animationContainer->GetGameObject().SetActive(true); // the overlay is up
    controller->AnimateCoins(0, 1, {tiles[0]});
    engine::GameObject& flights = controller->animationContainer->GetGameObject();
    ASSERT_GE(flights.ChildCount(), 1u);
    engine::GameObject* coin = nullptr;
    // The container may also hold inactive coins, so the one in flight is found by its active
    // flag.
    for (std::size_t i = 0; i < flights.ChildCount(); ++i) {
        if (flights.Child(i).ActiveSelf()) {
            coin = &flights.Child(i);
        }
    }
    ASSERT_NE(coin, nullptr);
    auto& rect = *coin->GetComponent<engine::RectTransform>();
    const engine::Rect start = rect.ScreenRect();
    EXPECT_NEAR(start.Center().x, tiles[0]->ScreenRect().Center().x, 0.5f);
    EXPECT_NEAR(start.width, 120, 0.5f);

    // About 58 frames of 0.005 s stop just short of the 0.3 s flight, when the coin has almost
    // shrunk from the tile's 120 to the target's 80.
    harness.Tick(static_cast<int>(0.29f / Frame), Frame);
    const engine::Rect near = rect.ScreenRect();
    const engine::Rect target = controller->animateTo->ScreenRect();
    EXPECT_NEAR(near.Center().x, target.Center().x, 2);
    EXPECT_NEAR(near.Center().y, target.Center().y, 2);
    EXPECT_NEAR(near.width, target.width, 2);
    harness.Tick(20, Frame);
    // Reads the coin after landing, so it relies on the coin being switched off and not destroyed.
    EXPECT_FALSE(coin->ActiveInHierarchy());
}

TEST_F(CoinControllerTest, NothingToFlyStillEndsOnTheNewCount) {
    controller->SetCoinsText(30);
    controller->AnimateCoins(30, 30);
    EXPECT_EQ(controller->coinsText->GetText(), "30");
    controller->AnimateCoins(30, 25);
    // A drop from 30 to 25 has no coin to launch, so the label must change inside the call, with
    // no tick.
    EXPECT_EQ(controller->coinsText->GetText(), "25");
}

} // namespace
