/*
 * Follows the coin counter while coins fly to it, by ticking very short frames and recording each
 * text the label shows. The builder wires the manager to a label, a target marker and a layer that
 * holds the flying coins, and each coin is worth 2. Tests set the wallet's count first and then
 * call AnimateCoins, because the counter climbs coin by coin but takes its final value from the
 * wallet.
 */
#include "app/CoinAnimationManager.h"

#include "app/CoinsManager.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Larkspur::UiFactory;
using Larkspur::Tilestack::CoinAnimationManager;

namespace {

// A counter with a marker in the top-right corner and a flight layer over the screen; frames
// are short so no two coins land in the same one.
class CoinFlightTest : public ::testing::Test {
protected:
    static constexpr float Frame = 0.002f;

    CoinFlightTest() {
        harness.builder = [this](engine::Scene& scene) {
            engine::GameObject& canvas = UiFactory::RootCanvas(scene, "Canvas");
            engine::GameObject& marker = canvas.CreateChild("Marker");
            UiFactory::Place(marker, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {80, 80});
            engine::Text& text = UiFactory::Label(canvas, "CoinsText", "", 44, UiFactory::Ink);
            engine::GameObject& layer = UiFactory::Node(canvas, "CoinFlights");
            manager = &canvas.AddComponentWith<CoinAnimationManager>([&](CoinAnimationManager& m) {
                m.coinsText = &text;
                m.animateToMarker = marker.GetComponent<engine::RectTransform>();
                m.animationContainer = layer.GetComponent<engine::RectTransform>();
                m.amountPerCoin = 2;
            });
            flights = &layer;
        };
        harness.LoadScene(0);
    }

    std::string Shown() const { return manager->coinsText->GetText(); }
    // Landed coins stay in the layer as inactive children for reuse, so counting children alone
    // would give too many.
    int CoinsInFlight() const {
        int active = 0;
        for (std::size_t i = 0; i < flights->ChildCount(); ++i) {
            active += flights->Child(i).ActiveSelf() ? 1 : 0;
        }
        return active;
    }

    // Runs frames for `seconds`, recording each new text, with `midway` called once at `at`.
    std::vector<std::string> Run(float seconds, float at = -1,
                                 const std::function<void()>& midway = {}) {
        // The list opens with the text shown before the first frame, so a test ticks once after
        // SetCoinsText to have its start value in place.
        std::vector<std::string> seen{Shown()};
        for (float t = 0; t < seconds; t += Frame) {
            if (midway && t >= at) {
                midway();
                // Moves the trigger past the end of the run, so midway is called once.
                at = seconds + 1;
            }
            harness.Tick(1, Frame);
            if (Shown() != seen.back()) {
                seen.push_back(Shown());
            }
        }
        return seen;
    }

    testing_support::EngineHarness harness;
    CoinAnimationManager* manager = nullptr;
    engine::GameObject* flights = nullptr;
};

TEST_F(CoinFlightTest, TheTextChangesAtTheEndOfTheFrame) {
    manager->SetCoinsText(42);
    EXPECT_EQ(Shown(), "");
    harness.Tick();
    EXPECT_EQ(Shown(), "42");
}

TEST_F(CoinFlightTest, EachLandingCoinAddsItsShareAndTheLastShowsTheWallet) {
    manager->SetCoinsText(95);
    harness.Tick();
    // The count is shared state outside the scene and carries over between tests, so each test
    // that depends on it sets it.
    CoinsManager::NumCoins = 100;
    // Five coins at 2 each need three flights. The first two show 97 and 99; the last shows the
    // wallet's 100 rather than 99 + 2 = 101.
    manager->AnimateCoins(95, 100, {300, 900, 100, 100}, 50, 0.1f);
    EXPECT_EQ(manager->numCoinsAnimating, 3);

    bool sawCoinsFlying = false;
    const auto seen = Run(1.5f, 0.5f, [&] { sawCoinsFlying = CoinsInFlight() == 3; });
    EXPECT_EQ(seen, (std::vector<std::string>{"95", "97", "99", "100"}));
    EXPECT_TRUE(sawCoinsFlying);
    EXPECT_EQ(CoinsInFlight(), 0); // all back in the pool
    EXPECT_EQ(manager->numCoinsAnimating, 0);
}

TEST_F(CoinFlightTest, AnOverlappingFlightKeepsClimbingToTheWalletsCount) {
    manager->SetCoinsText(95);
    harness.Tick();
    CoinsManager::NumCoins = 104;
    manager->AnimateCoins(95, 100, {300, 900, 100, 100}, 50, 0);
    // The second flight starts while the first is still in the air. The first flight's third coin
    // therefore shows 101 instead of stopping at 100, and the two new coins bring 103 and then
    // 104, the wallet's count, not 105.
    const auto seen = Run(2.0f, 0.2f, [&] {
        manager->AnimateCoins(100, 104, {500, 1200, 100, 100}, 0, 0);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"95", "97", "99", "101", "103", "104"}));
}

TEST_F(CoinFlightTest, TheCounterNeverShowsMoreThanTheWalletHolds) {
    manager->SetCoinsText(10);
    harness.Tick();
    CoinsManager::NumCoins = 12; // the caller animated more than was paid in
    // Asks for 10 more, or five coins, though the wallet holds just 2 more than is shown. The
    // first landing reaches 12 and the other four must leave it there.
    manager->AnimateCoins(10, 20, {300, 900, 100, 100}, 0, 0);
    const auto seen = Run(1.5f);
    for (const std::string& shown : seen) {
        EXPECT_LE(std::stoi(shown), 12);
    }
    EXPECT_EQ(seen.back(), "12");
}

TEST_F(CoinFlightTest, NoCoinsFlyForALoss) {
    manager->AnimateCoins(100, 90, {300, 900, 100, 100}, 0, 0);
    EXPECT_EQ(manager->numCoinsAnimating, 0);
    // Ticks a few frames so that a coin launched late would be noticed as well.
    harness.Tick(5);
    EXPECT_EQ(CoinsInFlight(), 0);
}

} // namespace
