#pragma once

#include "app/SingletonComponent.h"

#include <string>

// The player's sign-in and the four leaderboards (one per game), over the platform's game
// services. One instance for the whole run: the first one created wins and survives scene loads;
// a later one removes itself. Signs in once when it starts.
class SocialService : public Larkspur::SingletonComponent<SocialService> {
public:
    enum class Leaderboard { Brilliance = 0, Intelligence = 1, Iq = 2, Ability = 3 };

    // 0, 1, 2 give the first three identifiers; anything else the Ability board's.
    virtual std::string GetId(Leaderboard leaderboard) const = 0;
    // "" while signed out.
    virtual std::string GetPlayerName() const = 0;
    virtual std::string GetPlayerID() const = 0;
    virtual void ShowLeaderboard(const std::string& leaderboard) = 0;
    // Opens the board when signed in, otherwise retries the sign-in (and opens nothing).
    virtual void ShowLeaderboardUI(Leaderboard leaderboard);
    // Reports when signed in; otherwise the score is dropped with a log line (nothing is queued).
    virtual void SetLeaderboardScore(Leaderboard leaderboard, int newScore);
    virtual void ReportScore(const std::string& leaderboard, int newScore) = 0;
    virtual void TryLogin() = 0;
    virtual void SignInCallback(bool result);
    virtual bool IsAuthenticated() const = 0;

protected:
    void Awake() override;
    void Start() override;
};
