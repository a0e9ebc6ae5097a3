/*
 * Names the popups as compile-time string constants and gathers them in one array, so code can
 * refer to a single id or loop over the set.
 */
#pragma once

#include <array>
#include <string_view>

// Ids the scenes' popup lists register; callers open popups by these exact strings.
namespace Larkspur::PopupIds {

inline constexpr std::string_view Quit = "quit";
inline constexpr std::string_view Consent = "consent";
inline constexpr std::string_view DailyGift = "daily_gift";
inline constexpr std::string_view NotEnoughCoins = "not_enough_coins";
inline constexpr std::string_view RateGame = "rate_game";
inline constexpr std::string_view Help = "help";
inline constexpr std::string_view RewardAdGranted = "reward_ad_granted";
inline constexpr std::string_view ExtraWords = "extra_words";
inline constexpr std::string_view LevelComplete = "level_complete";
inline constexpr std::string_view UnlockTheme = "unlock_theme";

// The size is written out: an eleventh id needs it raised or the initialiser won't compile, and a
// removed one needs it lowered.
inline constexpr std::array<std::string_view, 10> All = {
    Quit, Consent,         DailyGift,  NotEnoughCoins, RateGame,
    Help, RewardAdGranted, ExtraWords, LevelComplete,  UnlockTheme};

} // namespace Larkspur::PopupIds
