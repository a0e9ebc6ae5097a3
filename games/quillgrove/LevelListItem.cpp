/*
 * Fills a level row from its category and turns a click into starting that level. Setup stores the
 * category name, index and type that OnClick reads later, so it has to run before the row can be
 * clicked usefully.
 */
#include "games/quillgrove/LevelListItem.h"

#include "app/SingletonLookup.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/UIScreenController.h"
#include "games/quillgrove/Utilities.h"

#include <algorithm>

namespace Larkspur::Quillgrove {

std::string LevelListItem::DisplayName(std::string_view levelName) {
    std::string text(levelName);
    std::replace(text.begin(), text.end(), '_', ' ');
    return UiFactory::UpperCase(text);
}

void LevelListItem::Setup(const GameManager::CategoryInfo& category, int index, Type levelType) {
    categoryName = category.name;
    displayCategoryName = category.displayName;
    levelIndex = index;
    type = levelType;
    // An index outside the list yields an empty name instead of an out-of-range read: with five
    // levels, 0 to 4 are looked up, while -1 and 5 are not.
    const std::string name = index >= 0 && index < static_cast<int>(category.levelInfos.size())
                                 ? category.levelInfos[static_cast<std::size_t>(index)].category
                                 : std::string();
    if (iconImage) {
        iconImage->sprite = Utilities::GetSublevelSprite(name).value_or("");
    }
    if (levelText) {
        levelText->SetText(DisplayName(name));
    }
    // Both badges are switched on or off on every call, so a row set up again for another level
    // doesn't keep its old mark.
    if (completedImage) {
        completedImage->GetGameObject().SetActive(type == Type::Completed);
    }
    if (lockedImage) {
        lockedImage->GetGameObject().SetActive(type == Type::Locked);
    }
}

void LevelListItem::OnClick() {
    if (type == Type::Locked) {
        return;
    }
    // The level is started before the game screen is shown. Each step is skipped if its singleton
    // isn't found.
    if (auto* manager = FindInstance<GameManager>()) {
        manager->StartLevel(categoryName, levelIndex);
    }
    if (auto* screens = FindInstance<UIScreenController>()) {
        screens->Show(UIScreenController::GameScreenId);
    }
}

} // namespace Larkspur::Quillgrove
