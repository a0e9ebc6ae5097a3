/*
 * Tracks the state of interstitial, rewarded and banner ads on top of a local ad network, and
 * passes the network's events on as its own. The constructor's subscriptions do most of the state
 * changes, while load and show calls set the states that come before the network answers. Showing
 * a full-screen ad takes two steps: the show call raises a due flag, and a later Update asks the
 * network. Update therefore has to run regularly, or a requested ad stays in Showing.
 */
#include "services/AdNetworkHandler.h"

#include "engine/core/Log.h"

namespace Larkspur {

namespace {
constexpr std::string_view Tag = "MobileAdsManager";
}

// The network is built from this->settings because the parameter has already been moved from;
// settings must stay declared before network for that to work. The handlers below capture this, so
// the object must keep its address.
AdNetworkHandler::AdNetworkHandler(engine::GameObject& host, Settings settings)
    : settings(std::move(settings)), network(host, this->settings.network) {
    // As in the handlers below, the state is set before the event goes out, so a listener that
    // asks for it sees the new value.
    network.onInterstitialLoaded.Add([this](bool) {
        interstitialState = AdState::Loaded;
        onInterstitialLoaded.Invoke();
    });
    network.onInterstitialFailedToLoad.Add([this] {
        interstitialState = AdState::Wait;
        onInterstitialFailedToLoad.Invoke();
    });
    network.onInterstitialShown.Add([this] {
        interstitialState = AdState::Shown;
        onInterstitialShown.Invoke();
    });
    network.onInterstitialClosed.Add([this] {
        interstitialState = AdState::None;
        onInterstitialClosed.Invoke();
        // The network has started on the next one.
        Loading(interstitialState, onInterstitialLoading);
    });

    network.onRewardedVideoLoaded.Add([this](bool) {
        rewardState = AdState::Loaded;
        onRewardLoaded.Invoke();
    });
    network.onRewardedVideoFailedToLoad.Add([this] {
        rewardState = AdState::Wait;
        onRewardFailedToLoad.Invoke();
    });
    network.onRewardedVideoShown.Add([this] {
        rewardState = AdState::Shown;
        onRewardShown.Invoke();
    });
    // A reward leaves the state alone, as the ad is still open until the closed event. The
    // arguments swap places: the network gives amount then name, listeners get name then amount.
    network.onRewardedVideoFinished.Add(
        [this](double amount, const std::string& name) { onRewardGranted.Invoke(name, amount); });
    network.onRewardedVideoClosed.Add([this](bool) {
        rewardState = AdState::None;
        onRewardClosed.Invoke();
        Loading(rewardState, onRewardLoading);
    });

    network.onBannerLoaded.Add([this](bool) {
        bannerState = AdState::Loaded;
        onBannerLoaded.Invoke();
    });
    network.onBannerFailedToLoad.Add([this] {
        bannerState = AdState::Wait;
        onBannerFailedToLoad.Invoke();
    });
    network.onBannerShown.Add([this] {
        bannerState = AdState::Shown;
        onBannerShown.Invoke();
    });
    network.onBannerHidden.Add([this] {
        // Back to Loaded rather than None: a hidden banner can be shown again without another
        // load.
        bannerState = AdState::Loaded;
        onBannerHidden.Invoke();
    });
}

// Combines the chosen kinds as bit flags; a kind switched off adds 0.
int AdNetworkHandler::SelectedFormats() const {
    return (settings.interstitials ? engine::AdFormat::Interstitial : 0) |
           (settings.rewards ? engine::AdFormat::RewardedVideo : 0) |
           (settings.banners ? engine::AdFormat::Banner : 0);
}

void AdNetworkHandler::Initialize(ConsentType consent) {
    if (initialized) {
        return;
    }
    // On failure initialized stays false, so a later call can try again, while after a success
    // further calls do nothing.
    if (!network.Initialize(settings.appKey, SelectedFormats(),
                            consent == ConsentType::Personalized)) {
        engine::Log::Error(Tag, "The ad network did not start.");
        return;
    }
    // Set before the loading events, whose listeners may already ask IsInitialized.
    initialized = true;
    if (settings.interstitials) {
        Loading(interstitialState, onInterstitialLoading);
    }
    if (settings.rewards) {
        Loading(rewardState, onRewardLoading);
    }
    if (settings.banners) {
        Loading(bannerState, onBannerLoading);
    }
}

// Unknown is passed on as false, just like NonPersonalized, so only an explicit yes allows
// personalised ads.
void AdNetworkHandler::SetConsentStatus(ConsentType consent) {
    network.SetConsent(consent == ConsentType::Personalized);
}

void AdNetworkHandler::Loading(AdState& state, engine::Event<>& event) {
    state = AdState::Loading;
    event.Invoke();
}

// Loading and Loaded turn the call away, so repeated calls do not start a second load; in Wait a
// caller may still ask without waiting for the network's own retry.
void AdNetworkHandler::LoadInterstitial() {
    if (!initialized || !settings.interstitials || interstitialState == AdState::Loading ||
        interstitialState == AdState::Loaded) {
        return;
    }
    network.Load(engine::AdFormat::Interstitial);
    Loading(interstitialState, onInterstitialLoading);
}

void AdNetworkHandler::LoadReward() {
    if (!initialized || !settings.rewards || rewardState == AdState::Loading ||
        rewardState == AdState::Loaded) {
        return;
    }
    network.Load(engine::AdFormat::RewardedVideo);
    Loading(rewardState, onRewardLoading);
}

void AdNetworkHandler::ShowInterstitial() {
    interstitialState = AdState::Showing;
    interstitialDue = true;
    onInterstitialShowing.Invoke();
}

void AdNetworkHandler::ShowReward() {
    rewardState = AdState::Showing;
    rewardDue = true;
    onRewardShowing.Invoke();
}

// Unlike the full-screen ads this goes to the network at once, and bannerState follows only when
// the network reports the banner shown.
void AdNetworkHandler::ShowBanner() {
    if (initialized && settings.banners) {
        network.Show(engine::AdFormat::BannerBottom, "default");
    }
}

void AdNetworkHandler::HideBanner() {
    network.Hide(engine::AdFormat::BannerBottom);
}

void AdNetworkHandler::Update(float seconds) {
    // Whoever waits for an ad that could not go up after all hears that it is over.
    if (interstitialDue) {
        // Cleared before the attempt, so one request leads to one try, and a listener of the
        // closed event can request another.
        interstitialDue = false;
        if (!network.Show(engine::AdFormat::Interstitial, "default")) {
            // The ad may still be there after a refused show: then the state returns to Loaded and
            // it can be tried again, otherwise None lets LoadInterstitial fetch a new one.
            interstitialState =
                network.IsLoaded(engine::AdFormat::Interstitial) ? AdState::Loaded : AdState::None;
            onInterstitialClosed.Invoke();
        }
    }
    if (rewardDue) {
        rewardDue = false;
        if (!network.Show(engine::AdFormat::RewardedVideo, "default")) {
            rewardState =
                network.IsLoaded(engine::AdFormat::RewardedVideo) ? AdState::Loaded : AdState::None;
            onRewardClosed.Invoke();
        }
    }
    network.Update(seconds);
}

} // namespace Larkspur
