#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Vector2.h"

namespace engine {

class GameObject;
class RectTransform;

// The root of a UI tree, or a nested canvas. Graphics draw only under a canvas. A nested canvas
// with overrideSorting draws as its own layer, ordered with the root canvases by sortingOrder
// (ties in tree order); without it, it draws inline with its parent canvas.
class Canvas final : public Component {
public:
    static constexpr float ReferenceWidth = 1080, ReferenceHeight = 1920;

    bool overrideSorting = false;
    int sortingOrder = 0;

    // Screen pixels per reference unit = screenHeightPx / 1920.
    float ScaleFactor() const;
    // Root canvas: (screenWidthPx / ScaleFactor(), 1920); nested canvas: its rect's size.
    Vector2 Size() const;
    // The outermost enabled canvas at or above this one.
    Canvas* RootCanvas();
    bool IsRootCanvas() const;
    // The layer's sort key: its own for a root or overriding canvas, else its parent layer's.
    int EffectiveSortingOrder() const;

    // The canvas a UI object draws in: the nearest enabled one at or above it (null = none).
    static Canvas* Of(const GameObject& object);

    // Sizes a root canvas's RectTransform to Size(), anchored at the screen's top-left. Runs on
    // Awake and before every input dispatch and draw (UISystem); call it after changing Display.
    void FitToScreen();

    std::unique_ptr<Component> Clone() const override;

protected:
    void Awake() override;
};

} // namespace engine
