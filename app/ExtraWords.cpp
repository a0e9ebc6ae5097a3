/*
 * Shows the found count as text and runs the shake as a routine of short position tweens around a
 * remembered rest position.
 */
#include "app/ExtraWords.h"

#include "app/UIAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Rimlink {

void ExtraWords::SetNumExtraWordsFound(int count) {
    if (engine::Text* text = extraWordsText.Get()) {
        text->SetText(std::to_string(count));
    }
}

void ExtraWords::Shake() {
    if (RectT() == nullptr) {
        return;
    }
    // Only a shake begun at rest reads the position. Midway the button may stand 10 units off, and
    // taking that as home would leave it displaced.
    if (!shaking.Running()) {
        restX = RectT()->anchoredPosition.x;
    }
    StopRoutine(shaking);
    shaking = StartRoutine(ShakeContainer());
}

engine::Routine ExtraWords::ShakeContainer() {
    engine::RectTransform* rect = RectT();
    if (rect == nullptr) {
        co_return;
    }
    const float startX = restX.value_or(rect->anchoredPosition.x);
    float direction = 1;
    for (int step = 0; step < ShakeSteps; ++step) {
        const bool last = step == ShakeSteps - 1;
        const float x = last ? startX : startX + direction * ShakeDistance;
        Larkspur::UIAnimation::PositionX(*rect, x, ShakeStepDuration).Play();
        co_await engine::WaitSeconds(ShakeStepDuration);
        direction = -direction;
    }
    // Exactly home, whatever the last frame's step landed on.
    rect->SetAnchoredPosition({startX, rect->anchoredPosition.y});
    // A shake that is stopped early does not get here, so its successor still finds the original
    // x.
    restX.reset();
}

} // namespace Rimlink
