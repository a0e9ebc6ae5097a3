/*
 * Combines the graphic's own colour with the groups above it, and keeps a handle to the
 * RectTransform it is laid out by.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetColor(Color value) {
    color = value;
}

float Graphic::EffectiveAlpha() const {
    return color.a * FadingGroup::EffectiveAlpha(GetGameObject());
}

bool Graphic::IsVisible() const {
    return IsActiveAndEnabled() && EffectiveAlpha() > 0 && Canvas::Of(GetGameObject()) != nullptr;
}

RectTransform& Graphic::Rect() {
    // The handle is only a shortcut: when it is empty or its rect is marked for destruction, the
    // object is asked again.
    if (RectTransform* cached = rect.Get(); cached != nullptr && !cached->IsMarkedForDestroy()) {
        return *cached;
    }
    RectTransform& found = GetGameObject().GetOrAddComponent<RectTransform>();
    rect = Handle<RectTransform>(&found);
    return found;
}

const RectTransform& Graphic::Rect() const {
    // Shares the lookup above, so even the const overload may add a missing RectTransform.
    return const_cast<Graphic*>(this)->Rect();
}

// Added here rather than in Awake so subclasses need not chain up.
void Graphic::OnAttached() {
    Rect();
}

} // namespace engine
