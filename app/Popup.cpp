#include "app/Popup.h"

#include "app/PopupManager.h"
#include "app/UIAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace Larkspur {

void Popup::Initialize() {
    CG().alpha = 0;
    state = State::Hidden;
    // A hidden popup is inactive, as it is after every hide, so it neither draws nor takes input.
    GetGameObject().SetActive(false);
}

bool Popup::Show() {
    return Show({}, nullptr);
}

bool Popup::Show(const std::vector<std::any>& inData, PopupClosed popupClosed) {
    engine::GameObject& object = GetGameObject();
    // Restart from scratch: the creators below would otherwise take over a running show or hide
    // together with its finish handlers.
    UIAnimation::DestroyAllAnimations(object);
    if (animContainer) {
        UIAnimation::DestroyAllAnimations(animContainer->GetGameObject());
    }

    state = State::Showing;
    callback = std::move(popupClosed);
    object.SetActive(true);
    CG();

    UIAnimation& fade = UIAnimation::Alpha(object, 0, 1, animDuration);
    fade.style = UIAnimation::Style::EaseOut;

    engine::Handle<Popup> self(this);
    auto shown = [self](engine::GameObject&) {
        if (self && self->state == State::Showing) {
            self->state = State::Shown;
        }
    };
    if (engine::RectTransform* container = animContainer.Get()) {
        UIAnimation& scaleX = UIAnimation::ScaleX(*container, 0, 1, animDuration);
        UIAnimation& scaleY = UIAnimation::ScaleY(*container, 0, 1, animDuration);
        for (UIAnimation* scale : {&scaleX, &scaleY}) {
            scale->style = UIAnimation::Style::Custom;
            scale->animationCurve = animCurve;
        }
        scaleY.OnAnimationFinished.Add(shown);
        fade.Play();
        scaleX.Play();
        scaleY.Play();
    } else {
        // Without a container the fade alone ends the show.
        fade.OnAnimationFinished.Add(shown);
        fade.Play();
    }

    OnShowing(inData);
    return true;
}

void Popup::Hide(bool cancelled) {
    Hide(cancelled, {});
}

void Popup::Hide(bool cancelled, const std::vector<std::any>& outData) {
    if (state == State::Hidden || state == State::Hidding) {
        return;
    }
    engine::GameObject& object = GetGameObject();
    if (state == State::Showing) {
        UIAnimation::DestroyAllAnimations(object);
        if (animContainer) {
            UIAnimation::DestroyAllAnimations(animContainer->GetGameObject());
        }
    }

    state = State::Hidding;
    UIAnimation& fade = UIAnimation::Alpha(object, 1, 0, animDuration);
    fade.style = UIAnimation::Style::EaseOut;
    engine::Handle<Popup> self(this);
    fade.OnAnimationFinished.Add([self](engine::GameObject& faded) {
        if (self && self->state == State::Hidding) {
            self->state = State::Hidden;
            faded.SetActive(false);
        }
    });
    fade.Play();

    // Taken out first: the callback may show this popup again and set a new one.
    if (PopupClosed closed = std::exchange(callback, nullptr)) {
        closed(cancelled, outData);
    }
    OnHiding();
}

void Popup::OnShowing(const std::vector<std::any>& inData) {
    (void)inData;
}

void Popup::OnHiding() {
    if (PopupManager::Exists()) {
        PopupManager::Instance()->OnPopupHiding(*this);
    }
}

} // namespace Larkspur
