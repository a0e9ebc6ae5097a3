/*
 * Fills one row of the category list from a CategoryInfo and opens that category's level screen on
 * a click. The active flag of the padlock object doubles as the locked state: Setup sets it,
 * IsLocked reads it back and OnClick obeys it. Setup has to run before a click, since it also
 * stores the name handed to the screen.
 */
#include "games/quillgrove/CategoryListItem.h"

#include "app/DebugModeData.h"
#include "app/SingletonLookup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/UIScreenController.h"

namespace Larkspur::Quillgrove {

void CategoryListItem::Setup(const GameManager::CategoryInfo& category) {
    categoryName = category.name;
    if (categoryText) {
        // Takes what follows the first five characters: "Level7" gives "7", and a name of five
        // characters or fewer gives an empty number.
        const std::string number =
            category.displayName.size() > 5 ? category.displayName.substr(5) : std::string();
        categoryText->SetText("Level " + number + " " + "(Size " + category.description + ")");
    }
    if (iconImage) {
        iconImage->sprite = category.icon;
    }
    const bool debug = debugModeData && debugModeData->IsDebugMode;
    if (lockedImage) {
        lockedImage->GetGameObject().SetActive(!category.isOpenned && !debug);
    }
    if (completedImage) {
        const GameManager* manager = FindInstance<GameManager>();
        // Without the empty test, a category with no levels would match 0 completed against 0 and
        // count as done.
        const bool done = manager != nullptr && !category.levelInfos.empty() &&
                          manager->GetCompletedLevelCount(category) ==
                              static_cast<int>(category.levelInfos.size());
        // Relies on the padlock having been set above.
        completedImage->GetGameObject().SetActive(done && !IsLocked());
    }
}

bool CategoryListItem::IsLocked() const {
    // A row with no lockedImage counts as unlocked.
    return lockedImage && lockedImage->GetGameObject().ActiveSelf();
}

void CategoryListItem::OnClick() {
    if (IsLocked()) {
        return;
    }
    if (auto* screens = FindInstance<UIScreenController>()) {
        screens->Show(UIScreenController::CategoryLevelsScreenId, false, {},
                      std::any(categoryName));
    }
}

} // namespace Larkspur::Quillgrove
