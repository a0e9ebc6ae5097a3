/*
 * Builds the app's analytics events as short texts and submits them to the analytics manager. Game
 * events pass through GameEvent, which joins seven fields with semicolons, and the other texts go
 * straight to Send. Send looks the manager up on each call and hands the text back, so callers can
 * see what was built. Only OpenByNotification bypasses this and calls the manager directly.
 */
#include "services/AnalyticsHelper.h"

#include "app/SingletonLookup.h"
#include "engine/core/Log.h"
#include "services/AnalyticsManager.h"

// Game4 doubles as the fallback: 4 and each id outside 1 to 3 end up there.
std::string AnalyticsHelper::GameName(int gameId) {
    switch (gameId) {
    case 1:
        return "Game1";
    case 2:
        return "Game2";
    case 3:
        return "Game3";
    default:
        return "Game4";
    }
}

// The field order is fixed, and empty fields keep their separators so later ones do not shift.
// Game 2, level 7, pack "P", quest "Q", action "Found", word "CAT" and file "F" give
// "Game2;7;P;Q;Found;CAT;F".
std::string AnalyticsHelper::GameEvent(int gameId, int level, const std::string& pack,
                                       const std::string& quest, const std::string& action,
                                       const std::string& word, const std::string& fileName) {
    // A level of 0 or below leaves its field blank, as in "Game2;;P;Q".
    const std::string levelText = level > 0 ? std::to_string(level) : std::string();
    return Send(GameName(gameId) + ";" + levelText + ";" + pack + ";" + quest + ";" + action + ";" +
                word + ";" + fileName);
}

// The return value does not tell whether the event was submitted: the text comes back even when no
// manager exists and it was dropped with a warning.
std::string AnalyticsHelper::Send(std::string text) {
    if (AnalyticsManager* manager = Larkspur::FindInstance<AnalyticsManager>()) {
        manager->SubmitData(text);
    } else {
        engine::Log::Warning("AnalyticsHelper", "No analytics manager; event dropped: " + text);
    }
    return text;
}

// The amount travels inside the action field and the word stays empty: 25 coins in game 1, level 4
// give "Game1;4;P;Q;Coin_S_25;;F".
std::string AnalyticsHelper::SpendCoin(int amount, int gameId, int level, const std::string& pack,
                                       const std::string& quest, const std::string& fileName) {
    return GameEvent(gameId, level, pack, quest, "Coin_S_" + std::to_string(amount), "", fileName);
}

std::string AnalyticsHelper::ReceiveCoin(int amount, int gameId, int level, const std::string& pack,
                                         const std::string& quest, const std::string& fileName) {
    return GameEvent(gameId, level, pack, quest, "Coin_R_" + std::to_string(amount), "", fileName);
}

std::string AnalyticsHelper::ReceiveExtraWordCoin(int amount, int gameId, int level,
                                                  const std::string& pack, const std::string& quest,
                                                  const std::string& fileName) {
    // Games 1 and 2 mark extra-word coins with their own prefix, so 5 coins become "Coin_RE_5".
    // Elsewhere the text is the same as ReceiveCoin's, and the two cannot be told apart.
    const std::string prefix = gameId == 1 || gameId == 2 ? "Coin_RE_" : "Coin_R_";
    return GameEvent(gameId, level, pack, quest, prefix + std::to_string(amount), "", fileName);
}

std::string AnalyticsHelper::CompleteLevel(int gameId, int level, const std::string& pack,
                                           const std::string& quest, const std::string& fileName) {
    return GameEvent(gameId, level, pack, quest, "Complete", "", fileName);
}

std::string AnalyticsHelper::WordFound(int gameId, int level, const std::string& pack,
                                       const std::string& quest, const std::string& word,
                                       const std::string& fileName) {
    return GameEvent(gameId, level, pack, quest, "Found", word, fileName);
}

std::string AnalyticsHelper::GetCoinFromRewardVideo() {
    // The amount is part of the literal, unlike in the gift event, so a different video reward has
    // to be changed here too.
    return Send("CoinsReceivedVideo;10");
}

std::string AnalyticsHelper::GetCoinByGift(int amount) {
    return Send("CoinsReceivedGift;" + std::to_string(amount));
}

std::string AnalyticsHelper::SpendCoinTheme(int price) {
    return Send("CoinsSpentTheme;" + std::to_string(price));
}

std::string AnalyticsHelper::OpenTheme(int index) {
    return Send("ThemeUnlock;" + std::to_string(index));
}

std::string AnalyticsHelper::RateAction(int id) {
    static const char* const choices[] = {"0", "1", "2", "R", "C"};
    // Keeps the index within the five choices; other ids return an empty string and send nothing.
    // Id 3 gives "RatePanel_R".
    if (id < 0 || id > 4) {
        return {};
    }
    return Send(std::string("RatePanel_") + choices[id]);
}

std::string AnalyticsHelper::SettingsAction(int id) {
    static const char* const choices[] = {"DP", "PP", "C", "R", "FB"};
    // The same bounds rule as in RateAction, tied to the length of this table; id 4 gives
    // "Settings_FB".
    if (id < 0 || id > 4) {
        return {};
    }
    return Send(std::string("Settings_") + choices[id]);
}

std::string AnalyticsHelper::OpenGamePreview(int game, int index) {
    if (game < 1 || game > 4) {
        return Send("");
    }
    // Game 2 with index 5 gives "PV_Game2_5"; the index is not limited here.
    return Send("PV_Game" + std::to_string(game) + "_" + std::to_string(index));
}

std::string AnalyticsHelper::OpenSettingsPreview() {
    return Send("PV_Settings");
}

std::string AnalyticsHelper::OpenThemesPreview() {
    return Send("PV_Themes");
}

std::string AnalyticsHelper::OpenStorePreview() {
    return Send("PV_Store");
}

std::string AnalyticsHelper::ConsentClick(int index) {
    return Send("Consent_" + std::to_string(index));
}

std::string AnalyticsHelper::AskFriend() {
    return Send("AskFriend");
}

void AnalyticsHelper::OpenByNotification() {
    // Without a manager the call does nothing and, unlike Send, logs no warning.
    if (AnalyticsManager* manager = Larkspur::FindInstance<AnalyticsManager>()) {
        manager->OpenByNotification();
    }
}
