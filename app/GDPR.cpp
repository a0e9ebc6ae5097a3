/*
 * Fills in the consent text, turns either answer into two stored integers and passes the privacy
 * link to the subscribers of a static event.
 */
#include "app/GDPR.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"

namespace {
constexpr std::string_view Tag = "GDPR";
}

void GDPR::Start() {
    if (engine::Text* page = text.Get()) {
        page->SetText(std::string(Title) + mainString);
    }
}

void GDPR::Answer(bool agreed) {
    if (auto* prefs = GetEngine().Services().Find<engine::Preferences>()) {
        prefs->SetInt("result_gdpr", 1);
        prefs->SetInt("result_gdpr_sdk", agreed ? 1 : 0);
        // Written now: an answer the player gave must not be asked for again after a crash.
        prefs->Save();
    } else {
        engine::Log::Error(Tag, "No preferences store; the answer is not recorded.");
    }
    // Reached with or without a preferences store, so the player can go on even when the answer
    // could not be kept.
    if (engine::GameObject* panel = mainPanel.Get()) {
        panel->SetActive(false);
    }
}

void GDPR::Yes() {
    Answer(true);
}

void GDPR::No() {
    Answer(false);
}

void GDPR::OpenPrivacyPolicy() {
    engine::Log::Info(Tag, "Opening " + privacyPolicyUrl);
    OnOpenUrl().Invoke(privacyPolicyUrl);
}

void GDPR::Close() {
    GetEngine().Scenes().LoadScene("AppodealDemo");
}

engine::Event<const std::string&>& GDPR::OnOpenUrl() {
    // Made on the first call and shared by all pages, so a subscriber can register before any page
    // exists.
    static engine::Event<const std::string&> event;
    return event;
}
