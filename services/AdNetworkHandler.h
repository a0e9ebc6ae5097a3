#pragma once

#include "engine/core/Event.h"
#include "engine/platform/LocalAdNetwork.h"
#include "services/AdState.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace Larkspur {

// One ad network behind the mobile ads manager (the local network), and where each kind of ad
// stands with it. Loads each selected kind once started and again after every use; a failed load
// waits (AdState::Wait) until the network tries again. A show first reports Showing and reaches
// the screen on the next frame (Shown), so callers can cover the game in between.
class AdNetworkHandler {
public:
    struct Settings {
        // The application key of the build; a setting, never logged.
        std::string appKey;
        bool interstitials = true;
        bool rewards = true;
        bool banners = true;
        engine::LocalAdSettings network;
    };

    AdNetworkHandler(engine::GameObject& host, Settings settings);

    AdNetwork Network() const { return AdNetwork::Local; }
    void Initialize(ConsentType consent);
    bool IsInitialized() const { return initialized; }
    void SetConsentStatus(ConsentType consent);

    bool InterstitialsSelected() const { return settings.interstitials; }
    bool RewardsSelected() const { return settings.rewards; }
    bool BannersSelected() const { return settings.banners; }
    AdState InterstitialState() const { return interstitialState; }
    AdState RewardState() const { return rewardState; }
    AdState BannerState() const { return bannerState; }

    void LoadInterstitial();
    void LoadReward();
    // Call only when the state is Loaded.
    void ShowInterstitial();
    void ShowReward();
    void ShowBanner();
    void HideBanner();

    void Update(float seconds);

    engine::LocalAdNetwork& Layer() { return network; }

    engine::Event<> onBannerLoading, onBannerLoaded, onBannerFailedToLoad, onBannerShown,
        onBannerHidden;
    engine::Event<> onInterstitialLoading, onInterstitialLoaded, onInterstitialFailedToLoad,
        onInterstitialShowing, onInterstitialShown, onInterstitialClosed;
    engine::Event<> onRewardLoading, onRewardLoaded, onRewardFailedToLoad, onRewardShowing,
        onRewardShown, onRewardClosed;
    engine::Event<const std::string&, double> onRewardGranted; // (reward id, amount)

private:
    void Loading(AdState& state, engine::Event<>& event);
    int SelectedFormats() const;

    Settings settings;
    engine::LocalAdNetwork network;
    bool initialized = false;
    AdState interstitialState = AdState::None;
    AdState rewardState = AdState::None;
    AdState bannerState = AdState::None;
    bool interstitialDue = false; // shown on the next Update
    bool rewardDue = false;
};

} // namespace Larkspur
