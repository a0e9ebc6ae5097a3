#pragma once

#include "app/Popup.h"
#include "app/PopupInfo.h"
#include "engine/core/Handle.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace Larkspur {
class PopupManager;
}

// The rating prompt "rate_game": asks whether the player enjoys the game; a yes leads to the
// rate panel (the store page), a no to the dislike panel (a mail to support). Closable with the
// back key.
class RatePopup final : public Larkspur::Popup {
public:
    static constexpr std::string_view Id = "rate_game";
    static constexpr std::string_view SupportSubject = "Glyph Garden (Android Support)";

    // Builds the popup (object "rate_game") on `canvas`; add the result to the scene's list.
    static Larkspur::PopupInfo Add(engine::GameObject& canvas);
    // The scene's rating popup, built on first use when its list has none.
    static RatePopup* FindOrAdd(Larkspur::PopupManager& popups);

    engine::Handle<engine::GameObject> mainPanel;
    engine::Handle<engine::GameObject> ratePanel;
    engine::Handle<engine::GameObject> dislikePanel;

    // Settings: the app's store page (its own package id) and the support address.
    std::string storeUrl = "https://play.google.com/store/apps/details?id=com.larkspur.glyphgarden";
    std::string supportEmail = "support@larkspur.example";

    // The mail the contact button opens, for a device model and device identifier.
    static std::string ContactMailBody(std::string_view deviceModel, std::string_view guid);

    void ShowRatePanel();
    void ShowDislikePanel();
    void RateGame();
    void ContactUs();

protected:
    void OnShowing(const std::vector<std::any>& inData) override;

private:
    void ShowPanel(const engine::Handle<engine::GameObject>& panel);
};
