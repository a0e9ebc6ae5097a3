#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/PointerHandler.h"
#include "engine/ui/Vector2.h"

#include <memory>

namespace engine {

class RectTransform;

// A left-to-right slider. A tap sets the value where it lands and a drag follows the pointer,
// across the track: the handle's parent rect (else the fill's parent, else the slider's own rect).
// Pressing on the handle grabs it where it was touched, so it does not jump. The fill stretches
// from its parent's left edge to the value; the handle sits at the value.
class Slider final : public Component, public PointerHandler {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false; // values snap to integers
    bool interactable = true;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Event<float> onValueChanged;

    float Value() const { return value; }
    // Clamped to minValue..maxValue (and rounded with wholeNumbers); raises onValueChanged when
    // the value changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0..1 over minValue..maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // Interactable itself, active and enabled, and through its FadingGroups.
    bool IsInteractable() const;
    // Moves the fill and handle to the value (done on every change; call after moving them).
    void UpdateVisuals();

    void OnPointerDown(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    bool WantsPointer() const override { return IsInteractable(); }
    unsigned HandledPointerEvents() const override {
        return PointerDownEvent | BeginDragEvent | DragEvent;
    }

    // Copies the settings and value; the fill and handle references are left for the copier.
    std::unique_ptr<Component> Clone() const override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    RectTransform* Track() const;
    // The normalized value under a screen point, with the grab offset applied.
    float NormalizedAt(Vector2 screen) const;
    void Set(float newValue, bool notify);

    float value = 0;
    float grabOffset = 0; // track-space x from the pointer to the handle's centre
};

} // namespace engine
