/*
 * Holds the sign-in rules shared by the platform services: boards and scores go through only when
 * the player is authenticated, and one instance signs in at start.
 */
#include "services/SocialService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void SocialService::ShowLeaderboardUI(Leaderboard leaderboard) {
    if (IsAuthenticated()) {
        ShowLeaderboard(GetId(leaderboard));
    } else {
        TryLogin();
    }
}

void SocialService::SetLeaderboardScore(Leaderboard leaderboard, int newScore) {
    if (IsAuthenticated()) {
        ReportScore(GetId(leaderboard), newScore);
    } else {
        engine::Log::Warning("", "Cannot report leaderboard score: not authenticated");
    }
}

void SocialService::SignInCallback(bool result) {
    engine::Log::Info("", std::string("Authenticate result: ") + (result ? "True" : "False"));
}

void SocialService::Awake() {
    if (!IsTheInstance()) {
        Destroy();
        return;
    }
    // Only a root object is kept here; under a parent, the service lives as long as that parent.
    if (GetGameObject().Parent() == nullptr) {
        GetGameObject().DontDestroyOnLoad();
    }
}

void SocialService::Start() {
    // Checked again so that a duplicate never starts a sign-in.
    if (IsTheInstance()) {
        TryLogin();
    }
}
