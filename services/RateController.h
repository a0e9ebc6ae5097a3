#pragma once

#include "app/SingletonComponent.h"
#include "engine/core/ScopedConnections.h"

#include <string_view>

namespace engine {
class Scene;
}

// The rating prompt between levels: shown once enough play has passed since it was last shown
// (or its clock started), never again once the player chose to rate. One per run; survives
// scene loads; a later copy removes its object.
class RateController final : public Larkspur::SingletonComponent<RateController> {
public:
    static constexpr std::string_view RateKey = "rate";
    static constexpr std::string_view LastShowKey = "last_rate_show";

    // A root "RateController" in `scene`; every scene adds one.
    static void AddTo(engine::Scene& scene);

    // Seconds of play between prompts; the remote value replaces it when that is not 0.
    int ratePanelFrequency = 600;

    // Opens "rate_game" when it is due; true when it did. The first call on a fresh install only
    // starts the clock.
    bool ShowPopup();
    // "rate" = 1 (the player chose to rate) or 0.
    void SetRateState(bool rated);

protected:
    void Awake() override;
    void Start() override;

private:
    void SubscribeRemoteSettings();
    void CheckServerSettings();

    bool remoteSubscribed = false;
    engine::ScopedConnections connections;
};
