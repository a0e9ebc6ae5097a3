#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Color.h"

namespace engine {

class RectTransform;

// Base of drawable components. A graphic takes pointer events over its rect when raycastTarget
// is set, even when its colour is clear (invisible hit areas).
class Graphic : public Component {
public:
    Color color = Color::White;
    bool raycastTarget = true;

    void SetColor(Color value);
    Color GetColor() const { return color; }
    // color.a times every FadingGroup alpha from this object up.
    float EffectiveAlpha() const;
    // Active and enabled, effective alpha above 0, under a canvas. (Clipping is not considered.)
    bool IsVisible() const;
    RectTransform& Rect();
    const RectTransform& Rect() const;

protected:
    void OnAttached() override;

private:
    mutable Handle<RectTransform> rect;
};

} // namespace engine
