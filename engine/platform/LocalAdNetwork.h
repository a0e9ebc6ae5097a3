#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Image;
class Keyboard;
class Text;

// Ad formats as the flags an ad network takes them in.
struct AdFormat {
    static constexpr int Interstitial = 3;
    static constexpr int Banner = 4;
    static constexpr int BannerBottom = 8;
    static constexpr int RewardedVideo = 128;
};

struct LocalAdSettings {
    // Shown on the panels, and the start of their object names ("<name>Interstitial", ...).
    std::string displayName = "Local ads";
    std::string objectPrefix = "Ad";
    float loadSeconds = 1.5f;        // from a load request to loaded (or failed)
    float retrySeconds = 10;         // after a failed load, until the next try
    float interstitialSeconds = 5;   // an interstitial closes itself after this long
    float rewardedSeconds = 15;      // the countdown a rewarded video must run to the end
    float rewardedEndSeconds = 1;    // "reward earned" is shown this long before it closes
    float bannerRefreshSeconds = 30; // a shown banner is replaced by a new one this often
    double rewardAmount = 1;         // what a finished rewarded video reports
    std::string rewardName = "reward";
    bool fill = true;         // false: every load fails (no ad to give)
    float bannerHeight = 150; // reference units
    int sortingOrder = 1000;  // above the app's canvases
};

// An ad network that works offline, inside the app. An interstitial is a full-screen panel
// marked "Advertisement" that closes itself after a set time or on its close button; a rewarded
// video is a panel with a countdown that pays only when it runs to the end (closing it early pays
// nothing); a banner is a strip along the bottom of the screen that is replaced now and then by a
// freshly loaded one. Loading takes a set time. The owner calls Update every frame with the
// frame's unscaled time, so headless runs advance the same states with game time. The panels are
// engine UI on a canvas of their own under the host object, drawn above the app.
class LocalAdNetwork {
public:
    LocalAdNetwork(GameObject& host, LocalAdSettings settings = {});
    ~LocalAdNetwork();
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    // Starts the formats named in `formats` (the flags above) and begins loading each of them.
    // Refused (false, logged) without an application key.
    bool Initialize(std::string_view appKey, int formats, bool consent);
    bool IsInitialized(int format) const;
    void SetTesting(bool testing);
    void SetConsent(bool consent) { this->consent = consent; }
    bool Consent() const { return consent; }
    void SetBannerBackground(bool visible) { bannerBackground = visible; }
    void SetLocationCheck(bool check) { locationCheck = check; }

    // Starts loading the format unless it is loaded, loading or showing.
    void Load(int format);
    bool IsLoaded(int format) const;
    // Loaded and free to show now: nothing full-screen is showing.
    bool CanShow(int format, std::string_view placement) const;
    // A banner that is not loaded yet is shown as soon as it loads. False when there is nothing
    // to show.
    bool Show(int format, std::string_view placement);
    // Takes the banner away (full-screen ads close only by themselves or by their button).
    void Hide(int format);
    bool IsShowing(int format) const;
    // What the close button of the full-screen ad does, and the back key while one shows.
    void CloseFullScreen();

    void Update(float seconds);

    // The callbacks an ad network raises, on the main thread.
    Event<bool> onInterstitialLoaded; // (precache)
    Event<> onInterstitialFailedToLoad;
    Event<> onInterstitialShown;
    Event<> onInterstitialClosed;
    Event<bool> onBannerLoaded; // (precache)
    Event<> onBannerFailedToLoad;
    Event<> onBannerShown;
    Event<> onBannerHidden;
    Event<bool> onRewardedVideoLoaded; // (precache)
    Event<> onRewardedVideoFailedToLoad;
    Event<> onRewardedVideoShown;
    Event<double, std::string> onRewardedVideoFinished; // (amount, reward name)
    Event<bool> onRewardedVideoClosed;                  // (finished)

    const LocalAdSettings& Settings() const { return settings; }
    // The panels, for tests and automation (null until first shown).
    GameObject* InterstitialPanel() const { return interstitial.panel.Get(); }
    GameObject* RewardedPanel() const { return rewarded.panel.Get(); }
    GameObject* BannerPanel() const { return banner.panel.Get(); }

private:
    enum class Phase { Idle, Loading, Failed, Ready, Showing, Ending };
    struct Slot {
        explicit Slot(int flag) : flag(flag) {}
        int flag;
        bool initialized = false;
        Phase phase = Phase::Idle;
        float timer = 0;     // seconds left in Loading / Failed / Showing / Ending
        bool wanted = false; // banner: show once loaded
        float refresh = 0;   // banner: seconds until the next one
        Handle<GameObject> panel;
        Handle<Text> countdown;
        Handle<Image> progress;
    };

    Slot* SlotOf(int format);
    const Slot* SlotOf(int format) const;
    void StartLoading(Slot& slot);
    void Loaded(Slot& slot, bool precache);
    void Advance(Slot& slot, float seconds);
    void ShowFullScreen(Slot& slot);
    void CloseFullScreen(Slot& slot, bool finished);
    void ShowBannerNow();
    void RefreshCountdown(Slot& slot);
    GameObject& Overlay();

    GameObject& host;
    LocalAdSettings settings;
    Handle<GameObject> overlay;
    Slot interstitial = Slot(AdFormat::Interstitial);
    Slot banner = Slot(AdFormat::Banner | AdFormat::BannerBottom);
    Slot rewarded = Slot(AdFormat::RewardedVideo);
    bool testing = false;
    bool consent = false;
    bool bannerBackground = true;
    bool locationCheck = true;
    // Cleared when this network goes, so a late button press finds nothing to call.
    std::shared_ptr<LocalAdNetwork*> self;
    // The back key closes a full-screen ad on its next update, and the app never sees it.
    Keyboard* keyboard = nullptr;
    int backTaker = 0;
    bool backPressed = false;
};

} // namespace engine
