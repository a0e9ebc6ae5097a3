/*
 * Connects the social service to a game-services layer, either the engine's own or a local one
 * held in ownLayer. Awake picks the layer, and the other methods go through the plain pointer,
 * whichever of the two it is. The pointer can stay null, so the calls check it: names come back
 * empty, sign-in and score reports fail through their usual callbacks, and the boards open without
 * scores.
 */
#include "services/GameServicesSocial.h"

#include "app/PopupManager.h"
#include "app/SingletonLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Paths.h"
#include "services/LeaderboardPopup.h"

std::string GameServicesSocial::GetId(Leaderboard leaderboard) const {
    switch (static_cast<int>(leaderboard)) {
    case 0:
        return leaderboardBrilliance;
    case 1:
        return leaderboardIntelligence;
    case 2:
        return leaderboardIq;
    // Board 3 ends up here, and so would a value outside 0 to 3.
    default:
        return leaderboardAbility;
    }
}

std::string GameServicesSocial::GetPlayerName() const {
    return layer != nullptr ? layer->PlayerName() : std::string();
}

std::string GameServicesSocial::GetPlayerID() const {
    return layer != nullptr ? layer->PlayerId() : std::string();
}

bool GameServicesSocial::IsAuthenticated() const {
    return layer != nullptr && layer->IsSignedIn();
}

void GameServicesSocial::TryLogin() {
    if (layer == nullptr) {
        SignInCallback(false);
        return;
    }
    // The answer may arrive after this component is gone, so the callback holds a handle and tests
    // it instead of capturing this.
    layer->SignIn([self = engine::Handle<GameServicesSocial>(this)](bool result) {
        if (self) {
            self->SignInCallback(result);
        }
    });
}

void GameServicesSocial::ReportScore(const std::string& leaderboard, int newScore) {
    // Captures nothing, so it can still run after this object is destroyed.
    const auto done = [](bool ok) {
        engine::Log::Info("",
                          std::string("Leaderboard update success: ") + (ok ? "True" : "False"));
    };
    if (layer == nullptr) {
        done(false);
        return;
    }
    layer->ReportScore(leaderboard, static_cast<std::int64_t>(newScore), done);
}

void GameServicesSocial::ShowLeaderboard(const std::string& leaderboard) {
    Larkspur::PopupManager* popups = Larkspur::FindInstance<Larkspur::PopupManager>();
    LeaderboardPopup* popup = popups != nullptr ? LeaderboardPopup::FindOrAdd(*popups) : nullptr;
    if (popup == nullptr) {
        engine::Log::Warning("SocialService", "No popups in this scene; the boards stay closed.");
        return;
    }
    LeaderboardPopup::Content content;
    content.playerName = GetPlayerName();
    content.highlightId = leaderboard;
    // Filled in board order 0 to 3, since the popup matches its rows by position. Without a layer
    // the score is nullopt, which the popup shows as "No score yet".
    for (int board = 0; board < LeaderboardPopup::BoardCount; ++board) {
        const std::string id = GetId(static_cast<Leaderboard>(board));
        content.rows.push_back({LeaderboardPopup::TitleOf(board), LeaderboardPopup::GameOf(board),
                                id, layer != nullptr ? layer->Score(id) : std::nullopt});
    }
    popups->Show(LeaderboardPopup::Id, {content});
}

void GameServicesSocial::Awake() {
    SocialService::Awake();
    // A copy stops here, before it could set up a second local layer on the same boards file.
    if (!IsTheInstance()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    layer = engine.Services().Find<engine::GameServices>();
    if (layer != nullptr) {
        return;
    }
    auto* files = engine.Services().Find<engine::FileSystem>();
    const auto* paths = engine.Services().Find<engine::Paths>();
    if (files == nullptr || paths == nullptr) {
        engine::Log::Error("SocialService", "No file system or data folder; no leaderboards.");
        return;
    }
    ownLayer = std::make_unique<engine::LocalGameServices>(
        *files, paths->DataDir() / "leaderboards.json",
        engine::LocalPlayer{localPlayerId, localPlayerName});
    layer = ownLayer.get();
}
