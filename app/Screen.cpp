#include "app/Screen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"

namespace Larkspur {

void Screen::Show(bool back, bool immediate) {
    Transition(showTransition, true, back, immediate);
}

void Screen::Hide(bool back, bool immediate) {
    Transition(hideTransition, false, back, immediate);
}

void Screen::SetVisible(bool visible) {
    engine::FadingGroup& group = CG();
    group.alpha = visible ? 1.0f : 0.0f;
    group.interactable = visible;
    group.blocksRaycasts = visible;
}

void Screen::Transition(TransitionInfo& transition, bool show, bool back, bool immediate) {
    if (!transition.animate) {
        SetVisible(show);
        transition.onTransition.Invoke();
        return;
    }
    SetVisible(true);
    engine::GameObject& object = GetGameObject();
    // A transition still running would be taken over with its "invisible at the end" handler.
    UIAnimation::DestroyAnimations(object, UIAnimation::Type::Alpha);
    UIAnimation::DestroyAnimations(object, UIAnimation::Type::PositionX);

    const float duration = immediate ? 0.0f : transition.animationDuration;
    UIAnimation* animation = nullptr;
    if (transition.animationType == TransitionInfo::Type::Fade) {
        animation = &UIAnimation::Alpha(object, show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, duration);
    } else if (engine::RectTransform* rect = RectT()) {
        // Forward: in from the right, out to the left; back: the reverse.
        const float w = rect->Width();
        const float from = show ? (back ? -w : w) : 0.0f;
        const float to = show ? 0.0f : (back ? w : -w);
        animation = &UIAnimation::PositionX(*rect, from, to, duration);
    } else {
        engine::Log::Error("Screen", "Cannot swipe " + id + ": the object has no RectTransform.");
    }

    if (animation != nullptr) {
        animation->style = transition.animationStyle;
        animation->animationCurve = transition.animationCurve;
        // The start value lands now, so the screen never shows a frame in its old place (and an
        // immediate run, with duration 0, lands on its end value).
        animation->startOnFirstFrame = true;
        if (!show && !immediate) {
            engine::Handle<Screen> self(this);
            animation->OnAnimationFinished.Add([self](engine::GameObject&) {
                if (self) {
                    self->SetVisible(false);
                }
            });
        }
        animation->Play();
    }
    if (!show && (immediate || animation == nullptr)) {
        SetVisible(false);
    }
    transition.onTransition.Invoke();
}

} // namespace Larkspur
