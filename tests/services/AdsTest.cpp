#include "app/CoinsManager.h"
#include "app/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocalJsonDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AnalyticsManager.h"
#include "services/AppodealController.h"
#include "services/MobileAdsManager.h"
#include "services/ServerSettingsController.h"
#include "support/EngineHarness.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Larkspur::AdState;
using Larkspur::MobileAdsManager;

// A network that loads in a second, closes interstitials after two and runs rewarded videos for
// five, so minutes of play pass in a few thousand frames.
engine::LocalAdSettings Quick(engine::LocalAdSettings settings) {
    settings.loadSeconds = 1;
    settings.interstitialSeconds = 2;
    // The rewarded tests look after 4 seconds, expecting no payment, and after 6, expecting it.
    // The video's length, with the half second below, has to stay between those two.
    settings.rewardedSeconds = 5;
    settings.rewardedEndSeconds = 0.5f;
    settings.bannerRefreshSeconds = 30;
    return settings;
}

// One run of the ads with the save store, the wallet, the play-time counter and the remote
// settings over "remote.json" in the data folder.
class AdsRun {
public:
    // The remote file and the consent answer are written here, before Launch loads the scene, so
    // they are in place when the components start. The builder is just stored at this point.
    explicit AdsRun(const std::string& remote = "", bool consentAnswered = true) {
        CoinsManager::NumCoins = 0;
        device.uniqueIdentifier = "guid-ads";
        if (!remote.empty()) {
            std::ofstream(harness.DataDir() / "remote.json") << remote;
        }
        if (consentAnswered) {
            harness.Prefs().SetInt("result_gdpr", 1);
        }
        harness.builder = [this](engine::Scene& scene) {
            // The services go in before any component is added, so that a component can find them
            // from its first moment.
            Provide();
            scene.CreateObject("SaveManager").AddComponent<Larkspur::SaveManager>();
            scene.CreateObject("CoinsManager").AddComponent<CoinsManager>();
            AnalyticsManager::AddTo(scene);
            ServerSettingsController::AddTo(scene);
            // The two managers carry separate network settings, so both are shortened; leaving one
            // out would let its ads run at their normal length.
            scene.CreateObject("MobileAdsManager")
                .AddComponentWith<MobileAdsManager>([](MobileAdsManager& ads) {
                    ads.localNetwork.network = Quick(ads.localNetwork.network);
                });
            scene.CreateObject("AppodealController")
                .AddComponentWith<AppodealController>(
                    [](AppodealController& c) { c.network = Quick(c.network); });
        };
    }
    ~AdsRun() { CoinsManager::NumCoins = 0; }

    // On the engine of this launch (a restart makes a new one).
    void Provide() {
        // The database is tied to one engine's main thread, so each launch needs a new one. The
        // device and the keyboard do not depend on the engine and are provided again as they are.
        database = std::make_unique<engine::LocalJsonDatabase>(
            harness.Files(), harness.DataDir() / "remote.json", harness.Engine().MainThread());
        harness.Engine().Services().Provide<engine::RemoteDatabase>(database.get());
        harness.Engine().Services().Provide<engine::DeviceInfo>(&device);
        harness.Engine().Services().Provide<engine::Keyboard>(&keyboard);
    }
    void Launch() {
        // Three ticks let the components start, far less time than the one second a load takes, so
        // ads are still loading when Launch returns.
        harness.LoadScene(0);
        harness.Tick(3);
    }
    // Play goes on for that long, in quarter seconds.
    void Play(float seconds) { harness.Tick(static_cast<int>(std::lround(seconds * 4)), 0.25f); }
    AppodealController& Controller() { return *AppodealController::Instance(); }
    MobileAdsManager& Ads() { return *MobileAdsManager::Instance(); }
    engine::LocalAdNetwork& Sdk() { return *Controller().Network(); }
    int PlayTime() { return AnalyticsManager::Instance()->playerData.play_time; }

    // A back-key press as the host delivers it: applied at the start of the next frame. Whether
    // the app saw it go down in that frame.
    bool PressBack() {
        keyboard.QueuePress(engine::KeyCode::Escape);
        keyboard.BeginFrame();
        // Read before the tick, while the press is still new: this is what the app's own code
        // would see in that frame. With a full-screen ad up it is false.
        const bool seen = keyboard.GetKeyDown(engine::KeyCode::Escape);
        harness.Tick(1);
        keyboard.BeginFrame(); // the release
        return seen;
    }

    engine::DeviceInfo device;
    engine::Keyboard keyboard;
    std::unique_ptr<engine::LocalJsonDatabase> database;
    testing_support::EngineHarness harness; // after the services: its engine goes first
};

// Every log line written while it lives.
class LogLines {
public:
    LogLines() {
        // The sink holds a pointer to this object, so the destructor must remove it before the
        // lines are gone.
        engine::Log::SetSink([this](const engine::LogEntry& e) { lines.push_back(e.text); });
    }
    ~LogLines() { engine::Log::SetSink({}); }
    // Matches a whole line exactly, not a part of one.
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<std::string> lines;
};

TEST(AdsTest, InterstitialsWaitForFiveMinutesOfPlayAndThenComeFiveMinutesApart) {
    AdsRun run;
    run.Launch();
    std::vector<int> shownAt;
    run.Sdk().onInterstitialShown.Add([&] { shownAt.push_back(run.PlayTime()); });
    // Every level's end asks for one.
    for (int second = 0; second < 700; ++second) {
        AppodealController::ShowInterstitial();
        run.Play(1);
    }
    ASSERT_EQ(shownAt.size(), 2u);
    EXPECT_GE(shownAt[0], 300);
    // Requests come once a second, so an ad may appear up to a second after it becomes due.
    EXPECT_LE(shownAt[0], 301);
    EXPECT_GE(shownAt[1] - shownAt[0], 300);
    EXPECT_LE(shownAt[1] - shownAt[0], 301);
    EXPECT_EQ(run.Ads().NumberOfInterstitials(), 2);
    // Each one closed itself and its panel says what it is.
    EXPECT_FALSE(run.Sdk().IsShowing(engine::AdFormat::Interstitial));
    engine::GameObject* panel = run.Sdk().InterstitialPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(
        panel->FindChild("AdBadge")->FindChild("Label")->GetComponent<engine::Text>()->GetText(),
        "ADVERTISEMENT");
}

TEST(AdsTest, TheRemoteFrequencyReplacesTheSpacingUnlessItIsZero) {
    // A zero and a missing key both leave the built-in 300 seconds; a positive value replaces it.
    const struct {
        const char* remote;
        int expected;
    } cases[] = {
        {R"({"game_settings":{"InterstitialFrequency":0}})", 300},
        {R"({"game_settings":{"InterstitialFrequency":120}})", 120},
        {R"({"game_settings":{}})", 300},
    };
    for (const auto& c : cases) {
        AdsRun run(c.remote);
        run.Launch();
        // Gives the remote settings time to arrive. The frequency and the spacing in seconds are
        // both checked, as they are separate fields of different types.
        run.Play(1);
        EXPECT_EQ(run.Controller().InterstitialFrequency, c.expected) << c.remote;
        EXPECT_EQ(run.Controller().timeSecBetweenAds, static_cast<float>(c.expected)) << c.remote;
    }
}

TEST(AdsTest, ABannerShownTwiceFromOneLoadCountsOnceAndARefreshCountsAgain) {
    AdsRun run;
    run.Launch();
    ASSERT_TRUE(run.Ads().IsInitialize());
    AppodealController::ShowBanner(true);
    run.Play(2); // loads, then shows
    ASSERT_TRUE(run.Sdk().IsShowing(engine::AdFormat::Banner));
    EXPECT_EQ(run.Ads().NumberOfBanners(), 1);

    // Hiding does not use up the loaded banner. Showing it again brings back the same one, so the
    // count stays at 1.
    AppodealController::HideBanner();
    run.Play(2);
    AppodealController::ShowBanner(false);
    run.Play(1);
    ASSERT_TRUE(run.Sdk().IsShowing(engine::AdFormat::Banner));
    EXPECT_EQ(run.Ads().NumberOfBanners(), 1);

    // Thirty more seconds are enough to pass the 30-second refresh once, and a replaced banner is
    // a new one to count.
    run.Play(30); // the network puts a new banner in its place
    EXPECT_EQ(run.Ads().NumberOfBanners(), 2);
}

TEST(AdsTest, NoBannerBeforeTheConsentAnswerStartsTheAdsLayer) {
    // The consent popup's answer, or the consent page answered while the app runs.
    for (const bool popup : {true, false}) {
        // The false leaves the consent preference unset, so the ads layer must stay off after the
        // launch.
        AdsRun run("", false);
        run.Launch();
        EXPECT_FALSE(run.Ads().IsInitialize());
        AppodealController::ShowBanner(false);
        run.Play(3);
        EXPECT_FALSE(run.Sdk().IsShowing(engine::AdFormat::Banner));
        if (popup) {
            run.Ads().SetConsentStatus(Larkspur::ConsentType::NonPersonalized);
        } else {
            // Here only the preference changes and the manager is not called, so it has to notice
            // the answer by itself within the next two seconds.
            run.harness.Prefs().SetInt("result_gdpr", 1);
        }
        run.Play(2);
        EXPECT_TRUE(run.Ads().IsInitialize()) << popup;
        // The banner is asked for again, since the earlier request was made before the ads layer
        // had started.
        AppodealController::ShowBanner(false);
        run.Play(1);
        EXPECT_TRUE(run.Sdk().IsShowing(engine::AdFormat::Banner)) << popup;
    }
}

TEST(AdsTest, ARewardedVideoWithoutDelayPaysWhileInterstitialsAreHeldBack) {
    // The interstitial is held back for two different reasons, too little play time and ads
    // removed; the rewarded video must work under both.
    for (const bool adsRemoved : {false, true}) {
        AdsRun run;
        run.Launch();
        run.Ads().SetAdsRemoved(adsRemoved);
        run.Play(2);                            // loaded
        AppodealController::ShowInterstitial(); // too early, or ads removed
        run.Play(1);
        EXPECT_FALSE(run.Sdk().IsShowing(engine::AdFormat::Interstitial));
        EXPECT_TRUE(AppodealController::IsRewardedVideoAvailable());

        const int before = CoinsManager::NumCoins;
        int completed = 0;
        AppodealController::ShowRewardedWithoutDelay([&] { ++completed; });
        EXPECT_TRUE(run.Sdk().IsShowing(engine::AdFormat::RewardedVideo)) << adsRemoved;
        EXPECT_EQ(run.Ads().NumberOfRewardedVideos(), 1);
        // After 4 of the 5 seconds nothing is paid. Two more bring the total to 6, past the end,
        // and the ten coins and the callback must each come exactly once.
        run.Play(4);
        EXPECT_EQ(CoinsManager::NumCoins, before) << "paid before the end";
        run.Play(2);
        EXPECT_EQ(CoinsManager::NumCoins, before + 10) << adsRemoved;
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(run.Sdk().IsShowing(engine::AdFormat::RewardedVideo));
    }
}

TEST(AdsTest, ARewardedVideoClosedEarlyPaysNothing) {
    AdsRun run;
    run.Launch();
    run.Play(2);
    const int before = CoinsManager::NumCoins;
    int completed = 0;
    AppodealController::ShowRewardedWithoutDelay([&] { ++completed; });
    run.Play(3);
    engine::GameObject* close = run.Sdk().RewardedPanel()->FindChild("AdRewardedClose");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(run.Sdk().IsShowing(engine::AdFormat::RewardedVideo));
    // Three seconds were played before closing, so five more pass the moment the video would have
    // ended. A payment left waiting would show up here.
    run.Play(5);
    EXPECT_EQ(CoinsManager::NumCoins, before);
    EXPECT_EQ(completed, 0);
}

// A full-screen ad is drawn over the whole app, so the back key closes it (paying nothing for an
// unfinished video) and never reaches the screens behind it; with no ad up the app gets the key.
TEST(AdsTest, TheBackKeyClosesAFullScreenAdAndGoesNoFurther) {
    AdsRun run;
    run.Launch();
    run.Play(2);
    // Shows that a press does reach the app when no ad is up; without this the false result below
    // would prove nothing.
    EXPECT_TRUE(run.PressBack()) << "no ad is showing: the app's back key";

    const int before = CoinsManager::NumCoins;
    int completed = 0;
    AppodealController::ShowRewardedWithoutDelay([&] { ++completed; });
    ASSERT_TRUE(run.Sdk().IsShowing(engine::AdFormat::RewardedVideo));
    run.Play(1);
    EXPECT_FALSE(run.PressBack());
    EXPECT_FALSE(run.Sdk().IsShowing(engine::AdFormat::RewardedVideo));
    run.Play(6);
    EXPECT_EQ(CoinsManager::NumCoins, before);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(run.PressBack());
}

TEST(AdsTest, ThePerNetworkInterstitialFollowsItsStatesAndSaysWhyItWillNotShow) {
    AdsRun run;
    run.Launch();
    LogLines log;
    MobileAdsManager& ads = run.Ads();
    // The load takes a second and only three frames have passed, so the first request must be
    // refused, with the reason in the log.
    EXPECT_EQ(ads.Handler(Larkspur::AdNetwork::Local)->InterstitialState(), AdState::Loading);
    EXPECT_FALSE(ads.ShowInterstitialAd());
    EXPECT_TRUE(log.Has("[MobileAdsManager] Showing interstitial ad"));
    EXPECT_TRUE(log.Has("[MobileAdsManager] Interstitial ad will not show because there is no "
                        "loaded interstitial ad to show, the interstitial ad is currently being "
                        "loaded"));
    run.Play(2);

    int showing = 0, shown = 0, closed = 0, closedEvents = 0;
    ads.OnInterstitialAdShowing.Add([&] { ++showing; });
    ads.OnInterstitialAdShown.Add([&] { ++shown; });
    ads.OnInterstitialAdClosed.Add([&] { ++closedEvents; });
    const auto onClosed = [&] { ++closed; };
    // A true result means the request was accepted. The showing event fires within the call, the
    // shown event in the next frame, and in between a second request is refused with a different
    // message than once the ad is up.
    EXPECT_TRUE(ads.ShowInterstitialAd(onClosed));
    EXPECT_EQ(showing, 1);
    EXPECT_EQ(shown, 0); // on the screen from the next frame
    EXPECT_FALSE(ads.ShowInterstitialAd(onClosed));
    EXPECT_TRUE(log.Has("[MobileAdsManager] Interstitial ad is about to show"));
    run.harness.Tick();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(ads.ShowRewardAd());
    EXPECT_TRUE(log.Has(
        "[MobileAdsManager] Reward ad will not show because the interstitial ad is showing"));
    EXPECT_FALSE(ads.ShowInterstitialAd(onClosed));
    EXPECT_TRUE(log.Has("[MobileAdsManager] Interstitial ad is already showing"));
    // The ad closes after 2 seconds, and the remaining half second is too short for the next load,
    // so the state is Loading again. The callback was passed to three requests but ran once: the
    // two refused ones did not keep it.
    run.Play(2.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(closedEvents, 1);
    EXPECT_EQ(ads.Handler(Larkspur::AdNetwork::Local)->InterstitialState(), AdState::Loading);

    ads.SetAdsRemoved(true);
    log.lines.clear();
    EXPECT_FALSE(ads.ShowInterstitialAd());
    // With ads removed the request is turned down silently, unlike the refusals above, which each
    // log a reason.
    EXPECT_TRUE(log.lines.empty());
}

TEST(AdsTest, ThePerNetworkRewardGrantsOnlyAtTheEndAndTheCountersSurviveARestart) {
    AdsRun run;
    run.Launch();
    run.Play(2);
    MobileAdsManager& ads = run.Ads();
    EXPECT_EQ(ads.RewardAdState(), AdState::Loaded);
    std::string rewardId;
    double amount = 0;
    int closed = 0;
    // The first callback runs when the ad closes, the second when the reward is earned, with its
    // id and amount.
    ASSERT_TRUE(ads.ShowRewardAd([&] { ++closed; },
                                 [&](const std::string& id, double value) {
                                     rewardId = id;
                                     amount = value;
                                 }));
    run.Play(4);
    EXPECT_EQ(amount, 0);
    run.Play(2);
    EXPECT_EQ(rewardId, "coins");
    EXPECT_EQ(amount, 10);
    EXPECT_EQ(closed, 1);

    // The values differ from each other and from what this run has counted, so after the restart a
    // mixed-up or lost counter would show.
    ads.SetNumberOfBanners(3);
    ads.SetNumberOfInterstitials(4);
    ads.SetNumberOfRewardedVideos(5);
    ads.SetConsentStatus(2);
    run.harness.Restart();
    run.Launch();
    // Fetched afresh because the restart replaced the engine, and the earlier reference belonged
    // to the old one's scene. The consent set as the number 2 comes back as the named type.
    MobileAdsManager& again = run.Ads();
    EXPECT_EQ(again.NumberOfBanners(), 3);
    EXPECT_EQ(again.NumberOfInterstitials(), 4);
    EXPECT_EQ(again.NumberOfRewardedVideos(), 5);
    EXPECT_EQ(again.ConsentStatus(), Larkspur::ConsentType::NonPersonalized);
    // The analytics feed reports them.
    EXPECT_EQ(AnalyticsManager::Instance()->GetNumberOfInterstitials(), 4);
}

TEST(AdsTest, TheAdsTimerPreferenceIsDeletedAtQuit) {
    AdsRun run;
    run.Launch();
    run.harness.Prefs().SetInt("AdsTimer", 12);
    // Sends the quit notice while the harness is still alive, so the preferences can be read
    // afterwards.
    run.harness.Engine().SendQuit();
    EXPECT_FALSE(run.harness.Prefs().HasKey("AdsTimer"));
}

} // namespace
