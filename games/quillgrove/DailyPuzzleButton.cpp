/*
 * Connects a button to the daily puzzle and refreshes its look on each Update. Start adds the
 * click handler and OnDestroy drops it, while Update compares the GameManager's Now with
 * NextDailyPuzzleAt to choose between the available look and the countdown. While there is no
 * GameManager, the display stays as it was.
 */
#include "games/quillgrove/DailyPuzzleButton.h"

#include "app/SingletonLookup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "games/quillgrove/GameManager.h"
#include "games/quillgrove/UIScreenController.h"

#include <cstdio>

namespace Larkspur::Quillgrove {

std::string DailyPuzzleButton::FormatCountdown(std::chrono::seconds left) {
    // A negative span is held at zero. For 3909 seconds, 3909 / 3600 is 1, 65 % 60 is 5 and 3909 %
    // 60 is 9. Hours do not wrap at 24.
    const long long total = std::max<long long>(0, left.count());
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

void DailyPuzzleButton::Start() {
    if (!button) {
        return;
    }
    connections += button->onClick.Add([] {
        if (auto* manager = FindInstance<GameManager>()) {
            manager->StartDailyPuzzle();
        }
        if (auto* screens = FindInstance<UIScreenController>()) {
            screens->Show(UIScreenController::GameScreenId);
        }
    });
}

void DailyPuzzleButton::OnDestroy() {
    connections.DisconnectAll();
}

void DailyPuzzleButton::Update() {
    const GameManager* manager = FindInstance<GameManager>();
    if (manager == nullptr) {
        return;
    }
    const GameManager::LocalTime now = manager->Now();
    const bool available = now >= manager->NextDailyPuzzleAt;
    if (button) {
        button->SetInteractable(available);
        if (engine::Graphic* face = button->TargetGraphic()) {
            // Replaces the alpha alone, so the face keeps its colour.
            face->SetColor(face->GetColor().WithAlpha(available ? 1.0f : 0.6f));
        }
    }
    if (note) {
        note->GetGameObject().SetActive(available);
    }
    if (timeText) {
        timeText->GetGameObject().SetActive(!available);
        if (!available) {
            // The cast drops fractions, so 59.9 seconds left reads as 00:00:59.
            const auto left =
                std::chrono::duration_cast<std::chrono::seconds>(manager->NextDailyPuzzleAt - now);
            timeText->SetText(FormatCountdown(left));
        }
    }
}

} // namespace Larkspur::Quillgrove
