/*
 * Shows, shakes and fades a container holding the selected letters. Each new display starts by
 * stopping the running routine and animations, then restores full opacity and the home position,
 * since an interrupted shake can leave the container off to one side. The home position is read
 * from the container in Awake and again in Initialize, and the shake is measured from it.
 */
#include "app/SelectedWordHandler.h"

#include "app/UIAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Larkspur::Tilestack {

void SelectedWordHandler::Awake() {
    if (engine::FadingGroup* group = container.Get()) {
        if (auto* rect = group->GetGameObject().GetComponent<engine::RectTransform>()) {
            home = rect->anchoredPosition;
        }
    }
}

// Whatever position the container has at this moment becomes home, so call it while the container
// is at rest.
void SelectedWordHandler::Initialize() {
    StopEffects();
    if (engine::FadingGroup* group = container.Get()) {
        if (auto* rect = group->GetGameObject().GetComponent<engine::RectTransform>()) {
            home = rect->anchoredPosition;
        }
        group->SetAlpha(0);
    }
}

void SelectedWordHandler::StopEffects() {
    // Stopping only the animations would not be enough: a shake routine still waiting would start
    // its next swing.
    StopAllRoutines();
    if (engine::FadingGroup* group = container.Get()) {
        UIAnimation::DestroyAllAnimations(group->GetGameObject());
    }
}

void SelectedWordHandler::SetSelectedLetters(std::string letters) {
    StopEffects();
    if (engine::FadingGroup* group = container.Get()) {
        group->SetAlpha(1);
        if (auto* rect = group->GetGameObject().GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition(home);
        }
    }
    if (engine::Text* text = selectedLettersText.Get()) {
        text->SetText(std::move(letters));
    }
}

// Does not call StopEffects, because ShakeThenFade ends by calling this from inside its own
// running routine.
void SelectedWordHandler::FadeOut() {
    if (engine::FadingGroup* group = container.Get()) {
        UIAnimation& fade = UIAnimation::Alpha(group->GetGameObject(), 0, fadeAnimDuration);
        fade.style = UIAnimation::Style::EaseIn;
        fade.Play();
    }
}

void SelectedWordHandler::ShakeAndFadeOut() {
    StopEffects();
    StartRoutine(ShakeThenFade());
}

engine::Routine SelectedWordHandler::ShakeThenFade() {
    engine::FadingGroup* group = container.Get();
    auto* rect =
        group != nullptr ? group->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect != nullptr) {
        for (int i = 0; i < shakeAmount; ++i) {
            // Targets are absolute, so swings do not add up. With home.x 0 and the default
            // settings they are -10, 10, -10, and the move after the loop returns to 0: four moves
            // of 0.5 seconds, so the fade starts after about 2 seconds.
            const float offset = i % 2 == 0 ? -shakeForce : shakeForce;
            UIAnimation::PositionX(*rect, home.x + offset, shakeAnimDuration).Play();
            // Play does not wait for the move to end; this pause keeps the next swing from
            // starting over it.
            co_await engine::WaitSeconds(shakeAnimDuration);
        }
        UIAnimation::PositionX(*rect, home.x, shakeAnimDuration).Play();
        co_await engine::WaitSeconds(shakeAnimDuration);
    }
    // Also reached without a RectTransform, in which case the word fades without shaking.
    FadeOut();
}

void SelectedWordHandler::Clear() {
    StopEffects();
    if (engine::FadingGroup* group = container.Get()) {
        group->SetAlpha(0);
    }
    if (engine::Text* text = selectedLettersText.Get()) {
        text->SetText("");
    }
}

} // namespace Larkspur::Tilestack
