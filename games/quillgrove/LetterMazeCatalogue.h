#pragma once

#include "games/quillgrove/GameManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class JSONNode;
class Resources;
} // namespace engine

namespace Larkspur::Quillgrove {

// The shipped Letter Maze catalogue (settings asset "LetterMazeCategories"): categories with
// their levels and board texts, the daily puzzles and the level pictures.
struct LetterMazeCatalogue {
    static constexpr std::string_view SettingsName = "LetterMazeCategories";

    std::vector<GameManager::CategoryInfo> categories;
    std::vector<GameManager::LevelInfo> dailyPuzzles; // the levels of the "DailyPuzzle" category
    std::string dailyPuzzleIcon;
    std::string dailyPuzzleDisplayName;
    std::vector<std::string> pictures;

    // Reads the asset and every board text it names. Entries it cannot use are logged and left
    // out; a missing or malformed asset gives an empty catalogue.
    static LetterMazeCatalogue Load(const engine::Resources& resources);
    // The same from the asset's JSON; board texts are read through `resources` when given.
    static LetterMazeCatalogue FromJson(const engine::JSONNode& json,
                                        const engine::Resources* resources);
};

} // namespace Larkspur::Quillgrove
