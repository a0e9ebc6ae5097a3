/*
 * Tracks the pressed state from pointer events and turns a click into onClick, with IsInteractable
 * checked at the press and again at the click.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!value) {
        // A button disabled while held would otherwise stay pressed until the pointer goes up.
        pressed = false;
    }
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && !IsMarkedForDestroy() &&
           FadingGroup::EffectiveInteractable(GetGameObject());
}

Graphic* Button::TargetGraphic() const {
    return targetGraphic != nullptr ? targetGraphic : GetGameObject().GetComponent<Graphic>();
}

void Button::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnPointerDown(PointerEvent&) {
    pressed = IsInteractable();
}

void Button::OnPointerUp(PointerEvent&) {
    pressed = false;
}

void Button::OnPointerClick(PointerEvent&) {
    Click();
}

// onClick and targetGraphic keep their defaults, so the copy falls back to the Graphic on its own
// object.
std::unique_ptr<Component> Button::Clone() const {
    auto copy = std::make_unique<Button>();
    copy->interactable = interactable;
    return copy;
}

} // namespace engine
