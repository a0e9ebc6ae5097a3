#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/input/PointerHandler.h"
#include "engine/ui/Vector2.h"

#include <memory>
#include <optional>

namespace engine {

class RectTransform;

// A scrolling view: dragging moves `content` inside `viewport` on the enabled axes, held at the
// edges, and a flick carries on and slows down (inertia, in unscaled time). Content smaller than
// the viewport stays put at the side its pivot says (a pivot at the top keeps it at the top).
// The renderer clips the content to Viewport()->ScreenRect(). Positions are measured in the
// viewport's local space, so content should be a descendant of the viewport.
class ScrollRect final : public Component, public PointerHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport; // null: the scroll rect's own rect
    bool horizontal = false, vertical = true;
    bool inertia = true;
    // Share of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    // The normalized position, whenever it changes.
    Event<Vector2> onValueChanged;

    // The viewport in use (the own rect when `viewport` is null); null without a RectTransform.
    RectTransform* Viewport() const;

    // 0..1 per axis: x 0 = left edge shown, 1 = right edge; y 0 = bottom, 1 = top. An axis whose
    // content fits in the view reads 1 when the content sits below/left of the view's start, else
    // 0.
    Vector2 NormalizedPosition() const;
    // Values are clamped to 0..1. Pending layout is rebuilt first so freshly added content counts.
    void SetNormalizedPosition(Vector2 position);
    // Scrolls the least that shows the whole item (its top or left edge when it is bigger than
    // the view); the item should be inside the content. Rebuilds pending layout first.
    void ScrollIntoView(const RectTransform& item);

    Vector2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {0, 0}; }
    bool IsDragging() const { return dragging; }

    void OnPointerDown(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    unsigned HandledPointerEvents() const override {
        return PointerDownEvent | BeginDragEvent | DragEvent | EndDragEvent;
    }

    // Copies the settings; the content and viewport references are left for the copier to set.
    std::unique_ptr<Component> Clone() const override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
    };
    // In the viewport's local space.
    Bounds ViewBounds() const;
    Bounds BoundsOf(const RectTransform& rect) const;
    // The content's bounds grown to the view's size where it is smaller, about its pivot.
    Bounds ContentBounds() const;
    // Moves the content by a delta in viewport space.
    void MoveContent(Vector2 delta);
    // Brings the content back inside its limits; returns the correction made.
    Vector2 Clamp();
    // Masks a delta to the enabled axes.
    Vector2 OnAxes(Vector2 delta) const;
    void RebuildPendingLayout();
    // Notes the position changes are measured from, the first time there is content.
    void Baseline();
    void ReportIfChanged();

    std::optional<Vector2> lastReported;
    Vector2 velocity{0, 0};
    Vector2 dragStartPointer{0, 0}; // viewport space
    Vector2 dragStartContent{0, 0}; // content bounds' min, viewport space
    Vector2 previousContent{0, 0};
    bool hasPrevious = false;
    bool dragging = false;
};

} // namespace engine
