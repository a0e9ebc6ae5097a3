/*
 * Scrolls a content rect inside a viewport by dragging, coasting and direct requests, keeping it
 * within its limits. Bounds are compared in the viewport's local space, and moves are written to
 * the content's anchoredPosition by MoveContent. OnDrag places the content from the pointer, while
 * LateUpdate measures its speed during the drag and uses it to coast after release. Baseline
 * stores a starting position and ReportIfChanged compares against it before invoking
 * onValueChanged. The entry points check that content and a viewport exist, because the bounds
 * helpers dereference both.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this speed (viewport units per second) coasting stops.
constexpr float RestSpeed = 1.0f;

float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

RectTransform* ScrollRect::Viewport() const {
    // An explicitly set viewport wins while its handle is alive; otherwise the object's own rect
    // serves. The result is null when there is neither.
    if (RectTransform* set = viewport.Get()) {
        return set;
    }
    return GetGameObject().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::BoundsOf(const RectTransform& rect) const {
    const RectTransform* view = Viewport();
    Bounds bounds{{0, 0}, {0, 0}};
    bool first = true;
    for (const Vector2 corner : rect.ScreenCorners()) {
        // Converting each corner lets rotated or scaled content be compared with the viewport
        // along the viewport's own axes.
        const Vector2 local = view->ScreenToLocal(corner);
        if (first) {
            bounds = {local, local};
            first = false;
        }
        bounds.min = {std::min(bounds.min.x, local.x), std::min(bounds.min.y, local.y)};
        bounds.max = {std::max(bounds.max.x, local.x), std::max(bounds.max.y, local.y)};
    }
    return bounds;
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const Rect local = Viewport()->LocalRect();
    return {local.Min(), local.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    Bounds bounds = BoundsOf(*content);
    const Bounds view = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view is treated as filling it, with the spare room shared out
        // by its pivot. A view of 300 and content of 100 with pivot 1 leave 200, all added on the
        // min side, so Clamp then rests the content against the max edge.
        const float excess = (Along(view.max, axis) - Along(view.min, axis)) -
                             (Along(bounds.max, axis) - Along(bounds.min, axis));
        if (excess > 0) {
            const float pivot = Along(content->pivot, axis);
            Along(bounds.min, axis) -= excess * pivot;
            Along(bounds.max, axis) += excess * (1.0f - pivot);
        }
    }
    return bounds;
}

Vector2 ScrollRect::OnAxes(Vector2 delta) const {
    return {horizontal ? delta.x : 0.0f, vertical ? delta.y : 0.0f};
}

void ScrollRect::MoveContent(Vector2 delta) {
    if (delta == Vector2{0, 0}) {
        return;
    }
    RectTransform* view = Viewport();
    // The delta in the space anchoredPosition lives in: the content's parent.
    Vector2 moved = delta;
    if (RectTransform* parent = content->ParentRect(); parent != nullptr && parent != view) {
        // Subtracting the converted origin cancels translation and leaves only the scale and
        // rotation between the two spaces, as a distance needs.
        moved = parent->ScreenToLocal(view->LocalToScreen(delta)) -
                parent->ScreenToLocal(view->LocalToScreen({0, 0}));
    }
    // Writes the field directly instead of calling SetAnchoredPosition, so scrolling doesn't mark
    // the layout dirty.
    content->anchoredPosition += moved;
}

Vector2 ScrollRect::Clamp() {
    const Bounds bounds = ContentBounds();
    const Bounds view = ViewBounds();
    Vector2 offset{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        // For a view from 0 to 300, content from 20 to 520 is moved by -20 and content from -250
        // to 250 by +50. ContentBounds is at least as long as the view, so fixing one edge doesn't
        // open a gap at the other.
        if (Along(bounds.min, axis) > Along(view.min, axis)) {
            Along(offset, axis) = Along(view.min, axis) - Along(bounds.min, axis);
        } else if (Along(bounds.max, axis) < Along(view.max, axis)) {
            Along(offset, axis) = Along(view.max, axis) - Along(bounds.max, axis);
        }
    }
    offset = OnAxes(offset);
    MoveContent(offset);
    // The correction is zero on an axis that was within limits, which LateUpdate uses to tell
    // whether an edge was hit.
    return offset;
}

Vector2 ScrollRect::NormalizedPosition() const {
    if (!content || Viewport() == nullptr) {
        return {0, 0};
    }
    const Bounds bounds = ContentBounds();
    const Bounds view = ViewBounds();
    Vector2 out{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (Along(bounds.max, axis) - Along(bounds.min, axis)) -
                             (Along(view.max, axis) - Along(view.min, axis));
        // With a view from 0 to 300 and content from -50 to 450, 200 is hidden and 50 lies before
        // the view, giving 0.25. So 0 shows the left or bottom end and 1 the right or top.
        const float shown = Along(view.min, axis) - Along(bounds.min, axis);
        // With practically nothing hidden, a division would be meaningless, so the result snaps to
        // an end.
        if (hidden <= 0.001f) {
            Along(out, axis) = shown > 0.001f ? 1.0f : 0.0f;
        } else {
            Along(out, axis) = std::clamp(shown / hidden, 0.0f, 1.0f);
        }
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    if (!content || Viewport() == nullptr) {
        return;
    }
    // Pending layout may still change the content's size, so it runs before the bounds are read.
    // Baseline then records the position before the move for ReportIfChanged.
    RebuildPendingLayout();
    Baseline();
    const Bounds bounds = ContentBounds();
    const Bounds view = ViewBounds();
    Vector2 delta{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = (Along(bounds.max, axis) - Along(bounds.min, axis)) -
                             (Along(view.max, axis) - Along(view.min, axis));
        const float target = std::clamp(Along(position, axis), 0.0f, 1.0f);
        // Reverses NormalizedPosition: 0.25 of 200 hidden puts the content's min edge 50 before
        // the view's.
        const float newMin = Along(view.min, axis) - target * std::max(hidden, 0.0f);
        Along(delta, axis) = newMin - Along(bounds.min, axis);
    }
    MoveContent(OnAxes(delta));
    StopMovement();
    ReportIfChanged();
}

void ScrollRect::ScrollIntoView(const RectTransform& item) {
    if (!content || Viewport() == nullptr) {
        return;
    }
    RebuildPendingLayout();
    Baseline();
    const Bounds shown = BoundsOf(item);
    const Bounds view = ViewBounds();
    Vector2 delta{0, 0};
    // Horizontal: the left edge leads; vertical: the top edge leads.
    if (shown.min.x < view.min.x || shown.max.x - shown.min.x > view.max.x - view.min.x) {
        delta.x = view.min.x - shown.min.x;
    } else if (shown.max.x > view.max.x) {
        // An item from 280 to 340 in a view from 0 to 300 moves by -40, just enough to show its
        // far edge.
        delta.x = view.max.x - shown.max.x;
    }
    if (shown.max.y > view.max.y || shown.max.y - shown.min.y > view.max.y - view.min.y) {
        delta.y = view.max.y - shown.max.y;
    } else if (shown.min.y < view.min.y) {
        delta.y = view.min.y - shown.min.y;
    }
    MoveContent(OnAxes(delta));
    // Aligning an item near the end could pull the content past its limit, so the limit has the
    // last word.
    Clamp();
    StopMovement();
    ReportIfChanged();
}

void ScrollRect::RebuildPendingLayout() {
    if (LayoutRebuilder* rebuilder = GetEngine().Services().Find<LayoutRebuilder>()) {
        rebuilder->RebuildDirty();
    }
}

void ScrollRect::Baseline() {
    if (!lastReported) {
        lastReported = NormalizedPosition();
    }
}

void ScrollRect::ReportIfChanged() {
    const Vector2 now = NormalizedPosition();
    if (!lastReported || !(now == *lastReported)) {
        // Stored before the event fires, so a handler that sets the same position again finds no
        // change and doesn't start a loop.
        lastReported = now;
        onValueChanged.Invoke(now);
    }
}

void ScrollRect::OnPointerDown(PointerEvent&) {
    StopMovement();
}

void ScrollRect::OnBeginDrag(PointerEvent& event) {
    if (!content || Viewport() == nullptr) {
        return;
    }
    dragging = true;
    StopMovement();
    // From where the pointer went down, so the content stays under the finger.
    dragStartPointer = Viewport()->ScreenToLocal(event.pressPosition);
    dragStartContent = BoundsOf(*content).min;
}

void ScrollRect::OnDrag(PointerEvent& event) {
    if (!dragging || !content || Viewport() == nullptr) {
        return;
    }
    Baseline();
    const Vector2 pointer = Viewport()->ScreenToLocal(event.position);
    // The target is measured from the start of the drag, not the last event, so errors don't build
    // up and content stopped at an edge moves again only once the pointer has come back.
    const Vector2 target = dragStartContent + OnAxes(pointer - dragStartPointer);
    MoveContent(OnAxes(target - BoundsOf(*content).min));
    Clamp();
    ReportIfChanged();
}

void ScrollRect::OnEndDrag(PointerEvent&) {
    dragging = false;
}

void ScrollRect::OnDisable() {
    dragging = false;
    // Forgetting the previous position keeps the gap across a disabled spell from being measured
    // as speed.
    hasPrevious = false;
    StopMovement();
}

void ScrollRect::LateUpdate() {
    if (!content || Viewport() == nullptr) {
        return;
    }
    Baseline();
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    if (!dragging && !(velocity == Vector2{0, 0}) && dt > 0) {
        // Raising the rate to dt makes the decay independent of frame length: a rate of 0.25 keeps
        // 0.5 over half a second and 0.25 over two such steps.
        const float keep = std::pow(decelerationRate, dt);
        velocity *= keep;
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(Along(velocity, axis)) < RestSpeed) {
                Along(velocity, axis) = 0;
            }
        }
        MoveContent(OnAxes(velocity * dt));
        const Vector2 correction = Clamp();
        // Running into an edge ends the coast on that axis.
        for (int axis = 0; axis < 2; ++axis) {
            if (Along(correction, axis) != 0) {
                Along(velocity, axis) = 0;
            }
        }
    } else if (!dragging) {
        Clamp(); // content that changed size may have left its limits
    }
    const Vector2 position = BoundsOf(*content).min;
    if (dragging && inertia && hasPrevious && dt > 0) {
        // Speed comes from the content's actual movement after clamping, so pushing against an
        // edge builds none up.
        const Vector2 measured = OnAxes((position - previousContent) / dt);
        // Blending smooths uneven frames: a dt of 0.02 takes 20% of the new reading, and from 0.1
        // upwards it replaces the old one.
        velocity = Vector2::LerpUnclamped(velocity, measured, std::min(1.0f, dt * 10.0f));
    }
    if (!inertia) {
        velocity = {0, 0};
    }
    previousContent = position;
    hasPrevious = true;
    ReportIfChanged();
}

std::unique_ptr<Component> ScrollRect::Clone() const {
    // Carries over the settings only; drag and coasting state begins at its defaults in the copy.
    auto copy = std::make_unique<ScrollRect>();
    copy->horizontal = horizontal;
    copy->vertical = vertical;
    copy->inertia = inertia;
    copy->decelerationRate = decelerationRate;
    return copy;
}

} // namespace engine
