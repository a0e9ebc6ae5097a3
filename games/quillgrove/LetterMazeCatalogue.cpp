/*
 * Turns the catalogue's JSON into the category, level and daily puzzle records that the game
 * manager takes over. Load fetches the settings and passes them to FromJson, which can also be
 * called directly with JSON from elsewhere. Bad entries are skipped one by one, so a single faulty
 * category does not cost the player the rest.
 */
#include "games/quillgrove/LetterMazeCatalogue.h"

#include "engine/core/Log.h"
#include "engine/json/JSONNode.h"
#include "engine/platform/Resources.h"

namespace Larkspur::Quillgrove {

namespace {

constexpr std::string_view Tag = "LetterMazeCatalogue";

// Keeps the order and any duplicates but drops empty strings and items of other types, so ["CAT",
// "", 7, "DOG"] gives CAT and DOG.
std::vector<std::string> Texts(const engine::JSONNode& list) {
    std::vector<std::string> texts;
    for (const engine::JSONNode& item : list.Items()) {
        if (item.IsString() && !item.AsStringView().empty()) {
            texts.push_back(item.AsString());
        }
    }
    return texts;
}

} // namespace

LetterMazeCatalogue LetterMazeCatalogue::Load(const engine::Resources& resources) {
    if (std::optional<engine::JSONNode> json = resources.LoadSettings(SettingsName)) {
        return FromJson(*json, &resources);
    }
    engine::Log::Error(Tag, "No Letter Maze catalogue: the game has no levels.");
    return {};
}

LetterMazeCatalogue LetterMazeCatalogue::FromJson(const engine::JSONNode& json,
                                                  const engine::Resources* resources) {
    LetterMazeCatalogue catalogue;
    catalogue.pictures = Texts(json["pictures"]);
    for (const engine::JSONNode& entry : json["categories"].Items()) {
        GameManager::CategoryInfo category;
        category.name = entry["name"].AsString();
        if (category.name.empty()) {
            engine::Log::Warning(Tag, "Left out a category without a name.");
            continue;
        }
        category.displayName = entry["displayName"].AsString();
        if (category.displayName.empty()) {
            category.displayName = category.name;
        }
        category.description = entry["description"].AsString();
        category.icon = entry["icon"].AsString();
        for (const engine::JSONNode& levelEntry : entry["levels"].Items()) {
            GameManager::LevelInfo level;
            // Read from the level's own entry; it is not filled in from the enclosing category.
            level.category = levelEntry["category"].AsString();
            level.words = Texts(levelEntry["words"]);
            const std::string asset = levelEntry["textAsset"].AsString();
            // Without resources the level still gets its words, but textAssets keeps its default.
            if (resources != nullptr && !asset.empty()) {
                level.textAssets = resources->LoadText(asset);
            }
            // A level whose board cannot be read stays listed: starting it is logged and refused.
            category.levelInfos.push_back(std::move(level));
        }
        // Must run before the move below, which empties the record. The daily category is copied,
        // so it also stays in the general list; if the name occurs twice, the later entry wins.
        if (category.name == GameManager::dailyPuzzleId) {
            catalogue.dailyPuzzles = category.levelInfos;
            catalogue.dailyPuzzleIcon = category.icon;
            catalogue.dailyPuzzleDisplayName = category.displayName;
        }
        catalogue.categories.push_back(std::move(category));
    }
    return catalogue;
}

} // namespace Larkspur::Quillgrove
