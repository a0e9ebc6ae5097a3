/*
 * Fixes the strings by which sounds are requested, so callers and the player's list can share one
 * spelling. Lookup compares whole strings, so "word_correct" and "word-correct" are two different
 * sounds.
 */
#pragma once

#include <array>
#include <string_view>

// Ids of the sound player's sound list. Rim Link has hyphenated forms of its own for the word
// results.
namespace Larkspur::SoundIds {

inline constexpr std::string_view BtnClick = "btn-click";
inline constexpr std::string_view TileSelected = "tile-selected";
inline constexpr std::string_view TileDeselected = "tile-deselected";
inline constexpr std::string_view WordCorrect = "word_correct";
inline constexpr std::string_view WordInvalid = "word_invalid";
inline constexpr std::string_view WordAlreadyFound = "word_already_found";
inline constexpr std::string_view WordExtra = "word_extra";
inline constexpr std::string_view RimWordCorrect = "word-correct";
inline constexpr std::string_view RimWordInvalid = "word-invalid";
inline constexpr std::string_view RimWordAlreadyFound = "word-already-found";
inline constexpr std::string_view LetterSelected = "letter-selected";
inline constexpr std::string_view HintUsed = "hint_used";
inline constexpr std::string_view Coin = "coin";
inline constexpr std::string_view CoinsAwarded = "coins-awarded";

// The size is written out, so a new id needs both an entry here and a higher count. An extra entry
// alone fails to compile, while a count that is too high leaves default-constructed views at the
// end.
inline constexpr std::array<std::string_view, 14> All = {
    BtnClick,         TileSelected, TileDeselected, WordCorrect,    WordInvalid,
    WordAlreadyFound, WordExtra,    RimWordCorrect, RimWordInvalid, RimWordAlreadyFound,
    LetterSelected,   HintUsed,     Coin,           CoinsAwarded};

} // namespace Larkspur::SoundIds
