#pragma once

#include "engine/core/Component.h"

namespace engine {
class Scene;
}

// Attaches the platform's leaderboard service (GameServicesSocial) to its own object at creation.
class PlatformServiceController final : public engine::Component {
public:
    // A "PlatformServiceController" root in `scene`; every scene adds one, so any scene can be
    // the first (the service of a later one removes itself).
    static void AddTo(engine::Scene& scene);

protected:
    void Awake() override;
};
