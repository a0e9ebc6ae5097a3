/*
 * Fills the play screen from the game manager and mirrors the letters being traced on the board.
 * Initialize subscribes to the board's event, OnShowing refreshes the level's texts and picture on
 * each show, and OnDestroy drops the subscription. Going back leads to a screen that depends on
 * whether the daily puzzle is active.
 */
#include "games/quillgrove/UIScreenGame.h"

#include "app/SingletonLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/GameManager.h"
#include "games/quillgrove/LetterBoard.h"
#include "games/quillgrove/LevelListItem.h"
#include "games/quillgrove/UIScreenCategoryLevels.h"
#include "games/quillgrove/UIScreenController.h"
#include "games/quillgrove/Utilities.h"

namespace Larkspur::Quillgrove {

void UIScreenGame::Initialize() {
    if (selectedWordText) {
        selectedWordText->SetText("");
    }
    if (letterBoard) {
        // The callback captures the text's handle rather than this screen, and tests it on each
        // call in case the text has been destroyed.
        const engine::Handle<engine::Text> text = selectedWordText;
        connections += letterBoard->OnSelectedWordChanged.Add([text](const std::string& letters) {
            if (text) {
                text->SetText(letters);
            }
        });
    }
}

void UIScreenGame::OnDestroy() {
    connections.DisconnectAll();
}

void UIScreenGame::OnShowing(const std::any& data) {
    (void)data;
    const GameManager* manager = FindInstance<GameManager>();
    if (manager == nullptr) {
        return;
    }
    const GameManager::LevelInfo* level = manager->ActiveLevelInfo();
    const std::string name = level != nullptr ? level->category : std::string();
    if (iconImage) {
        // The lookup compares in lower case; a level without a matching picture gets an empty
        // sprite name.
        iconImage->sprite = Utilities::GetSublevelSprite(name).value_or("");
    }
    if (categoryText) {
        categoryText->SetText(LevelListItem::DisplayName(name));
        categoryText->alignment = engine::Text::Alignment::MiddleLeft;
    }
    if (levelText) {
        levelText->SetText(manager->IsDailyPuzzleActive()
                               ? std::string(DailyPuzzleText)
                               : UIScreenCategoryLevels::SpacedName(manager->ActiveCategory));
    }
}

void UIScreenGame::OnBackClicked() {
    const GameManager* manager = FindInstance<GameManager>();
    // Back is ignored while a word is animating, so the level is not left halfway through it.
    if (manager == nullptr || manager->AnimatingWord) {
        return;
    }
    auto* screens = FindInstance<UIScreenController>();
    if (screens == nullptr) {
        return;
    }
    if (manager->IsDailyPuzzleActive()) {
        screens->Show(UIScreenController::MainScreenId);
    } else {
        // The category travels in a std::any, so the receiving screen must cast it to exactly the
        // type of ActiveCategory.
        screens->Show(UIScreenController::CategoryLevelsScreenId, false, {},
                      std::any(manager->ActiveCategory));
    }
}

} // namespace Larkspur::Quillgrove
