#pragma once

#include "engine/platform/GameServices.h"
#include "services/SocialService.h"

#include <memory>
#include <string>

// The social service over the engine's game-services layer: the one the engine's services
// provide, or else a local one that keeps the boards in "leaderboards.json" in the data folder.
// Boards open in the scene's "leaderboard" popup (LeaderboardPopup), built on first use in a scene
// whose popup list has none.
class GameServicesSocial final : public SocialService {
public:
    // Settings of the build: the boards' identifiers, and the player the local layer signs in.
    std::string leaderboardBrilliance = "GGLB-Brilliance-01";
    std::string leaderboardIntelligence = "GGLB-Intelligence1";
    std::string leaderboardIq = "GGLB-IQ-0000000003";
    std::string leaderboardAbility = "GGLB-Ability-00004";
    std::string localPlayerId = "local-player";
    std::string localPlayerName = "Gardener";

    std::string GetId(Leaderboard leaderboard) const override;
    std::string GetPlayerName() const override;
    std::string GetPlayerID() const override;
    void ShowLeaderboard(const std::string& leaderboard) override;
    void ReportScore(const std::string& leaderboard, int newScore) override;
    void TryLogin() override;
    bool IsAuthenticated() const override;

    // The layer in use; null only on a copy that is removing itself.
    engine::GameServices* Layer() const { return layer; }

protected:
    void Awake() override;

private:
    engine::GameServices* layer = nullptr;
    std::unique_ptr<engine::GameServices> ownLayer;
};
