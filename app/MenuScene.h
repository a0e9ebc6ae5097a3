#pragma once

#include "app/ShellParts.h"

namespace engine {
class Scene;
}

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

    static void Build(engine::Scene& scene, const ShellParts::Context& context);
};
