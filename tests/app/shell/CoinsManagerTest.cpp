/*
 * Tests the coin wallet: its start value, saving and loading, the limits on each way of changing
 * it, and texts that adjust or set it remotely. The count is a static number shared by all wallet
 * objects, so the fixture resets it and the tests write to it directly to choose a starting point.
 * Each scene gets a save store, a counter text and one or more wallets; the tests change the
 * count, tick, then compare both the number and the text shown. Restarting the harness takes the
 * quit path, which writes the file the next load reads.
 */
#include "app/CoinsManager.h"

#include "app/CoinAnimationManager.h"
#include "app/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/json/Base64.h"
#include "engine/json/JSONNode.h"
#include "engine/ui/Text.h"
#include "support/EngineHarness.h"

#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using Larkspur::Tilestack::CoinAnimationManager;
using testing_support::EngineHarness;

namespace {

// A scene with the save store, a coin counter and `wallets` wallet objects, in the order the
// shell's scenes use.
class WalletTest : public ::testing::Test {
protected:
    WalletTest() {
        CoinsManager::NumCoins = -1; // whatever an earlier test left must not count
        harness.builder = [this](engine::Scene& scene) {
            scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>();
            engine::GameObject& counter = scene.CreateObject("CoinCounter");
            engine::Text& text = counter.CreateChild("CoinsText").AddComponent<engine::Text>();
            // A placeholder no count can produce, so a correct text proves that the wallet wrote
            // to the counter.
            text.SetText("-");
            counter.AddComponentWith<CoinAnimationManager>(
                [&](CoinAnimationManager& manager) { manager.coinsText = &text; });
            // Read when a scene is built, so a test changes the number of wallets by setting it
            // before the load.
            for (int i = 0; i < wallets; ++i) {
                scene.CreateObject("CoinsManager").AddComponent<CoinsManager>();
            }
        };
    }

    std::string Shown() {
        auto* counter = CoinAnimationManager::Instance();
        return counter->coinsText->GetText();
    }

    // Undoes the storage format in two steps, Base64 and then JSON. Text that fails at either step
    // gives an empty result, which the caller must check.
    std::optional<engine::JSONNode> SavedFile() {
        std::stringstream text;
        text << std::ifstream(harness.DataDir() / "coins_manager.json").rdbuf();
        const auto plain = engine::Base64Decode(text.str());
        return plain ? engine::JSONNode::Parse(*plain) : std::nullopt;
    }

    int wallets = 1;
    EngineHarness harness;
};

TEST_F(WalletTest, FirstStartHas200OnTheCounterAndInTheSavedFile) {
    harness.LoadScene(0);
    EXPECT_EQ(CoinsManager::NumCoins, 200);
    EXPECT_EQ(Shown(), "200");

    harness.Restart(); // the quit path saves
    const auto file = SavedFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, *engine::JSONNode::Parse(R"({"coins_manager":{"num_coins":200}})"));
}

TEST_F(WalletTest, ARelaunchLoadsTheSavedCountNotTheStartCount) {
    harness.LoadScene(0);
    CoinsManager::IncreaceNumCoins(577);
    harness.Restart();
    // Wipes the static count left in memory, so the 777 below (200 at the start plus 577) can come
    // only from the file.
    CoinsManager::NumCoins = 0;
    harness.LoadScene(0);
    EXPECT_EQ(CoinsManager::NumCoins, 777);
    EXPECT_EQ(Shown(), "777");
}

TEST_F(WalletTest, IncreasesClampAndOnlyTheAnimatedFormRefreshesTheCounter) {
    harness.LoadScene(0);
    struct Case {
        int start, num;
        bool animated;
        int expected;
    };
    // Results are held between 0 and 9999: 9990 + 20 = 10010 becomes 9999 and 5 - 10 = -5 becomes
    // 0. INT_MAX + 1 must reach the upper limit too, although the plain int sum would overflow.
    const Case cases[] = {
        {9990, 20, true, 9999},   {5, -10, true, 0},   {100, 50, true, 150},
        {9990, 20, false, 9999},  {5, -10, false, 0},  {0, 0, true, 0},
        {INT_MAX, 1, true, 9999}, {-40, 10, false, 0}, // unclamped values from a remote set
    };
    for (const Case& c : cases) {
        CoinsManager::NumCoins = c.start;
        // Puts -1 on the counter as a marker. If it is still there after the change, the counter
        // was not refreshed.
        CoinAnimationManager::Instance()->SetCoinsText(-1);
        harness.Tick();
        if (c.animated) {
            CoinsManager::IncreaceNumCoins(c.num);
        } else {
            CoinsManager::IncreaceNumCoinsWithoutAnimation(c.num);
        }
        harness.Tick();
        EXPECT_EQ(CoinsManager::NumCoins, c.expected) << c.start << " + " << c.num;
        EXPECT_EQ(Shown(), c.animated ? std::to_string(c.expected) : "-1")
            << c.start << " + " << c.num;
    }
}

TEST_F(WalletTest, AfterAdsClampsOnlyFromAbove) {
    harness.LoadScene(0);
    auto* wallet = CoinsManager::Instance();
    // 9990 + 20 is cut to 9999 as elsewhere, but 5 - 10 stays at -5, and the counter shows the
    // negative number.
    const int cases[][3] = {{9990, 20, 9999}, {5, -10, -5}, {100, 25, 125}};
    for (const auto& c : cases) {
        CoinsManager::NumCoins = c[0];
        wallet->IncreaceNumCoinsAfterAds(c[1]);
        harness.Tick();
        EXPECT_EQ(CoinsManager::NumCoins, c[2]);
        EXPECT_EQ(Shown(), std::to_string(c[2]));
    }
}

TEST_F(WalletTest, RemoteTextsAdjustOrSet) {
    harness.LoadScene(0);
    struct Case {
        int start;
        const char* text;
        int expected;
    };
    // A leading sign means adjust, within 0 to 9999; anything else sets the count as given, so
    // "12000" passes the limit. Unreadable text counts as 0: "abc" sets 0, while "+abc" adds
    // nothing and leaves 100. A number too big for an int also sets 0, and "+5+5" adds 55, giving
    // 155.
    const Case cases[] = {
        {9990, "+25", 9999},   {100, "-30", 70},  {10, "-50", 0},          {100, "500", 500},
        {100, "12000", 12000}, {100, "", 100},    {100, "abc", 0},         {100, "+abc", 100},
        {100, "--5", 100},     {100, " 42 ", 42}, {100, "99999999999", 0}, {100, "+5+5", 155},
    };
    for (const Case& c : cases) {
        CoinsManager::NumCoins = c.start;
        CoinAnimationManager::Instance()->SetCoinsText(-1);
        harness.Tick();
        CoinsManager::OnRemoteCoinsParsed().Invoke(c.text);
        harness.Tick();
        EXPECT_EQ(CoinsManager::NumCoins, c.expected) << '"' << c.text << '"';
        // An empty text is no change at all, so the counter is left alone too.
        EXPECT_EQ(Shown(), *c.text == '\0' ? "-1" : std::to_string(c.expected))
            << '"' << c.text << '"';
    }
}

TEST_F(WalletTest, ARemoteAdjustmentCountsOnceWhateverNumberOfWalletsIsAlive) {
    wallets = 2;
    harness.LoadScene(0);
    CoinsManager::NumCoins = 100;
    // Both wallets are alive to hear this, yet the shared count must go from 100 to 110, not 120.
    CoinsManager::OnRemoteCoinsParsed().Invoke("+10");
    EXPECT_EQ(CoinsManager::NumCoins, 110);

    // A wallet of a scene that was left no longer answers.
    wallets = 1;
    harness.LoadScene(1);
    CoinsManager::OnRemoteCoinsParsed().Invoke("+10");
    EXPECT_EQ(CoinsManager::NumCoins, 120);
}

} // namespace
