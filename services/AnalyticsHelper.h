#pragma once

#include <string>

// Builds the analytics event texts and hands them to AnalyticsManager::SubmitData. Each builder
// returns the text it sent ("" when it sent nothing). Also holds the per-game points caches the
// game managers write whenever their points change.
class AnalyticsHelper {
public:
    static inline int Brilliance = 0;   // game 1
    static inline int Intelligence = 0; // game 2
    static inline int IQ = 0;           // game 3
    static inline int Ability = 0;      // game 4

    // "Game1".."Game3" for 1..3, "Game4" for any other id.
    static std::string GameName(int gameId);

    static std::string SpendCoin(int amount, int gameId, int level, const std::string& pack,
                                 const std::string& quest, const std::string& fileName);
    static std::string ReceiveCoin(int amount, int gameId, int level, const std::string& pack,
                                   const std::string& quest, const std::string& fileName);
    // Only games 1 and 2 tell extra-word rewards apart.
    static std::string ReceiveExtraWordCoin(int amount, int gameId, int level,
                                            const std::string& pack, const std::string& quest,
                                            const std::string& fileName);
    static std::string CompleteLevel(int gameId, int level, const std::string& pack,
                                     const std::string& quest, const std::string& fileName);
    static std::string WordFound(int gameId, int level, const std::string& pack,
                                 const std::string& quest, const std::string& word,
                                 const std::string& fileName);
    static std::string GetCoinFromRewardVideo();
    static std::string GetCoinByGift(int amount);
    static std::string SpendCoinTheme(int price);
    static std::string OpenTheme(int index);
    static std::string RateAction(int id);
    static std::string SettingsAction(int id);
    // Games other than 1..4 send an empty event text.
    static std::string OpenGamePreview(int game, int index);
    static std::string OpenSettingsPreview();
    static std::string OpenThemesPreview();
    static std::string OpenStorePreview();
    static std::string ConsentClick(int index);
    static std::string AskFriend();
    // "GameOpenN" one second later.
    static void OpenByNotification();

private:
    static std::string GameEvent(int gameId, int level, const std::string& pack,
                                 const std::string& quest, const std::string& action,
                                 const std::string& word, const std::string& fileName);
    static std::string Send(std::string text);
};
