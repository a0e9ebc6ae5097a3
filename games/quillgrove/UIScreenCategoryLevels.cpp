/*
 * Lists the levels of the category whose name is passed in as screen data. Each showing returns
 * the pooled rows, looks the category up and walks its levels in order, deriving each row's state
 * from the completion of those before it. The back key leads to the category list.
 */
#include "games/quillgrove/UIScreenCategoryLevels.h"

#include "app/DebugModeData.h"
#include "app/SingletonLookup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/GameManager.h"
#include "games/quillgrove/LevelListItem.h"
#include "games/quillgrove/UIScreenController.h"

namespace Larkspur::Quillgrove {

std::string UIScreenCategoryLevels::SpacedName(std::string_view name) {
    std::string text(name);
    // Splits by position, not by looking for a digit: "Level12" becomes "Level 12". Shorter names
    // stay as they are, because inserting past the end would throw.
    if (text.size() >= 5) {
        text.insert(5, " ");
    }
    return text;
}

void UIScreenCategoryLevels::Initialize() {
    engine::GameObject* container =
        levelListContainer ? &levelListContainer->GetGameObject() : nullptr;
    levelItemObjectPool = std::make_unique<ObjectPool>(listItemTemplate, ItemsInAdvance, container);
}

void UIScreenCategoryLevels::OnShowing(const std::any& data) {
    if (!levelItemObjectPool) {
        Initialize();
    }
    if (scrollRect) {
        scrollRect->SetNormalizedPosition({0, 1});
    }
    levelItemObjectPool->ReturnAllObjectsToPool();
    GameManager* manager = FindInstance<GameManager>();
    // The pointer form of any_cast gives null instead of throwing when the data is empty or not a
    // std::string, and the list then stays empty.
    const std::string* name = std::any_cast<std::string>(&data);
    const GameManager::CategoryInfo* category =
        manager != nullptr && name != nullptr ? manager->GetCategoryInfo(*name) : nullptr;
    if (category == nullptr) {
        return;
    }
    if (levelText) {
        levelText->SetText(SpacedName(category->displayName));
    }
    const bool debug = debugModeData && debugModeData->IsDebugMode;
    bool previousDone = true;
    engine::RectTransform* scrollTo = nullptr;
    for (std::size_t i = 0; i < category->levelInfos.size(); ++i) {
        const bool completed = manager->IsLevelCompleted(*category, static_cast<int>(i));
        LevelListItem::Type type = LevelListItem::Type::Locked;
        // The first level not completed is Normal and clears the flag, which locks all after it,
        // even completed ones: done, done, open, done gives Completed, Completed, Normal, Locked.
        if (previousDone) {
            type = completed ? LevelListItem::Type::Completed : LevelListItem::Type::Normal;
            previousDone = completed;
        }
        // Debug mode overrides the result for every level, completed ones included.
        if (debug) {
            type = LevelListItem::Type::Normal;
        }
        engine::GameObject* object = levelItemObjectPool->GetObject();
        LevelListItem* item = object != nullptr ? object->GetComponent<LevelListItem>() : nullptr;
        if (item == nullptr) {
            continue;
        }
        object->SetName("LevelItem" + std::to_string(i));
        item->Setup(*category, static_cast<int>(i), type);
        object->SetActive(true);
        // Goes by completion, not by the row's type, so debug mode does not change the target.
        // With every level completed there is none, and the position set above stays.
        if (scrollTo == nullptr && !completed) {
            scrollTo = object->GetComponent<engine::RectTransform>();
        }
    }
    if (scrollRect && scrollTo != nullptr) {
        scrollRect->ScrollIntoView(*scrollTo);
    }
}

void UIScreenCategoryLevels::OnBackClicked() {
    if (auto* screens = FindInstance<UIScreenController>()) {
        screens->Show(UIScreenController::CategoriesScreenId);
    }
}

} // namespace Larkspur::Quillgrove
