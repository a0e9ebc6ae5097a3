/*
 * Puts one persistent controller between the game and a LocalAdNetwork. Awake builds the network,
 * connects its callbacks and then starts it; Update drives it, and OnDestroy takes it down. The
 * static show and hide calls find the controller through Live() and do nothing when it or its
 * network is absent. Interstitials and ShowRewarded share the clock in CheckAdsTimer, while
 * ShowRewardedWithoutDelay passes it by. Finished videos and shown banners come back through the
 * callbacks at the end, which pay the coins and count the banners.
 */
#include "services/AppodealController.h"

#include "app/CoinsManager.h"
#include "app/DebugMode.h"
#include "app/GDPR.h"
#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "app/ScenesController.h"
#include "app/ScreenManager.h"
#include "app/SingletonLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "services/AnalyticsHelper.h"
#include "services/AnalyticsManager.h"
#include "services/AppLinks.h"
#include "services/MobileAdsManager.h"
#include "services/ServerSettingsController.h"

#include <cmath>

namespace {

constexpr std::string_view Tag = "AppodealController";

Larkspur::MobileAdsManager* Ads() {
    return Larkspur::FindInstance<Larkspur::MobileAdsManager>();
}

bool AdsRemoved() {
    // Without an ads manager the answer is no, so interstitials can still run; ShowBanner is
    // stricter and needs an initialised manager.
    const Larkspur::MobileAdsManager* ads = Ads();
    return ads != nullptr && ads->AdsRemoved();
}

} // namespace

void AppodealController::AddTo(engine::Scene& scene) {
    scene.CreateObject("AppodealController").AddComponent<AppodealController>();
}

engine::LocalAdSettings AppodealController::DefaultNetwork() {
    engine::LocalAdSettings settings;
    settings.displayName = "Garden Ads";
    settings.objectPrefix = "Ad";
    return settings;
}

AppodealController* AppodealController::Live() {
    return Larkspur::FindInstance<AppodealController>();
}

float AppodealController::UnscaledTime() const {
    return static_cast<float>(GetEngine().GetTime().UnscaledTime());
}

void AppodealController::Awake() {
    // A copy that is turned away leaves here with sdk null and no connections, so its Update does
    // nothing.
    if (!KeepFirstAcrossScenes()) {
        return;
    }
    timeSecBetweenAds = static_cast<float>(InterstitialFrequency);
    // Sets the last ad one full interval back, so the spacing does not hold up the first one: with
    // 300, at time 0 the gap is 0 - (-300) = 300, which is not below 300.
    lastTimer = -timeSecBetweenAds;

    // The consent page's answer is the one the network starts with.
    if (const auto* prefs = GetEngine().Services().Find<engine::Preferences>();
        prefs != nullptr && prefs->HasKey("result_gdpr_sdk")) {
        // Only a stored 1 counts as consent. With no stored answer isConsent keeps the value it
        // had, which is false unless Initialize was called before.
        Initialize(prefs->GetInt("result_gdpr_sdk") == 1);
    }

    sdk = std::make_unique<engine::LocalAdNetwork>(GetGameObject(), network);
    const DebugMode* debug = Larkspur::FindInstance<DebugMode>();
    // Test mode is on only for the Admin role; without a DebugMode object it is off.
    sdk->SetTesting(debug != nullptr && debug->role == DebugMode::Role::Admin);
    sdk->SetBannerBackground(true);
    sdk->SetLocationCheck(false);
    // The callbacks are connected before Initialize, so anything the network reports while
    // starting reaches them.
    connections += sdk->onRewardedVideoFinished.Add(
        [this](double amount, const std::string& name) { onRewardedVideoFinished(amount, name); });
    connections += sdk->onBannerLoaded.Add([this](bool precache) { onBannerLoaded(precache); });
    connections += sdk->onBannerShown.Add([this] { onBannerShown(); });
    sdk->Initialize(appKey, AdTypesAtStart, isConsent);

    SubscribeRemoteSettings();
    connections += ScenesController::OnHideBanner().Add([] { HideBanner(); });
    connections += Larkspur::ScreenManager::OnBannerRequested.Add([](bool shown) {
        if (shown) {
            ShowBanner(false);
        } else {
            HideBanner();
        }
    });
    // The consent page is the network's; its privacy-policy link opens through the platform.
    connections +=
        GDPR::OnOpenUrl().Add([this](const std::string& url) { AppLinks::Open(GetEngine(), url); });
    if (Larkspur::MobileAdsManager* ads = Ads()) {
        connections += ads->OnAdsRemoved.Add([] { HideBanner(); });
    }
}

void AppodealController::Start() {
    if (IsTheInstance()) {
        // Second try, for a settings controller that did not exist yet during Awake;
        // remoteSubscribed keeps a successful first try from being repeated.
        SubscribeRemoteSettings();
    }
}

void AppodealController::SubscribeRemoteSettings() {
    if (remoteSubscribed) {
        return;
    }
    if (ServerSettingsController* remote = Larkspur::FindInstance<ServerSettingsController>()) {
        remoteSubscribed = true;
        connections += remote->onGameSettingsParse.Add([this] { CheckServerSettings(); });
    }
}

void AppodealController::CheckServerSettings() {
    const ServerSettingsController* remote = Larkspur::FindInstance<ServerSettingsController>();
    if (remote == nullptr || remote->interstitialFrequency == 0) {
        return;
    }
    if (remote->interstitialFrequency < 0) {
        // A negative spacing would let every request through.
        engine::Log::Warning(Tag, "Ignoring a negative remote interstitial frequency.");
        return;
    }
    // Takes effect at the next CheckAdsTimer, since lastTimer stays put: an ad shown 200 seconds
    // ago blocks the next one under 300 but not under 120.
    InterstitialFrequency = remote->interstitialFrequency;
    timeSecBetweenAds = static_cast<float>(InterstitialFrequency);
}

void AppodealController::Update() {
    if (sdk) {
        sdk->Update(GetEngine().GetTime().UnscaledDeltaTime());
    }
}

void AppodealController::OnApplicationQuit() {
    if (auto* prefs = GetEngine().Services().Find<engine::Preferences>()) {
        prefs->DeleteKey("AdsTimer");
    }
}

void AppodealController::OnDestroy() {
    // Disconnected first, because some of these connections belong to signals inside sdk and their
    // handlers capture this.
    connections.DisconnectAll();
    sdk.reset();
}

// Two conditions must hold: enough time since the last yes, and a total play time no shorter than
// the spacing. The clock restarts only when both pass, so a refusal does not push the next ad
// back. With 300 and a play_time of 120 the answer is no, however long ago the last ad was.
// Without analytics the play time counts as 0, which refuses at any positive spacing.
bool AppodealController::CheckAdsTimer() {
    const float now = UnscaledTime();
    if (now - lastTimer < timeSecBetweenAds) {
        return false;
    }
    const AnalyticsManager* analytics = Larkspur::FindInstance<AnalyticsManager>();
    const int playTime = analytics != nullptr ? analytics->playerData.play_time : 0;
    if (static_cast<float>(playTime) < timeSecBetweenAds) {
        return false;
    }
    lastTimer = now;
    return true;
}

void AppodealController::ShowInterstitial() {
    AppodealController* self = Live();
    if (self == nullptr || !self->sdk) {
        return;
    }
    if (!self->CheckAdsTimer() || AdsRemoved()) {
        return;
    }
    if (Larkspur::MobileAdsManager* ads = Ads()) {
        ads->SetNumberOfInterstitials(ads->NumberOfInterstitials() + 1);
    }
    self->sdk->Show(engine::AdFormat::Interstitial, InterstitialPlacement);
}

void AppodealController::ShowRewarded() {
    AppodealController* self = Live();
    // The timer is asked last because a yes restarts the clock; a missing network must not use up
    // the interval.
    if (self != nullptr && self->sdk && self->CheckAdsTimer()) {
        self->sdk->Show(engine::AdFormat::RewardedVideo, RewardedPlacement);
    }
}

void AppodealController::ShowRewardedWithoutDelay(std::function<void()> completeAction) {
    AppodealController* self = Live();
    if (self == nullptr || !self->sdk) {
        return;
    }
    // Kept until a rewarded video finishes, then run once by onRewardedVideoFinished; a second
    // call before that replaces it.
    self->rewardVideoCompleteAction = std::move(completeAction);
    if (Larkspur::MobileAdsManager* ads = Ads()) {
        ads->SetNumberOfRewardedVideos(ads->NumberOfRewardedVideos() + 1);
    }
    self->sdk->Show(engine::AdFormat::RewardedVideo, RewardedPlacement);
}

bool AppodealController::IsRewardedVideoAvailable() {
    const AppodealController* self = Live();
    return self != nullptr && self->sdk &&
           self->sdk->CanShow(engine::AdFormat::RewardedVideo, RewardedPlacement);
}

void AppodealController::ShowBanner(bool levelCompleteScreen) {
    (void)levelCompleteScreen;
    AppodealController* self = Live();
    const Larkspur::MobileAdsManager* ads = Ads();
    if (self == nullptr || !self->sdk || ads == nullptr || !ads->IsInitialize()) {
        return;
    }
    const int now = static_cast<int>(std::floor(self->UnscaledTime()));
    // Whole seconds and a strict comparison: with timeBetweenBanners at 0, a banner shown in
    // second 42 can be asked for again from second 43. The initial lastBannerTimer of -1000 lets
    // the first request through.
    if (now - self->lastBannerTimer > self->timeBetweenBanners && !ads->AdsRemoved()) {
        self->sdk->Show(engine::AdFormat::BannerBottom, "default");
    }
}

void AppodealController::HideBanner() {
    if (AppodealController* self = Live(); self != nullptr && self->sdk) {
        self->sdk->Hide(engine::AdFormat::Banner);
    }
}

void AppodealController::ResetTimerForLevelComplete() {
    if (AppodealController* self = Live()) {
        self->StopRoutine(self->levelCompleteRoutine);
    }
}

void AppodealController::StartLevelCompleteLock() {
    if (AppodealController* self = Live()) {
        // Stopping the earlier routine first keeps at most one wait running.
        self->StopRoutine(self->levelCompleteRoutine);
        self->levelCompleteRoutine = self->StartRoutine(self->LockBannerOnLevelCompleteScreen());
    }
}

engine::Routine AppodealController::LockBannerOnLevelCompleteScreen() {
    co_await engine::WaitSeconds(levelCompleteFrequency);
}

engine::Routine AppodealController::ForceBannerLoad() {
    co_await engine::WaitSeconds(3.0f);
}

void AppodealController::onRewardedVideoFinished(double amount, const std::string& name) {
    (void)amount; // the app pays its own amount
    (void)name;
    // The coins are paid before the popup is looked for, so a scene without one still pays.
    CoinsManager::IncreaceNumCoinsWithoutAnimation(revardedVideoCoins);
    AnalyticsHelper::GetCoinFromRewardVideo();
    Larkspur::PopupManager* popups = Larkspur::FindInstance<Larkspur::PopupManager>();
    if (popups != nullptr && popups->GetPopup(Larkspur::PopupIds::RewardAdGranted) != nullptr) {
        popups->Show(Larkspur::PopupIds::RewardAdGranted);
    } else {
        engine::Log::Info(Tag, "Reward paid; this scene has no reward popup to show it.");
    }
    // Taken out first: the action may start another video with an action of its own.
    if (std::function<void()> action = std::exchange(rewardVideoCompleteAction, nullptr)) {
        action();
    }
}

void AppodealController::onBannerLoaded(bool precache) {
    (void)precache;
    newBannerLoaded = true;
}

void AppodealController::onBannerShown() {
    // Restarts the interval that ShowBanner measures, from the network's report of the banner and
    // not from the request for it.
    lastBannerTimer = static_cast<int>(std::floor(UnscaledTime()));
    // Counts a loaded banner once: load, show, hide, show adds 1, not 2, because the first show
    // clears the flag. The flag starts out true, so the first show counts even with no load
    // reported.
    if (newBannerLoaded) {
        if (Larkspur::MobileAdsManager* ads = Ads()) {
            ads->SetNumberOfBanners(ads->NumberOfBanners() + 1);
        }
    }
    newBannerLoaded = false;
}
