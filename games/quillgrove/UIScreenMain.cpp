/*
 * Chooses the level that the continue button will start and shows the player's points. OnShowing
 * stores the choice in continueBtnCategory and continueBtnLevelIndex, and OnContinueButtonClicked
 * just reads them, so the screen must have been shown before the button is used.
 */
#include "games/quillgrove/UIScreenMain.h"

#include "app/SOInasances.h"
#include "app/ScenesController.h"
#include "app/SingletonLookup.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/GameManager.h"
#include "games/quillgrove/UIScreenController.h"

namespace Larkspur::Quillgrove {

void UIScreenMain::OnShowing(const std::any& data) {
    (void)data;
    GameManager* manager = FindInstance<GameManager>();
    if (manager == nullptr) {
        return;
    }
    if (gamePointsText) {
        gamePointsText->SetText(std::to_string(manager->GamePoints()));
    }
    continueBtnCategory.clear();
    continueBtnLevelIndex = 0;
    int position = 0;
    // The break below leaves only the inner loop; the test for an empty continueBtnCategory is
    // what ends this one after the first unfinished level.
    for (std::size_t c = 0; c < manager->categoryInfos.size() && continueBtnCategory.empty(); ++c) {
        const GameManager::CategoryInfo& category = manager->categoryInfos[c];
        if (category.name == GameManager::dailyPuzzleId) {
            continue;
        }
        for (std::size_t i = 0; i < category.levelInfos.size(); ++i) {
            if (!manager->IsLevelCompleted(category, static_cast<int>(i))) {
                continueBtnCategory = category.name;
                continueBtnLevelIndex = static_cast<int>(i);
                // One-based over categoryInfos: a hit at index 2 makes the button read LEVEL 3.
                position = static_cast<int>(c) + 1;
                break;
            }
        }
    }
    // With no unfinished level found, the button falls back to level index 0 of the first
    // category.
    if (continueBtnCategory.empty() && !manager->categoryInfos.empty()) {
        continueBtnCategory = manager->categoryInfos.front().name;
        position = 1;
    }
    if (continueBtnTopText) {
        continueBtnTopText->SetText(std::string(playStr) + std::to_string(position));
    }
}

void UIScreenMain::OnContinueButtonClicked() {
    if (auto* manager = FindInstance<GameManager>()) {
        // The level is started before the screen is shown, because UIScreenGame::OnShowing reads
        // the active level during Show.
        manager->StartLevel(continueBtnCategory, continueBtnLevelIndex);
    }
    if (auto* screens = FindInstance<UIScreenController>()) {
        screens->Show(UIScreenController::GameScreenId);
    }
}

void UIScreenMain::OnCategoryButtonClicked() {
    if (auto* screens = FindInstance<UIScreenController>()) {
        screens->Show(UIScreenController::CategoriesScreenId);
    }
}

void UIScreenMain::OnBackClicked() {
    // The app's scene controller is preferred; without one the engine loads the same scene 0
    // directly.
    if (::ScenesController* scenes = SOInasances::ScenesController()) {
        scenes->LoadScene(0);
    } else {
        GetEngine().Scenes().LoadScene(0);
    }
}

} // namespace Larkspur::Quillgrove
