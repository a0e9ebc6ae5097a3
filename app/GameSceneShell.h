#pragma once

#include "app/ShellParts.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

// What the shell puts into every game scene and the themes scene: the services, the scene
// controller, a canvas named after the scene with a header (back control top left, the title,
// the coin counter top right), the back key, the wallet and the popup list with
// "not_enough_coins". The games build their boards, screens and popups in `fill`, which runs
// after the wallet exists and before the popup manager is made over the listed popups.
class GameSceneShell {
public:
    struct Parts {
        engine::GameObject* canvas = nullptr;
        engine::GameObject* content = nullptr; // below the header, for the game's screens
    };

    using Filler = std::function<void(Parts& parts, std::vector<Larkspur::PopupInfo>& popups)>;

    static Parts Build(engine::Scene& scene, const ShellParts::Context& context,
                       const std::string& title, const Filler& fill = {});
};
