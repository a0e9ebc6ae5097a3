/*
 * Keeps the saved ad state and passes interstitial, rewarded and banner requests to the handler
 * picked for each kind. Awake builds the handler, wires its events to the manager's own, restores
 * the saved record and then decides whether to start, since a restored consent can start the layer
 * at once. Until InitializeAds has run, show requests are refused, and Update goes on polling the
 * consent preference. A caller's callbacks wait in members while an ad runs; the handler's closed
 * and granted events take them out and call them.
 */
#include "services/MobileAdsManager.h"

#include "app/SafeAreaAdjuster.h"
#include "app/SaveManager.h"
#include "app/SingletonLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "services/AnalyticsManager.h"

namespace Larkspur {

namespace {

constexpr std::string_view Tag = "MobileAdsManager";

void Info(std::string_view text) {
    engine::Log::Info(Tag, text);
}

void Error(std::string_view text) {
    engine::Log::Error(Tag, text);
}

// Showing counts as well as Shown, so the other full-screen kind is also held back in the gap
// between the request and the ad appearing.
bool IsShowing(AdState state) {
    return state == AdState::Showing || state == AdState::Shown;
}

} // namespace

void MobileAdsManager::AddTo(engine::Scene& scene) {
    scene.CreateObject("MobileAdsManager").AddComponent<MobileAdsManager>();
}

AdNetworkHandler::Settings MobileAdsManager::DefaultLocalNetwork() {
    AdNetworkHandler::Settings settings;
    settings.appKey = "3c15cb55af86dfff6bc17baecebce752171fc10adafa343c";
    settings.network.displayName = "Garden Ads";
    settings.network.objectPrefix = "MobileAd";
    settings.network.rewardName = "coins";
    settings.network.rewardAmount = 10;
    return settings;
}

void MobileAdsManager::Awake() {
    // A later copy stops here, before it has a handler, a save registration or hooks. Its
    // ownsHooks stays false, which is how OnDestroy knows to leave the first one's hooks alone.
    if (!KeepFirstAcrossScenes()) {
        return;
    }
    local = std::make_unique<AdNetworkHandler>(GetGameObject(), localNetwork);
    // Wired before anything can start the handler, so events raised while it initializes are
    // forwarded too.
    ForwardEvents(*local);

    if (auto* store = FindInstance<SaveManager>()) {
        store->Register(this);
        // The loaded record arrives through this event, so the listener has to be connected before
        // LoadSave is called. The event carries a key, and records of other saveables are passed
        // over.
        fileLoaded =
            store->OnFileLoaded.Add([this](const std::string& key, const engine::JSONNode& value) {
                if (key != Id) {
                    return;
                }
                fileLoaded.Disconnect();
                Load(value);
            });
        store->LoadSave(*this);
        // Ends the listening when no matching record came during the call. The members then keep
        // their defaults, and a later load event cannot overwrite live counters.
        fileLoaded.Disconnect();
    } else {
        engine::Log::Warning(Tag, "No save store: the ads counters are neither loaded nor saved.");
    }
    // Comes after the load, so the hooks answer with the restored flag and counters from their
    // first call.
    InstallHooks();

    // The consent page records an answer before any consent is stored here; either lets the ads
    // layer start.
    const auto* prefs = GetEngine().Services().Find<engine::Preferences>();
    if (consentStatus != ConsentType::Unknown ||
        (prefs != nullptr && prefs->GetInt("result_gdpr", 0) != 0)) {
        InitializeAds();
    }
}

void MobileAdsManager::Load(const engine::JSONNode& state) {
    adsRemoved = state["ads_removed"].AsBool();
    const int consent = state["consent_status"].AsInt();
    // Any number other than 1 or 2 becomes Unknown, so a record holding 7, for example, counts as
    // no consent given instead of being cast to a value the enum does not have.
    consentStatus = consent == 1   ? ConsentType::Personalized
                    : consent == 2 ? ConsentType::NonPersonalized
                                   : ConsentType::Unknown;
    banners = state["banner_number"].AsInt();
    inter = state["interstitial_number"].AsInt();
    rewarded = state["reward_video_number"].AsInt();
}

engine::JSONNode MobileAdsManager::Save() {
    engine::JSONNode state = engine::JSONNode::MakeObject();
    state.Set("ads_removed", engine::JSONNode(adsRemoved));
    // Written as the enumerator's number and read back by Load as 1 for Personalized and 2 for
    // NonPersonalized, so the enum has to keep those values for old records to stay readable.
    state.Set("consent_status", engine::JSONNode(static_cast<int>(consentStatus)));
    state.Set("banner_number", engine::JSONNode(banners));
    state.Set("interstitial_number", engine::JSONNode(inter));
    state.Set("reward_video_number", engine::JSONNode(rewarded));
    return state;
}

void MobileAdsManager::InstallHooks() {
    ownsHooks = true;
    // The hooks are held by other objects and may be called after this one is gone, so they
    // capture a handle that can be tested and not a bare `this`.
    const engine::Handle<MobileAdsManager> self(this);
    SafeAreaAdjuster::AdsHooks& hooks = SafeAreaAdjuster::Ads();
    hooks.adsRemoved = [self] { return self && self->adsRemoved; };
    // With the manager gone this reports true, while the hook above reports false: a caller then
    // sees ads as started and not removed, and is not left waiting for a start.
    hooks.adsInitialized = [self] { return !self || self->isInitialize; };
    if (auto* analytics = FindInstance<AnalyticsManager>()) {
        // The counters are read when the hook is called, so analytics sees the current numbers;
        // with the manager gone it gets a default-built set.
        analytics->adCounters = [self] {
            AnalyticsManager::AdCounters counters;
            if (self) {
                counters.banners = self->banners;
                counters.rewardedVideos = self->rewarded;
                counters.interstitials = self->inter;
            }
            return counters;
        };
    }
}

void MobileAdsManager::OnDestroy() {
    fileLoaded.Disconnect();
    connections.DisconnectAll();
    if (!ownsHooks) {
        return;
    }
    SafeAreaAdjuster::Ads().adsRemoved = nullptr;
    SafeAreaAdjuster::Ads().adsInitialized = nullptr;
    // The other singletons may already have been destroyed when this runs, so each is looked for
    // before it is touched.
    if (AnalyticsManager::Exists()) {
        AnalyticsManager::Instance()->adCounters = nullptr;
    }
    if (SaveManager::Exists()) {
        SaveManager::Instance()->Remove(this);
    }
}

void MobileAdsManager::Update() {
    if (!isInitialize && local) {
        // The consent page may be answered while this runs already.
        const auto* prefs = GetEngine().Services().Find<engine::Preferences>();
        if (prefs != nullptr && prefs->GetInt("result_gdpr", 0) != 0) {
            InitializeAds();
        }
    }
    if (local) {
        // Unscaled time keeps the handler's clock running while the game's time scale is zero.
        local->Update(GetEngine().GetTime().UnscaledDeltaTime());
    }
}

void MobileAdsManager::InitializeAds() {
    // Start requests come from Awake, Update and SetConsentStatus; this check makes all but the
    // first do nothing, so the handler is initialized once and the events are raised once.
    if (isInitialize || !local) {
        return;
    }
    // A stored consent wins. Without one the preference decides: 1 gives Personalized, anything
    // else, including a missing value, gives NonPersonalized. The result goes to the handler only;
    // consentStatus stays Unknown, so the next run reads the preference again.
    ConsentType consent = consentStatus;
    if (consent == ConsentType::Unknown) {
        const auto* prefs = GetEngine().Services().Find<engine::Preferences>();
        consent = prefs != nullptr && prefs->GetInt("result_gdpr_sdk", 0) == 1
                      ? ConsentType::Personalized
                      : ConsentType::NonPersonalized;
    }
    local->Initialize(consent);
    // Set before the events are raised, so a listener that asks for an ad right away gets past the
    // isInitialize check.
    isInitialize = true;
    OnInitialized.Invoke();
    SafeAreaAdjuster::Ads().onInitialized.Invoke();
}

AdNetworkHandler* MobileAdsManager::Handler(AdNetwork network) const {
    return network == AdNetwork::Local ? local.get() : nullptr;
}

void MobileAdsManager::SetAdsRemoved(bool removed) {
    // Setting the same value again raises no events and hides nothing.
    if (adsRemoved == removed) {
        return;
    }
    adsRemoved = removed;
    // Turning ads back on changes just the flag: no event is raised and no banner is shown from
    // here.
    if (!removed) {
        return;
    }
    HideBannerAd();
    OnAdsRemoved.Invoke();
    SafeAreaAdjuster::Ads().onAdsRemoved.Invoke();
}

bool MobileAdsManager::ShowInterstitialAd() {
    return ShowInterstitialAd(nullptr);
}

// Returns true in one case, when the handler's interstitial is Loaded and gets shown. The checks
// run from the general to the particular: layer started and ads wanted, a network chosen, the
// handler ready for this kind, no rewarded video on screen, and last the state of the ad itself.
bool MobileAdsManager::ShowInterstitialAd(AdEvent onClosed) {
    if (!isInitialize || adsRemoved) {
        return false;
    }
    AdNetworkHandler* handler = Handler(interstitialAdNetwork);
    if (handler == nullptr) {
        engine::Log::Warning(Tag, "Interstitial ads are not enabled");
        return false;
    }
    // Has to be stored before ShowInterstitial is called, because the closed event takes the
    // callback from this member.
    interstitialClosed = std::move(onClosed);
    Info("Showing interstitial ad");
    if (!handler->IsInitialized()) {
        Error("Cannot show interstitial ad, network handler has not been initialized");
        return false;
    }
    if (!handler->InterstitialsSelected()) {
        Error("Cannot show interstitial ad, interstitial ads have not been selected for this ad "
              "network");
        return false;
    }
    if (IsShowing(handler->RewardState())) {
        Info("Interstitial ad will not show because the reward ad is showing");
        return false;
    }
    switch (handler->InterstitialState()) {
    case AdState::None:
        Info("Interstitial ad will not show because there is no loaded interstitial ad to show, "
             "loading one now");
        // The request is not queued. This call starts a load and returns false; a later call that
        // finds the state Loaded shows the ad.
        handler->LoadInterstitial();
        return false;
    case AdState::Loading:
        Info("Interstitial ad will not show because there is no loaded interstitial ad to show, "
             "the interstitial ad is currently being loaded");
        return false;
    case AdState::Loaded:
        handler->ShowInterstitial();
        return true;
    case AdState::Showing:
        Info("Interstitial ad is about to show");
        return false;
    case AdState::Shown:
        Info("Interstitial ad is already showing");
        return false;
    case AdState::Wait:
        Info("Interstitial ad will not show because the AdState is set to Wait");
        return false;
    }
    // Each listed state returns inside the switch; this covers a value outside them.
    return false;
}

bool MobileAdsManager::ShowRewardAd() {
    return ShowRewardAd(nullptr, nullptr);
}

bool MobileAdsManager::ShowRewardAd(AdEvent onClosed, RewardAdGrantedEvent onRewardGranted) {
    // The ads-removed flag turns off rewarded videos too, so a feature that offers one has to
    // handle false.
    if (!isInitialize || adsRemoved) {
        return false;
    }
    AdNetworkHandler* handler = Handler(rewardAdNetwork);
    if (handler == nullptr) {
        engine::Log::Warning(Tag, "Reward ads are not enabled");
        return false;
    }
    rewardClosed = std::move(onClosed);
    rewardGranted = std::move(onRewardGranted);
    Info("Showing reward ad");
    if (!handler->IsInitialized()) {
        Error("Cannot show reward ad, network handler has not been initialized");
        return false;
    }
    if (!handler->RewardsSelected()) {
        Error("Cannot show reward ad, reward ads have not been selected for this ad network");
        return false;
    }
    // The mirror of the check in ShowInterstitialAd: between them, the two kinds never get started
    // from here on top of each other.
    if (IsShowing(handler->InterstitialState())) {
        Info("Reward ad will not show because the interstitial ad is showing");
        return false;
    }
    switch (handler->RewardState()) {
    case AdState::None:
        Info("Reward ad will not show because there is no loaded reward ad to show, loading one "
             "now");
        handler->LoadReward();
        return false;
    case AdState::Loading:
        Info("Reward ad will not show because there is no loaded reward ad to show, the reward ad "
             "is currently being loaded");
        return false;
    // True means that the video was asked to show, not that it was watched; the reward is reported
    // later through onRewardGranted.
    case AdState::Loaded:
        handler->ShowReward();
        return true;
    case AdState::Showing:
        Info("Reward ad is about to show");
        return false;
    case AdState::Shown:
        Info("Reward ad is already showing");
        return false;
    case AdState::Wait:
        Info("Reward ad will not show because the AdState is set to Wait");
        return false;
    }
    return false;
}

AdState MobileAdsManager::RewardAdState() const {
    const AdNetworkHandler* handler = Handler(rewardAdNetwork);
    return handler != nullptr ? handler->RewardState() : AdState::None;
}

void MobileAdsManager::ShowBannerAd() {
    if (!isInitialize || adsRemoved) {
        return;
    }
    if (AdNetworkHandler* handler = Handler(bannerAdNetwork)) {
        handler->ShowBanner();
    }
}

// Hiding has no check on the flags, unlike showing. SetAdsRemoved sets adsRemoved first and then
// calls this, so a check like the one in ShowBannerAd would leave the banner on screen.
void MobileAdsManager::HideBannerAd() {
    if (AdNetworkHandler* handler = Handler(bannerAdNetwork)) {
        handler->HideBanner();
    }
}

void MobileAdsManager::SetConsentStatus(ConsentType consent) {
    Info(std::string("Setting consent status to: ") + ConsentTypeName(consent));
    consentStatus = consent;
    // Before the start, the answer reaches the handler through InitializeAds, which reads the
    // consentStatus just stored. Once running, it is handed over directly.
    if (!isInitialize) {
        InitializeAds();
        return;
    }
    if (local) {
        local->SetConsentStatus(consent);
    }
}

void MobileAdsManager::SetConsentStatus(int consent) {
    SetConsentStatus(consent == 1   ? ConsentType::Personalized
                     : consent == 2 ? ConsentType::NonPersonalized
                                    : ConsentType::Unknown);
}

void MobileAdsManager::ForwardEvents(AdNetworkHandler& handler) {
    const auto forward = [this](engine::Event<>& from, engine::Event<>& to) {
        // The lambda refers to an event that is a member of this manager, so the connection must
        // not outlive it; OnDestroy drops them all.
        connections += from.Add([&to] { to.Invoke(); });
    };
    forward(handler.onBannerLoading, OnBannerAdLoading);
    forward(handler.onBannerLoaded, OnBannerAdLoaded);
    forward(handler.onBannerFailedToLoad, OnBannerAdFailedToLoad);
    forward(handler.onBannerShown, OnBannerAdShown);
    forward(handler.onBannerHidden, OnBannerAdHidden);
    forward(handler.onInterstitialLoading, OnInterstitialAdLoading);
    forward(handler.onInterstitialLoaded, OnInterstitialAdLoaded);
    forward(handler.onInterstitialFailedToLoad, OnInterstitialAdFailedToLoad);
    forward(handler.onInterstitialShowing, OnInterstitialAdShowing);
    forward(handler.onInterstitialShown, OnInterstitialAdShown);
    forward(handler.onRewardLoading, OnRewardAdLoading);
    forward(handler.onRewardLoaded, OnRewardAdLoaded);
    forward(handler.onRewardFailedToLoad, OnRewardAdFailedToLoad);
    forward(handler.onRewardShowing, OnRewardAdShowing);
    forward(handler.onRewardShown, OnRewardAdShown);
    connections += handler.onInterstitialClosed.Add([this] {
        // The member is emptied before the call, so a callback runs once, and one that asks for
        // another ad from inside can store a new callback without losing it on return.
        if (AdEvent closed = std::exchange(interstitialClosed, nullptr)) {
            closed();
        }
        OnInterstitialAdClosed.Invoke();
    });
    connections += handler.onRewardGranted.Add([this](const std::string& id, double amount) {
        if (RewardAdGrantedEvent granted = std::exchange(rewardGranted, nullptr)) {
            granted(id, amount);
        }
        OnRewardAdGranted.Invoke(id, amount);
    });
    connections += handler.onRewardClosed.Add([this] {
        // Closing ends the chance of a reward through this callback, so one left unused cannot be
        // paid out by a later video. The grant has to come before the close: granted then closed
        // calls both callbacks, closed alone calls only onClosed.
        rewardGranted = nullptr;
        if (AdEvent closed = std::exchange(rewardClosed, nullptr)) {
            closed();
        }
        OnRewardAdClosed.Invoke();
    });
}

} // namespace Larkspur
