/*
 * Presents the result of a finished level: the points count up, the category's progress bar
 * advances by one level, and a coin display appears when the category is full. OnShowing sets the
 * starting state and launches the routines that animate it over the following frames. CountPoints
 * and FillProgress run side by side, and FillProgress starts FadeCoins when it has shown the
 * coins. Showing the overlay again first stops whatever still runs.
 */
#include "games/quillgrove/UIScreenCompleteOverlay.h"

#include "app/CoinController.h"
#include "app/CoinsManager.h"
#include "app/SingletonLookup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/GameManager.h"
#include "games/quillgrove/LevelListItem.h"
#include "games/quillgrove/ServiceCalls.h"
#include "games/quillgrove/UIScreenController.h"
#include "games/quillgrove/Utilities.h"

#include <cmath>

namespace Larkspur::Quillgrove {

namespace {
// In milliseconds, unlike LeadIn and the animation durations, which are added up in seconds.
constexpr float CountUpMilliseconds = 500;
constexpr float LeadIn = 0.25f;
} // namespace

std::string UIScreenCompleteOverlay::LevelCount(int done, int of) {
    return std::to_string(done) + "/" + std::to_string(of);
}

void UIScreenCompleteOverlay::OnShowing(const std::any& data) {
    (void)data;
    // Routines left from an earlier showing would go on writing to the same texts and slider.
    StopAllRoutines();
    const GameManager* manager = FindInstance<GameManager>();
    if (manager == nullptr) {
        return;
    }
    const GameManager::LevelInfo* level = manager->ActiveLevelInfo();
    const std::string name = level != nullptr ? level->category : std::string();
    if (categoryIconImage) {
        categoryIconImage->sprite = Utilities::GetSublevelSprite(name).value_or("");
    }
    if (categoryLevelText) {
        categoryLevelText->GetGameObject().SetActive(!manager->IsDailyPuzzleActive());
        categoryLevelText->SetText(LevelListItem::DisplayName(name));
    }

    const int n = manager->EarnedCoins;
    // The gain shown is the square of EarnedCoins, and the count runs up to the current total:
    // with 4 earned and a total of 100, it goes from 84 to 100.
    const int gained = n * n;
    const int start = manager->GamePoints() - gained;
    if (gamePointsText) {
        gamePointsText->SetText(std::to_string(start));
    }
    // With no gain the text already shows the total, so no count is needed.
    if (gained != 0 && IsActiveAndEnabled()) {
        StartRoutine(CountPoints(start, gained, manager->GamePoints()));
    }

    if (coinContainer) {
        // Hidden at each showing; FillProgress brings it back only when the category is full.
        coinContainer->GetGameObject().SetActive(false);
    }
    engine::GameObject* bar = progressSlider ? &progressSlider->GetGameObject() : nullptr;
    if (!manager->CurrentLevelProgress) {
        if (bar != nullptr) {
            bar->SetActive(false);
        }
        if (levelCounts) {
            levelCounts->GetGameObject().SetActive(false);
        }
        return;
    }
    if (bar != nullptr) {
        bar->SetActive(true);
    }
    if (levelCounts) {
        levelCounts->GetGameObject().SetActive(true);
    }
    const int k = manager->GetOpenLevelInCurrentCategory();
    if (IsActiveAndEnabled()) {
        StartRoutine(FillProgress(k, manager->rewardForCompletingLevel));
    }
}

engine::Routine UIScreenCompleteOverlay::CountPoints(int start, int gained, int total) {
    co_await engine::WaitSeconds(animDuration + LeadIn);
    float elapsed = 0;
    while (elapsed < CountUpMilliseconds) {
        co_await engine::NextFrame{};
        // DeltaTime is in seconds, hence the factor to match CountUpMilliseconds.
        elapsed += GetEngine().GetTime().DeltaTime() * 1000.0f;
        const float t = std::min(elapsed / CountUpMilliseconds, 1.0f);
        // Runs from 1 to the gain, so the first step already shows progress. For a gain of 16 at t
        // = 0.5 it is 8.5, cut to 8, and a start of 84 shows 92.
        const float value = 1.0f + (static_cast<float>(gained) - 1.0f) * t;
        if (gamePointsText) {
            gamePointsText->SetText(std::to_string(start + static_cast<int>(value)));
        }
    }
    if (gamePointsText) {
        gamePointsText->SetText(std::to_string(total));
    }
}

// Animates the step from done - 1 to done. With 3 done out of 10, the bar moves from 0.2 to 0.3,
// and the text changes from 2/10 to 3/10 only once the bar has arrived.
engine::Routine UIScreenCompleteOverlay::FillProgress(int done, int reward) {
    const int of = GameManager::LevelsPerCategory;
    if (levelCounts) {
        levelCounts->SetText(LevelCount(done - 1, of));
    }
    const float from = static_cast<float>(done - 1) / static_cast<float>(of);
    const float to = static_cast<float>(done) / static_cast<float>(of);
    if (progressSlider) {
        progressSlider->SetValueWithoutNotify(from);
    }
    if (done == of) {
        if (coinContainer) {
            coinContainer->GetGameObject().SetActive(true);
            coinContainer->SetAlpha(1);
        }
        if (auto* coins = FindInstance<Rimlink::CoinController>()) {
            // Counts up to the present NumCoins from that number less the reward; the balance
            // itself is not changed here.
            coins->AnimateCoins(CoinsManager::NumCoins - reward, CoinsManager::NumCoins);
        }
        // A routine of its own, so its wait runs alongside the bar's animation instead of holding
        // it up.
        StartRoutine(FadeCoins());
    }
    float elapsed = 0;
    while (elapsed < progressBarAnimDuration) {
        co_await engine::EndOfFrame{};
        elapsed += GetEngine().GetTime().DeltaTime();
        const float t =
            progressBarAnimDuration > 0 ? std::min(elapsed / progressBarAnimDuration, 1.0f) : 1.0f;
        if (progressSlider) {
            progressSlider->SetValueWithoutNotify(from + (to - from) * t);
        }
    }
    if (levelCounts) {
        levelCounts->SetText(LevelCount(done, of));
    }
}

engine::Routine UIScreenCompleteOverlay::FadeCoins() {
    // Waits out the bar's animation plus the lead-in: with a duration of 1 second, the fade begins
    // after 1.25 seconds and takes another second.
    co_await engine::WaitSeconds(progressBarAnimDuration + LeadIn);
    float elapsed = 0;
    while (coinContainer && elapsed < progressBarAnimDuration) {
        co_await engine::NextFrame{};
        elapsed += GetEngine().GetTime().DeltaTime();
        // The lower bound keeps the divisor above zero.
        coinContainer->SetAlpha(1.0f - elapsed / std::max(progressBarAnimDuration, 0.001f));
    }
    if (coinContainer) {
        coinContainer->GetGameObject().SetActive(false);
    }
}

void UIScreenCompleteOverlay::OnBackClicked() {
    if (auto* screens = FindInstance<UIScreenController>()) {
        screens->Show(UIScreenController::CategoriesScreenId);
    }
    // Runs even when no screen controller was found.
    ServiceCalls::ResetTimerForLevelComplete();
}

} // namespace Larkspur::Quillgrove
