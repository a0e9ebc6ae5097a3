/*
 * Runs three ad slots through a small state machine driven by Update. Loading leads to ready or
 * failed, a failed load is retried after a wait, and a full-screen ad goes back to loading when it
 * closes. Show moves a ready slot to showing and builds its panel on first use, while Advance
 * counts the slot timers down and raises events. Phases change before the matching event is
 * raised, so a handler that queries the network sees the new state.
 */
#include "engine/platform/LocalAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/LocalAdPanels.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr std::string_view Tag = "LocalAdNetwork";

// Rounds up, so a countdown reads "5 s" at 4.2 seconds left and reaches "0 s" only when the time
// is used up; negative time counts as zero.
std::string Seconds(float seconds) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0f, seconds)))) + " s";
}

} // namespace

LocalAdNetwork::LocalAdNetwork(GameObject& host, LocalAdSettings settings)
    : host(host), settings(std::move(settings)), self(std::make_shared<LocalAdNetwork*>(this)),
      keyboard(host.GetEngine().Services().Find<Keyboard>()) {
    if (keyboard != nullptr) {
        // The callback holds its own copy of the shared pointer, so it can still check for a
        // cleared network. It only records the press and leaves the closing to Update, and
        // returning true claims the key; with no full-screen ad up the press is left to others.
        backTaker = keyboard->AddBackTaker([self = self] {
            LocalAdNetwork* network = *self;
            if (network == nullptr || !(network->IsShowing(AdFormat::Interstitial) ||
                                        network->IsShowing(AdFormat::RewardedVideo))) {
                return false;
            }
            network->backPressed = true;
            return true;
        });
    }
}

LocalAdNetwork::~LocalAdNetwork() {
    // The keyboard is used again here, so it has to outlive this network if it was found at
    // construction.
    if (keyboard != nullptr) {
        keyboard->RemoveBackTaker(backTaker);
    }
    *self = nullptr;
    // The panels are children of the overlay, so destroying it takes them along. It is null if no
    // ad was ever shown.
    if (GameObject* panels = overlay.Get()) {
        panels->Destroy();
    }
}

bool LocalAdNetwork::Initialize(std::string_view appKey, int formats, bool consent) {
    if (appKey.empty()) {
        Log::Error(Tag, "No application key; ads stay off.");
        return false;
    }
    this->consent = consent;
    for (Slot* slot : {&interstitial, &banner, &rewarded}) {
        // One shared bit is enough to pick a slot: formats 131 (3 + 128) starts the interstitial
        // and the rewarded video but not the banner, whose flag is 12. A slot started earlier is
        // left alone, so a second call can add formats without restarting loads.
        if ((formats & slot->flag) != 0 && !slot->initialized) {
            slot->initialized = true;
            StartLoading(*slot);
        }
    }
    Log::Info(Tag, settings.displayName + " started" + (testing ? " in testing mode" : "") +
                       (consent ? " with personalised ads" : " with non-personalised ads"));
    return true;
}

bool LocalAdNetwork::IsInitialized(int format) const {
    const Slot* slot = SlotOf(format);
    return slot != nullptr && slot->initialized;
}

void LocalAdNetwork::SetTesting(bool value) {
    testing = value;
}

LocalAdNetwork::Slot* LocalAdNetwork::SlotOf(int format) {
    // Reuses the const lookup; casting const away is allowed because this overload runs on a
    // non-const network.
    return const_cast<Slot*>(static_cast<const LocalAdNetwork*>(this)->SlotOf(format));
}

// Returns a single slot even for combined flags, with rewarded before banner before interstitial:
// 131 gives the rewarded slot. Unknown flags give null, which callers must check.
const LocalAdNetwork::Slot* LocalAdNetwork::SlotOf(int format) const {
    if ((format & AdFormat::RewardedVideo) != 0) {
        return &rewarded;
    }
    if ((format & (AdFormat::Banner | AdFormat::BannerBottom)) != 0) {
        return &banner;
    }
    if ((format & AdFormat::Interstitial) != 0) {
        return &interstitial;
    }
    return nullptr;
}

void LocalAdNetwork::Load(int format) {
    Slot* slot = SlotOf(format);
    // A failed slot may be loaded again right away, which cuts its retry wait short. Formats that
    // weren't initialized are ignored.
    if (slot != nullptr && slot->initialized &&
        (slot->phase == Phase::Idle || slot->phase == Phase::Failed)) {
        StartLoading(*slot);
    }
}

bool LocalAdNetwork::IsLoaded(int format) const {
    const Slot* slot = SlotOf(format);
    return slot != nullptr && slot->phase == Phase::Ready;
}

bool LocalAdNetwork::CanShow(int format, std::string_view placement) const {
    (void)placement; // every placement shows the same ads here
    const Slot* slot = SlotOf(format);
    if (slot == nullptr || slot->phase != Phase::Ready) {
        return false;
    }
    if (slot == &banner) {
        return true;
    }
    // Ending counts as busy, since the "reward earned" panel still covers the screen. The two
    // full-screen slots block each other, but a banner doesn't block them.
    const auto busy = [](const Slot& s) {
        return s.phase == Phase::Showing || s.phase == Phase::Ending;
    };
    return !busy(interstitial) && !busy(rewarded);
}

bool LocalAdNetwork::Show(int format, std::string_view placement) {
    Slot* slot = SlotOf(format);
    if (slot == nullptr || !slot->initialized) {
        return false;
    }
    if (slot == &banner) {
        // The wish outlasts this call: after a failed load Show returns false, yet the banner
        // comes up once a retry succeeds, unless Hide withdraws the wish.
        banner.wanted = true;
        if (banner.phase == Phase::Ready) {
            ShowBannerNow();
        }
        // A banner not loaded yet comes up as soon as it has loaded.
        return banner.phase == Phase::Showing || banner.phase == Phase::Loading;
    }
    if (!CanShow(format, placement)) {
        return false;
    }
    ShowFullScreen(*slot);
    return true;
}

void LocalAdNetwork::Hide(int format) {
    Slot* slot = SlotOf(format);
    if (slot != &banner) {
        return;
    }
    // Cleared before the phase check, so hiding a banner that is still loading stops it from
    // appearing later.
    banner.wanted = false;
    if (banner.phase != Phase::Showing) {
        return;
    }
    // The same banner shows again on the next request, without a new load.
    banner.phase = Phase::Ready;
    if (GameObject* panel = banner.panel.Get()) {
        panel->SetActive(false);
    }
    onBannerHidden.Invoke();
}

bool LocalAdNetwork::IsShowing(int format) const {
    const Slot* slot = SlotOf(format);
    return slot != nullptr && (slot->phase == Phase::Showing || slot->phase == Phase::Ending);
}

void LocalAdNetwork::CloseFullScreen() {
    for (Slot* slot : {&interstitial, &rewarded}) {
        if (slot->phase == Phase::Showing || slot->phase == Phase::Ending) {
            // In Ending the countdown has run out and the reward has been reported, so the close
            // counts as finished; in Showing it doesn't.
            CloseFullScreen(*slot, slot->phase == Phase::Ending);
        }
    }
}

void LocalAdNetwork::Update(float seconds) {
    // Handled before the time check, so the back key also works in a frame where no time passes.
    if (backPressed) {
        backPressed = false;
        CloseFullScreen();
    }
    // Written as a negation so that NaN is turned away together with zero and negative steps.
    if (!(seconds > 0)) {
        return;
    }
    for (Slot* slot : {&interstitial, &banner, &rewarded}) {
        Advance(*slot, seconds);
    }
}

void LocalAdNetwork::StartLoading(Slot& slot) {
    slot.phase = Phase::Loading;
    slot.timer = settings.loadSeconds;
}

void LocalAdNetwork::Loaded(Slot& slot, bool precache) {
    if (&slot == &interstitial) {
        onInterstitialLoaded.Invoke(precache);
    } else if (&slot == &banner) {
        onBannerLoaded.Invoke(precache);
    } else {
        onRewardedVideoLoaded.Invoke(precache);
    }
}

// Makes at most one timed phase change per call and drops time left over: with 1.5 seconds to
// load, a step of 2 seconds makes the slot ready, and the extra half second isn't carried on.
void LocalAdNetwork::Advance(Slot& slot, float seconds) {
    switch (slot.phase) {
    case Phase::Idle:
    case Phase::Ready:
        return;
    case Phase::Loading:
        slot.timer -= seconds;
        if (slot.timer > 0) {
            return;
        }
        if (!settings.fill) {
            slot.phase = Phase::Failed;
            slot.timer = settings.retrySeconds;
            if (&slot == &interstitial) {
                onInterstitialFailedToLoad.Invoke();
            } else if (&slot == &banner) {
                onBannerFailedToLoad.Invoke();
            } else {
                onRewardedVideoFailedToLoad.Invoke();
            }
            return;
        }
        slot.phase = Phase::Ready;
        Loaded(slot, false);
        // The phase is checked again because a handler of the loaded event may already have shown
        // the banner; showing it twice would raise onBannerShown twice.
        if (&slot == &banner && banner.wanted && banner.phase == Phase::Ready) {
            ShowBannerNow();
        }
        return;
    case Phase::Failed:
        slot.timer -= seconds;
        if (slot.timer <= 0) {
            StartLoading(slot);
        }
        return;
    case Phase::Showing:
        if (&slot == &banner) {
            banner.refresh -= seconds;
            if (banner.refresh <= 0) {
                // A new banner takes the old one's place, as networks refresh theirs.
                Loaded(banner, false);
                // A handler may have hidden the banner during the loaded event; then neither the
                // timer nor the shown event applies.
                if (banner.phase == Phase::Showing) {
                    banner.refresh = settings.bannerRefreshSeconds;
                    onBannerShown.Invoke();
                }
            }
            return;
        }
        slot.timer -= seconds;
        RefreshCountdown(slot);
        if (slot.timer > 0) {
            return;
        }
        // An interstitial has no reward to announce, so it skips Ending and closes at once; its
        // closed event carries no finished flag.
        if (&slot == &interstitial) {
            CloseFullScreen(slot, false);
            return;
        }
        // Ending is set before the reward event, so a handler that closes the ad gets a close
        // marked as finished. With the default times the video counts 15 seconds, then stays 1
        // second more.
        slot.phase = Phase::Ending;
        slot.timer = settings.rewardedEndSeconds;
        RefreshCountdown(slot);
        onRewardedVideoFinished.Invoke(settings.rewardAmount, settings.rewardName);
        return;
    case Phase::Ending:
        slot.timer -= seconds;
        if (slot.timer <= 0) {
            CloseFullScreen(slot, true);
        }
        return;
    }
}

// Makes the overlay on first need, so a network that shows nothing adds no objects to the host.
GameObject& LocalAdNetwork::Overlay() {
    if (GameObject* existing = overlay.Get()) {
        return *existing;
    }
    GameObject& made =
        LocalAdPanels::Overlay(host, settings.objectPrefix + "Overlay", settings.sortingOrder);
    overlay = Handle<GameObject>(&made);
    return made;
}

void LocalAdNetwork::ShowFullScreen(Slot& slot) {
    // The panel is built once and then only switched on and off, so the test mark is fixed by the
    // testing mode at the first show.
    if (!slot.panel) {
        const std::weak_ptr<LocalAdNetwork*> weak = self;
        auto onClose = [weak] {
            // Both checks matter: the pointer cell may be gone, or still be held elsewhere after
            // the destructor has cleared it.
            if (const auto alive = weak.lock(); alive && *alive != nullptr) {
                (*alive)->CloseFullScreen();
            }
        };
        const bool reward = &slot == &rewarded;
        const LocalAdPanels::Panel panel =
            reward ? LocalAdPanels::Rewarded(Overlay(), settings.objectPrefix, settings.displayName,
                                             testing, onClose)
                   : LocalAdPanels::Interstitial(Overlay(), settings.objectPrefix,
                                                 settings.displayName, testing, onClose);
        slot.panel = Handle<GameObject>(panel.root);
        slot.countdown = panel.countdown;
        slot.progress = panel.progress;
    }
    slot.phase = Phase::Showing;
    slot.timer = &slot == &rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
    // Done before the panel becomes active, so the text and bar from the previous ad don't flash
    // up.
    RefreshCountdown(slot);
    if (GameObject* panel = slot.panel.Get()) {
        // Makes it last among the overlay's children, after a banner or the other full-screen
        // panel.
        panel->SetAsLastSibling();
        panel->SetActive(true);
    }
    if (&slot == &interstitial) {
        onInterstitialShown.Invoke();
    } else {
        onRewardedVideoShown.Invoke();
    }
}

// Hides the panel and starts the next load before raising the event, so inside the closed handler
// the slot is already loading and no longer showing.
void LocalAdNetwork::CloseFullScreen(Slot& slot, bool finished) {
    if (GameObject* panel = slot.panel.Get()) {
        panel->SetActive(false);
    }
    // Networks load the next ad of a kind as soon as one has been used.
    StartLoading(slot);
    if (&slot == &interstitial) {
        onInterstitialClosed.Invoke();
    } else {
        onRewardedVideoClosed.Invoke(finished);
    }
}

// Callers make sure the banner is ready. The strip is built once, with the background and height
// set at that time, and the refresh interval starts anew on every show.
void LocalAdNetwork::ShowBannerNow() {
    if (!banner.panel) {
        const LocalAdPanels::Panel panel =
            LocalAdPanels::Banner(Overlay(), settings.objectPrefix, settings.displayName, testing,
                                  bannerBackground, settings.bannerHeight);
        banner.panel = Handle<GameObject>(panel.root);
    }
    banner.phase = Phase::Showing;
    banner.refresh = settings.bannerRefreshSeconds;
    if (GameObject* panel = banner.panel.Get()) {
        panel->SetActive(true);
    }
    onBannerShown.Invoke();
}

void LocalAdNetwork::RefreshCountdown(Slot& slot) {
    Text* countdown = slot.countdown.Get();
    if (&slot == &interstitial) {
        if (countdown != nullptr) {
            countdown->SetText("Closes in " + Seconds(slot.timer));
        }
        return;
    }
    // The lower bound keeps the division below from dividing by zero when the configured length is
    // 0.
    const float total = std::max(settings.rewardedSeconds, 0.001f);
    const bool ended = slot.phase == Phase::Ending;
    if (countdown != nullptr) {
        countdown->SetText(ended ? "Reward earned" : "Reward in " + Seconds(slot.timer));
    }
    if (Image* bar = slot.progress.Get()) {
        // With 15 seconds in total and 6 left the bar stands at 1 - 6/15 = 0.6; the clamp absorbs
        // a timer that has run below zero.
        bar->fillAmount = ended ? 1 : std::clamp(1 - slot.timer / total, 0.0f, 1.0f);
    }
}

} // namespace engine
