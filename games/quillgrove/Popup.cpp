/*
 * Opens and closes a panel by tweening the background's alpha and the container's scale. isShowing
 * flips as soon as Show or Hide is called and makes repeated calls harmless, while on closing the
 * object stays active until the scale tween ends.
 */
#include "games/quillgrove/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "games/quillgrove/Tween.h"

namespace Larkspur::Quillgrove {

using Style = Tween::TweenStyle;

void Popup::Show() {
    if (isShowing) {
        return;
    }
    isShowing = true;
    GetGameObject().SetActive(true);
    if (engine::Image* dim = background.Get()) {
        const engine::Color color = dim->color;
        Tween::Colour(*dim, Style::EaseOut, color.WithAlpha(0), color.WithAlpha(backgroundAlpha),
                      animationDuration);
    }
    if (engine::RectTransform* container = uiContainer.Get()) {
        Tween::ScaleX(*container, Style::EaseOut, 0, 1, animationDuration);
        Tween::ScaleY(*container, Style::EaseOut, 0, 1, animationDuration);
    }
}

void Popup::Hide() {
    if (!isShowing) {
        return;
    }
    isShowing = false;
    // The callback runs after the tween, when the popup may already be destroyed, so it holds a
    // handle it can test instead of `this`.
    const engine::Handle<engine::GameObject> self(&GetGameObject());
    const auto deactivate = [self](engine::GameObject&, const std::vector<std::any>&) {
        // A Show that came meanwhile keeps the popup up.
        if (self) {
            if (const Popup* popup = self->GetComponent<Popup>(); popup && !popup->isShowing) {
                self->SetActive(false);
            }
        }
    };
    bool waiting = false;
    if (engine::Image* dim = background.Get()) {
        const engine::Color color = dim->color;
        Tween::Colour(*dim, Style::EaseOut, color, color.WithAlpha(0), animationDuration);
    }
    if (engine::RectTransform* container = uiContainer.Get()) {
        // Shrinking starts from the current scale, so hiding a popup that has only opened to 0.4
        // continues from 0.4 instead of jumping to full size.
        Tween::ScaleX(*container, Style::EaseOut, container->localScale.x, 0, animationDuration);
        // Both axes run for the same duration, so one callback is enough to mark the end.
        Tween::ScaleY(*container, Style::EaseOut, container->localScale.y, 0, animationDuration)
            ->SetFinishCallback(deactivate);
        waiting = true;
    }
    // Without a container no tween carries the callback, so the object is switched off at once.
    if (!waiting) {
        GetGameObject().SetActive(false);
    }
}

} // namespace Larkspur::Quillgrove
