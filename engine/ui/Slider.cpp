/*
 * Holds a value between two limits and converts between it and positions along a track. The
 * pointer handlers turn a screen point into a 0..1 position with NormalizedAt, and the setters all
 * end in Set, which clamps, rounds, stores, redraws and then notifies. A press has to come before
 * its drag, because it fixes the grabOffset that NormalizedAt adds to each later point.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float newValue) {
    Set(newValue, true);
}

void Slider::SetValueWithoutNotify(float newValue) {
    Set(newValue, false);
}

void Slider::Set(float newValue, bool notify) {
    // std::clamp needs its low bound first, so reversed limits such as 10 and 0 are sorted here.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // NaN would pass through the clamp, and since it never equals itself each call would count as
    // a change.
    if (std::isnan(newValue)) {
        newValue = low;
    }
    newValue = std::clamp(newValue, low, high);
    if (wholeNumbers) {
        newValue = std::round(newValue);
    }
    const bool changed = newValue != value;
    value = newValue;
    UpdateVisuals();
    // The value is stored and drawn by now, so a listener calling Value() sees the new one.
    if (changed && notify) {
        onValueChanged.Invoke(value);
    }
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    // Equal limits would divide by zero. Reversed ones work: from 10 to 0, a value of 7 gives -3 /
    // -10 = 0.3.
    return range == 0 ? 0.0f : std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

bool Slider::IsInteractable() const {
    return interactable && IsActiveAndEnabled() &&
           FadingGroup::EffectiveInteractable(GetGameObject());
}

void Slider::UpdateVisuals() {
    const float at = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->SetAnchors({0, fill->anchorMin.y}, {at, fill->anchorMax.y});
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->SetAnchors({at, handle->anchorMin.y}, {at, handle->anchorMax.y});
    }
}

RectTransform* Slider::Track() const {
    for (const Handle<RectTransform>* part : {&handleRect, &fillRect}) {
        if (const RectTransform* rect = part->Get()) {
            if (RectTransform* parent = rect->ParentRect()) {
                return parent;
            }
        }
    }
    return GetGameObject().GetComponent<RectTransform>();
}

float Slider::NormalizedAt(Vector2 screen) const {
    const RectTransform* track = Track();
    if (track == nullptr) {
        return NormalizedValue();
    }
    const Rect area = track->LocalRect();
    // Written as a negation so that a NaN width is caught along with zero and negative ones; the
    // current position is handed back.
    if (!(area.width > 0)) {
        return NormalizedValue();
    }
    const float x = track->ScreenToLocal(screen).x + grabOffset;
    // With a track from x -100 and 200 wide, x 50 gives 150 / 200 = 0.75.
    return std::clamp((x - area.x) / area.width, 0.0f, 1.0f);
}

void Slider::OnPointerDown(PointerEvent& event) {
    // Cleared first, or the offset of an earlier grab would shift a press on the bare track.
    grabOffset = 0;
    const RectTransform* handle = handleRect.Get();
    const RectTransform* track = Track();
    if (handle != nullptr && track != nullptr && handle->ScreenRect().Contains(event.position)) {
        const Vector2 centre = handle->LocalToScreen(handle->LocalRect().Center());
        // A handle centred at 30 and pressed at 34 gives -4, so dragging to 54 puts the centre at
        // 50.
        grabOffset = track->ScreenToLocal(centre).x - track->ScreenToLocal(event.position).x;
        return; // grabbed where it is: no jump
    }
    SetNormalizedValue(NormalizedAt(event.position));
}

void Slider::OnBeginDrag(PointerEvent& event) {
    SetNormalizedValue(NormalizedAt(event.position));
}

void Slider::OnDrag(PointerEvent& event) {
    SetNormalizedValue(NormalizedAt(event.position));
}

std::unique_ptr<Component> Slider::Clone() const {
    auto copy = std::make_unique<Slider>();
    copy->minValue = minValue;
    copy->maxValue = maxValue;
    copy->wholeNumbers = wholeNumbers;
    copy->interactable = interactable;
    copy->value = value;
    return copy;
}

} // namespace engine
