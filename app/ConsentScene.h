#pragma once

#include "app/ShellParts.h"

namespace engine {
class Scene;
}

// Builds the consent page ("GDPR"): the main panel with the consent text, the privacy link and
// the yes and no buttons; a yes panel and a no panel, each with a close button that goes on to
// the menu.
class ConsentScene {
public:
    static void Build(engine::Scene& scene, const ShellParts::Context& context);
};
