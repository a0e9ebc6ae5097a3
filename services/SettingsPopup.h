#pragma once

#include "app/Popup.h"
#include "app/PopupInfo.h"
#include "engine/core/Handle.h"
#include "engine/core/ScopedConnections.h"

#include <any>
#include <array>
#include <string>
#include <string_view>
#include <vector>

class SettingsToggle;

namespace engine {
class GameObject;
}

namespace Larkspur::Tilestack {

// The settings popup: switches for music, sound effects and reminders, and the data-privacy,
// privacy-policy, rate, like and support actions. The support mail carries the player's place
// in the game they played last (the context texts the game managers keep here), the device and
// the device identifier.
class SettingsPopup final : public Popup {
public:
    static constexpr std::string_view Id = "settings";
    static constexpr std::string_view SupportSubject = "Glyph Garden (Android Support)";
    static constexpr std::string_view SocialAppPackage = "com.facebook.katana";

    // Builds the popup (object "settings") on `canvas`; add the result to the scene's list.
    static PopupInfo Add(engine::GameObject& canvas);

    engine::Handle<SettingsToggle> musicToggle;
    engine::Handle<SettingsToggle> soundToggle;
    engine::Handle<SettingsToggle> notificationToggle;

    // Settings: where the actions lead.
    std::string privacyPolicyUrl = "https://larkspur.example/glyphgarden/privacy";
    std::string storeUrl = "https://play.google.com/store/apps/details?id=com.larkspur.glyphgarden";
    std::string supportEmail = "support@larkspur.example";
    std::string socialAppUrl = "https://m.facebook.com/glyphgarden";
    std::string socialWebUrl = "https://www.facebook.com/glyphgarden";

    // The game context texts, games 1 to 4: each game manager writes its own when a level
    // starts and clears it when its state is saved or the player backs out.
    static void SetGameContext(int game, std::string text);
    static const std::string& GameContext(int game);
    // The first non-empty context (games 1, 2, 3, 4) followed by "\n", or "".
    static std::string GetData();
    // The support mail's body for a context (GetData), device model and device identifier.
    static std::string SupportMailBody(std::string_view context, std::string_view deviceModel,
                                       std::string_view guid);
    // The mailto link SendEmail opens, for the current context, device and identifier.
    std::string SupportMailLink() const;

    void OnMusicValueChanged(bool isOn);
    void OnSoundEffectsValueChanged(bool isOn);
    void OnNotificationValueChanged(bool isOn);
    void SettingsAction(int id);
    void OpenDataPrivacy();
    void OpenPrivacy();
    void SendEmail();
    void Rate();
    void FacebookLike();

protected:
    void Start() override;
    void OnShowing(const std::vector<std::any>& inData) override;

private:
    void SyncToggles();

    static inline std::array<std::string, 4> gameContexts;
    bool subscribed = false;
    engine::ScopedConnections connections;
};

} // namespace Larkspur::Tilestack
