#pragma once

#include "app/SingletonComponent.h"
#include "engine/core/Routine.h"
#include "engine/core/ScopedConnections.h"
#include "engine/platform/LocalAdNetwork.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

// The app's gate in front of the ad network: starts it, spaces interstitials in time (and behind
// enough total play), counts what was shown, shows and hides the bottom banner, and pays for a
// rewarded video watched to the end. Its operations are static and act on the one controller of
// the run (doing nothing without one). Survives scene loads; a later copy removes its object.
class AppodealController final : public Larkspur::SingletonComponent<AppodealController> {
public:
    static constexpr int AdTypesAtStart = 135; // interstitial, banner and rewarded video
    static constexpr std::string_view InterstitialPlacement = "interstitial";
    static constexpr std::string_view RewardedPlacement = "rewarded_video";

    // A root "AppodealController" in `scene`; every scene adds one.
    static void AddTo(engine::Scene& scene);

    // Settings.
    int revardedVideoCoins = 10;
    int InterstitialFrequency = 300;
    // The application key of the build (48 lowercase hex digits); never logged.
    std::string appKey = "9f2b7c4e1a6d3f8b0c5e2a7d4f1b8e3c6a9d0f5b2e7c4a1d";
    engine::LocalAdSettings network = DefaultNetwork();

    static engine::LocalAdSettings DefaultNetwork();

    // The run's spacing state (see CheckAdsTimer).
    float timeSecBetweenAds = 600;
    float lastTimer = 0;
    float levelCompleteFrequency = 60;
    engine::RoutineHandle levelCompleteRoutine;
    std::function<void()> rewardVideoCompleteAction;
    int lastBannerTimer = -1000;
    int timeBetweenBanners = 0;
    bool newBannerLoaded = true;

    // The player's ad-personalisation consent for the next start of the network.
    static inline bool isConsent = false;
    static void Initialize(bool consent) { isConsent = consent; }

    static void ShowInterstitial();
    static void ShowRewarded();
    static void ShowRewardedWithoutDelay(std::function<void()> completeAction);
    static bool IsRewardedVideoAvailable();
    // The argument does not change what it does.
    static void ShowBanner(bool levelCompleteScreen);
    static void HideBanner();
    static void ResetTimerForLevelComplete();
    // Starts the banner lock of the level-complete screen (LockBannerOnLevelCompleteScreen).
    static void StartLevelCompleteLock();

    // True (and the clock restarted) when an ad may be shown now.
    bool CheckAdsTimer();
    engine::Routine LockBannerOnLevelCompleteScreen();
    engine::Routine ForceBannerLoad();

    // The network's callbacks.
    void onRewardedVideoFinished(double amount, const std::string& name);
    void onBannerLoaded(bool precache);
    void onBannerShown();

    engine::LocalAdNetwork* Network() const { return sdk.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // The live controller, quietly (null when there is none).
    static AppodealController* Live();
    void CheckServerSettings();
    void SubscribeRemoteSettings();
    float UnscaledTime() const;

    std::unique_ptr<engine::LocalAdNetwork> sdk;
    bool remoteSubscribed = false;
    engine::ScopedConnections connections;
};
