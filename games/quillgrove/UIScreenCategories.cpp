/*
 * Fills the category list from the game manager's categories each time the screen is shown, using
 * pooled rows. Rows from the previous showing go back to the pool first, then each category except
 * the daily puzzle gets one. The back key leads to the main screen.
 */
#include "games/quillgrove/UIScreenCategories.h"

#include "app/SingletonLookup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "games/quillgrove/CategoryListItem.h"
#include "games/quillgrove/GameManager.h"
#include "games/quillgrove/UIScreenController.h"

namespace Larkspur::Quillgrove {

void UIScreenCategories::Initialize() {
    engine::GameObject* container =
        categoriesListContainer ? &categoriesListContainer->GetGameObject() : nullptr;
    categoryItemObjectPool =
        std::make_unique<ObjectPool>(listItemTemplate, ItemsInAdvance, container);
}

void UIScreenCategories::OnShowing(const std::any& data) {
    (void)data;
    // Covers a showing that comes before Initialize, since the pool is needed below.
    if (!categoryItemObjectPool) {
        Initialize();
    }
    if (scrollRect) {
        // Set before the rows are built, so the list keeps this position when no category is open.
        scrollRect->SetNormalizedPosition({0, 1});
    }
    categoryItemObjectPool->ReturnAllObjectsToPool();
    GameManager* manager = FindInstance<GameManager>();
    if (manager == nullptr) {
        return;
    }
    engine::RectTransform* lastUnlocked = nullptr;
    int index = 0;
    for (const GameManager::CategoryInfo& category : manager->categoryInfos) {
        if (category.name == GameManager::dailyPuzzleId) {
            continue;
        }
        engine::GameObject* object = categoryItemObjectPool->GetObject();
        CategoryListItem* item =
            object != nullptr ? object->GetComponent<CategoryListItem>() : nullptr;
        if (item == nullptr) {
            continue;
        }
        // The index advances only for rows really set up, so skipped categories leave no gap in
        // the names.
        object->SetName("CategoryItem" + std::to_string(index++));
        item->Setup(category);
        object->SetActive(true);
        if (category.isOpenned) {
            // Overwritten by each open category, so the last one in list order remains.
            lastUnlocked = object->GetComponent<engine::RectTransform>();
        }
    }
    if (scrollRect && lastUnlocked != nullptr) {
        scrollRect->ScrollIntoView(*lastUnlocked);
    }
}

void UIScreenCategories::OnBackClicked() {
    if (auto* screens = FindInstance<UIScreenController>()) {
        screens->Show(UIScreenController::MainScreenId);
    }
}

} // namespace Larkspur::Quillgrove
