#pragma once

#include "app/ISaveable.h"
#include "app/SingletonComponent.h"
#include "engine/core/Connection.h"
#include "engine/core/Event.h"
#include "engine/core/ScopedConnections.h"
#include "services/AdNetworkHandler.h"
#include "services/AdState.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace Larkspur {

// The app-wide ads state: the shown-ads counters, the ads-removed flag and the consent answer,
// kept with the save store under "mobile_ads_manager"; and a second path for interstitials and
// rewarded videos that goes through a per-network handler. The ads layer starts once the
// player's consent is known: recorded here, or answered on the consent page. One per run;
// survives scene loads; a later copy removes its object.
class MobileAdsManager final : public SingletonComponent<MobileAdsManager>, public ISaveable {
public:
    static constexpr std::string_view Id = "mobile_ads_manager";
    using AdEvent = std::function<void()>;
    using RewardAdGrantedEvent = std::function<void(const std::string& rewardId, double amount)>;

    // A root "MobileAdsManager" in `scene`; every scene adds one.
    static void AddTo(engine::Scene& scene);

    // Settings: which network takes each kind of ad, and that network's handler.
    AdNetwork interstitialAdNetwork = AdNetwork::Local;
    AdNetwork rewardAdNetwork = AdNetwork::Local;
    AdNetwork bannerAdNetwork = AdNetwork::Local;
    AdNetworkHandler::Settings localNetwork = DefaultLocalNetwork();

    static AdNetworkHandler::Settings DefaultLocalNetwork();

    bool AdsRemoved() const { return adsRemoved; }
    // Removing ads hides the banner and tells OnAdsRemoved; written with the next save.
    void SetAdsRemoved(bool removed);
    bool IsInitialize() const { return isInitialize; }
    ConsentType ConsentStatus() const { return consentStatus; }

    int NumberOfBanners() const { return banners; }
    void SetNumberOfBanners(int value) { banners = value; }
    int NumberOfInterstitials() const { return inter; }
    void SetNumberOfInterstitials(int value) { inter = value; }
    int NumberOfRewardedVideos() const { return rewarded; }
    void SetNumberOfRewardedVideos(int value) { rewarded = value; }

    // True when an interstitial is being shown.
    bool ShowInterstitialAd();
    bool ShowInterstitialAd(AdEvent onClosed);
    // True when a rewarded video is being shown; onRewardGranted hears (reward id, amount) once
    // the player has earned it, onClosed when the video has closed.
    bool ShowRewardAd();
    bool ShowRewardAd(AdEvent onClosed, RewardAdGrantedEvent onRewardGranted);
    // The rewarded-video state of the handling network (None without one).
    AdState RewardAdState() const;
    // The banner of the handling network, unless ads are removed or the layer is not started.
    void ShowBannerAd();
    void HideBannerAd();

    void SetConsentStatus(ConsentType consent);
    void SetConsentStatus(int consent);

    // The handler of a network (null for None or before creation).
    AdNetworkHandler* Handler(AdNetwork network) const;

    engine::Event<> OnInitialized;
    engine::Event<> OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown,
        OnBannerAdHidden;
    engine::Event<> OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad,
        OnInterstitialAdShowing, OnInterstitialAdShown, OnInterstitialAdClosed;
    engine::Event<> OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing,
        OnRewardAdShown, OnRewardAdClosed;
    engine::Event<const std::string&, double> OnRewardAdGranted;
    engine::Event<> OnAdsRemoved;

    std::string SaveId() const override { return std::string(Id); }
    engine::JSONNode Save() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Load(const engine::JSONNode& state);
    // Starts the ads layer unless it runs already.
    void InitializeAds();
    void ForwardEvents(AdNetworkHandler& handler);
    void InstallHooks();

    bool adsRemoved = false;
    ConsentType consentStatus = ConsentType::Unknown;
    int banners = 0;
    int inter = 0;
    int rewarded = 0;
    bool isInitialize = false;
    std::unique_ptr<AdNetworkHandler> local;
    AdEvent interstitialClosed;
    AdEvent rewardClosed;
    RewardAdGrantedEvent rewardGranted;
    bool ownsHooks = false;
    engine::Connection fileLoaded;
    engine::ScopedConnections connections;
};

} // namespace Larkspur
