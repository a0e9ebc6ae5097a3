#pragma once

#include "app/DebugMode.h"
#include "app/DebugModeData.h"
#include "app/PopupInfo.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Vector2.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Scene;
} // namespace engine

namespace Larkspur {
class Popup;
class PopupManager;
namespace Tilestack {
class CoinAnimationManager;
}
} // namespace Larkspur

class ScenesController;

// The pieces every scene builder of the app shell shares.
class ShellParts {
public:
    // What the builders share across scenes for the whole run.
    struct Context {
        std::shared_ptr<DebugModeData> debugModeData = std::make_shared<DebugModeData>();
        DebugMode::Role role = DebugMode::Role::User;
    };

    // A popup's frame: the root (named after the popup id, which carries the popup component), a
    // dimmed backdrop that takes stray taps, and the card that scales in.
    struct PopupFrame {
        engine::GameObject* root = nullptr;
        engine::GameObject* container = nullptr;
        engine::GameObject* buttons = nullptr; // a row along the card's bottom
    };

    // The long-lived services (save store, sound player, back-key event, debug switch); every
    // scene adds them first so any scene can be the first one loaded. Later copies remove
    // themselves.
    static void AddServices(engine::Scene& scene, const Context& context);
    static ScenesController& AddScenesController(engine::Scene& scene, const Context& context);

    // The coin counter in the canvas's top-right corner: a pill with the coin and the text
    // "CoinsText", and the CoinAnimationManager on the "CoinCounter" object.
    static Larkspur::Tilestack::CoinAnimationManager& AddCoinCounter(engine::GameObject& canvas);
    // The layer flying coins move in, drawn above what the canvas holds so far.
    static void AddCoinFlightLayer(engine::GameObject& canvas,
                                   Larkspur::Tilestack::CoinAnimationManager& counter);
    // The wallet object; add it after the coin counter so it shows the loaded count at once.
    static void AddWallet(engine::Scene& scene);

    // A popup frame of that size with a title and body text.
    static PopupFrame MakePopupFrame(engine::GameObject& canvas, std::string_view id,
                                     engine::Vector2 size, std::string_view title,
                                     std::string_view body);
    // Puts the popup component T on the frame's root, with the shared show animation.
    template <class T> static T& AttachPopup(const PopupFrame& frame) {
        return frame.root->AddComponentWith<T>([&](T& popup) { ConfigurePopup(popup, frame); });
    }
    static void ConfigurePopup(Larkspur::Popup& popup, const PopupFrame& frame);
    // Button number `slot` (from 0) of `slots` side by side in the frame's row.
    static engine::Button& AddPopupButton(const PopupFrame& frame, std::string name,
                                          std::string_view label, bool primary, int slot,
                                          int slots);
    // An entry of the popup list.
    static Larkspur::PopupInfo InfoOf(std::string_view id, Larkspur::Popup& popup);
    // The scene's popup manager over the popups already made.
    static Larkspur::PopupManager& AddPopupManager(engine::Scene& scene,
                                                   std::vector<Larkspur::PopupInfo> popups);
    // "not_enough_coins": a popup with no behaviour of its own and one button that closes it.
    static Larkspur::PopupInfo AddNotEnoughCoinsPopup(engine::GameObject& canvas);
};
