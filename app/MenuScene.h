#pragma once

#include "app/PopupInfo.h"
#include "app/ShellParts.h"

#include <functional>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

// Builds the menu ("AppodealDemo", scene 0): the title, one card per game (scenes 1 to 4), the
// themes and settings buttons, the coin counter and the "quit" and "settings" popups.
class MenuScene {
public:
    struct GameCard {
        const char* objectName;
        const char* title;
        const char* blurb;
        int scene;
    };
    static const GameCard Cards[4];

    // Builds the "settings" popup on the menu's canvas; the program passes the settings
    // service's. Without one the menu keeps a plain popup with a close button.
    using PopupMaker = std::function<Larkspur::PopupInfo(engine::GameObject& canvas)>;

    static void Build(engine::Scene& scene, const ShellParts::Context& context,
                      const PopupMaker& settingsPopup = {});
};
