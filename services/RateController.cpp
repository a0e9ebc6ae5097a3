/*
 * Decides when the rating prompt is due and opens it. The clock is analytics' play time, compared
 * with the play time stored at the last showing, so time away from the game does not count. The
 * remote settings can change the spacing while the game runs.
 */
#include "services/RateController.h"

#include "app/PopupIds.h"
#include "app/PopupManager.h"
#include "app/SingletonLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "services/AnalyticsManager.h"
#include "services/RatePopup.h"
#include "services/ServerSettingsController.h"

namespace {
constexpr std::string_view Tag = "RateController";
}

void RateController::AddTo(engine::Scene& scene) {
    scene.CreateObject("RateController").AddComponent<RateController>();
}

void RateController::Awake() {
    if (!KeepFirstAcrossScenes()) {
        return;
    }
    SubscribeRemoteSettings();
}

void RateController::Start() {
    // The settings controller may not exist yet when Awake runs, so Start tries again;
    // remoteSubscribed prevents a double connection.
    if (IsTheInstance()) {
        SubscribeRemoteSettings();
    }
}

void RateController::SubscribeRemoteSettings() {
    if (remoteSubscribed) {
        return;
    }
    if (ServerSettingsController* remote = Larkspur::FindInstance<ServerSettingsController>()) {
        remoteSubscribed = true;
        connections += remote->onGameSettingsParse.Add([this] { CheckServerSettings(); });
    }
}

void RateController::CheckServerSettings() {
    const ServerSettingsController* remote = Larkspur::FindInstance<ServerSettingsController>();
    // Zero means that no remote value is set, and the current spacing stays.
    if (remote == nullptr || remote->ratePanelFrequency == 0) {
        return;
    }
    if (remote->ratePanelFrequency < 0) {
        // A negative spacing would show the prompt after every level.
        engine::Log::Warning(Tag, "Ignoring a negative remote rate panel frequency.");
        return;
    }
    ratePanelFrequency = remote->ratePanelFrequency;
}

bool RateController::ShowPopup() {
    auto* prefs = GetEngine().Services().Find<engine::Preferences>();
    if (prefs == nullptr || prefs->GetInt(RateKey, 0) == 1) {
        return false;
    }
    const AnalyticsManager* analytics = Larkspur::FindInstance<AnalyticsManager>();
    const int playTime = analytics != nullptr ? analytics->playerData.play_time : 0;
    const int last = prefs->GetInt(LastShowKey, 0);
    // Zero stands for a clock not yet started. If play time is itself 0 here, the stored value
    // stays 0 and the next call starts the clock again.
    if (last == 0) {
        prefs->SetInt(std::string(LastShowKey), playTime);
        return false;
    }
    // With a spacing of 600 and a last showing at 120, a call at 700 is too early (580) and one at
    // 720 is due (600).
    if (playTime - last < ratePanelFrequency) {
        return false;
    }
    Larkspur::PopupManager* popups = Larkspur::FindInstance<Larkspur::PopupManager>();
    // Checked before the time is written, so a scene without popups does not use up the turn and
    // the next call tries again.
    if (popups == nullptr || RatePopup::FindOrAdd(*popups) == nullptr) {
        engine::Log::Warning(Tag, "No popups in this scene; the rating prompt waits.");
        return false;
    }
    popups->Show(Larkspur::PopupIds::RateGame);
    prefs->SetInt(std::string(LastShowKey), playTime);
    return true;
}

void RateController::SetRateState(bool rated) {
    if (auto* prefs = GetEngine().Services().Find<engine::Preferences>()) {
        prefs->SetInt(std::string(RateKey), rated ? 1 : 0);
    }
}
