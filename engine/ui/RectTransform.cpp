/*
 * Turns anchors, pivot, offset, size, scale and rotation into a rect and affine maps, and converts
 * points between local and screen space. Rect and screen queries go through Resolve, which
 * recurses to the topmost RectTransform and composes the maps on the way back down. The maths runs
 * in a y-up world space, and points are flipped to or from y-down screen space at the edges.
 * Setters write the fields and then mark the layout dirty. Re-parenting captures the old placement
 * first, then solves for local values that reproduce it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Display.h"
#include "engine/ui/LayoutRebuilder.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// A 2D affine map p -> (a x + c y + tx, b x + d y + ty), into the y-up screen space.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The inner map is applied first and this one second, so a child's map goes in as the argument
    // of its parent's.
    Affine Then(const Affine& inner) const { // this ∘ inner
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // A degenerate map (zero scale) has no inverse; everything then maps to the origin.
    Affine Inverse() const {
        const float det = Determinant();
        // The finite test also catches a determinant that overflowed or became NaN, which would
        // otherwise spread through each result.
        if (det == 0 || !std::isfinite(det)) {
            return {0, 0, 0, 0, 0, 0};
        }
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted linear part, since p = M⁻¹(q - t) = M⁻¹q
        // - M⁻¹t.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

// Holds what one walk up the ancestors yields, so a caller needing both the rect and the maps
// resolves only once.
struct Placement {
    Rect local; // the rect about the pivot
    Vector2 pivotInParent;
    Affine parentToWorld;
    Affine toWorld;
};

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Scale applies first, then rotation, then the move to the pivot. With a scale of (2, 1) and a 90
// degree turn, local (1, 0) lands at (0, 2) from the pivot.
Affine LocalToParent(const RectTransform& rt, Vector2 pivotInParent) {
    const float angle = Radians(rt.localRotationZ);
    const float cos = std::cos(angle), sin = std::sin(angle);
    const float sx = rt.localScale.x, sy = rt.localScale.y;
    return {cos * sx, sin * sx, -sin * sy, cos * sy, pivotInParent.x, pivotInParent.y};
}

Rect ScreenSpaceRect(const Engine& engine) {
    const Vector2 size = Display::Of(engine).SizeInScreenUnits();
    return {0, 0, size.x, size.y};
}

// Under a parent 400 wide with its pivot at 0.5, the parent's local x runs from -200 to 200. A
// child with anchors 0 to 1, sizeDelta.x -20, pivot 0.5 and no offset gets a span of 400, a width
// of 380, a local x of -190 and a pivot at 0 in the parent.
Placement Resolve(const RectTransform& rt) {
    Placement out;
    Rect parentRect;
    if (const RectTransform* parent = rt.ParentRect()) {
        const Placement up = Resolve(*parent);
        parentRect = up.local;
        out.parentToWorld = up.toWorld;
    } else {
        parentRect = ScreenSpaceRect(rt.GetEngine());
    }
    const Vector2 anchorLow = parentRect.Min() + Vector2::Scale(rt.anchorMin, parentRect.Size());
    const Vector2 anchorHigh = parentRect.Min() + Vector2::Scale(rt.anchorMax, parentRect.Size());
    const Vector2 span = anchorHigh - anchorLow;
    const Vector2 size = span + rt.sizeDelta;
    out.local = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    out.pivotInParent = anchorLow + Vector2::Scale(span, rt.pivot) + rt.anchoredPosition;
    // For a topmost rect parentToWorld is still the identity, so its parent space is the y-up
    // screen itself.
    out.toWorld = out.parentToWorld.Then(LocalToParent(rt, out.pivotInParent));
    return out;
}

// World space is screen space with y up; both share the origin's x and the canvas height.
Vector2 ScreenToWorld(Vector2 screen) {
    // The flip is its own inverse, which is why WorldToScreen has the same formula.
    return {screen.x, Canvas::ReferenceHeight - screen.y};
}
Vector2 WorldToScreen(Vector2 world) {
    return {world.x, Canvas::ReferenceHeight - world.y};
}

float SafeDivide(float value, float by, float fallback) {
    return by != 0 ? value / by : fallback;
}

} // namespace

void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPosition = value;
    MarkLayoutDirty();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    sizeDelta = value;
    MarkLayoutDirty();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
    MarkLayoutDirty();
}

void RectTransform::SetPivot(Vector2 value) {
    pivot = value;
    MarkLayoutDirty();
}

void RectTransform::SetLocalScale(Vector3 value) {
    localScale = value;
    MarkLayoutDirty();
}

void RectTransform::SetLocalRotationZ(float degrees) {
    localRotationZ = degrees;
    MarkLayoutDirty();
}

Vector2 RectTransform::OffsetMin() const {
    // The sizeDelta is shared out by the pivot: an offset of 10, a sizeDelta of 100 and a pivot of
    // 0.5 give edges at -40 and 60.
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2{1, 1} - pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // The opposite edge must be read before the fields change, as it is derived from them. With
    // edges at -40 and 60 and a pivot of 0.5, setting the low edge to -20 gives a sizeDelta of 80
    // and an offset of 20, so the high edge stays at 60.
    const Vector2 max = OffsetMax();
    sizeDelta = max - value;
    anchoredPosition = value + Vector2::Scale(sizeDelta, pivot);
    MarkLayoutDirty();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 min = OffsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + Vector2::Scale(sizeDelta, pivot);
    MarkLayoutDirty();
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    const Rect parent = ParentSpaceRect();
    if (horizontal) {
        // Solves size = span + sizeDelta for sizeDelta. In a parent 400 wide with anchors 0 to
        // 0.5, a width of 150 needs 150 - 200 = -50.
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
    } else {
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
    }
    MarkLayoutDirty();
}

Rect RectTransform::LocalRect() const {
    return Resolve(*this).local;
}

float RectTransform::Width() const {
    return LocalRect().width;
}

float RectTransform::Height() const {
    return LocalRect().height;
}

RectTransform* RectTransform::ParentRect() const {
    // Only the direct parent counts. If it has no RectTransform, this rect is laid out against the
    // whole screen, even with rects higher up.
    const GameObject* parent = GetGameObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentSpaceRect() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->LocalRect() : ScreenSpaceRect(GetEngine());
}

Vector2 RectTransform::LocalPosition() const {
    return Resolve(*this).pivotInParent;
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    const Placement p = Resolve(*this);
    const Vector2 min = p.local.Min(), max = p.local.Max();
    return {WorldToScreen(p.toWorld.Apply(min)), WorldToScreen(p.toWorld.Apply({min.x, max.y})),
            WorldToScreen(p.toWorld.Apply(max)), WorldToScreen(p.toWorld.Apply({max.x, min.y}))};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = ScreenCorners();
    Vector2 low = corners[0], high = corners[0];
    // Rotation or mirroring can make a different corner the extreme one, so all four are compared.
    for (const Vector2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return Rect::FromMinMax(low, high);
}

Vector2 RectTransform::ScreenPosition() const {
    return WorldToScreen(Resolve(*this).toWorld.Apply({0, 0}));
}

void RectTransform::SetScreenPosition(Vector2 screen) {
    const Placement p = Resolve(*this);
    const Vector2 target = p.parentToWorld.Inverse().Apply(ScreenToWorld(screen));
    // The pivot's place in the parent is the anchor reference plus anchoredPosition, so adding the
    // difference moves it exactly onto the target without knowing the reference.
    anchoredPosition += target - p.pivotInParent;
    MarkLayoutDirty();
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    return Resolve(*this).toWorld.Inverse().Apply(ScreenToWorld(screen));
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    return WorldToScreen(Resolve(*this).toWorld.Apply(local));
}

Vector3 RectTransform::WorldScale() const {
    // Multiplies scales component by component and ignores rotation between levels, so it is not
    // read from the composed map.
    Vector3 scale = localScale;
    for (const RectTransform* up = ParentRect(); up != nullptr; up = up->ParentRect()) {
        scale = Vector3::Scale(scale, up->localScale);
    }
    return scale;
}

float RectTransform::WorldRotationZ() const {
    float degrees = localRotationZ;
    for (const RectTransform* up = ParentRect(); up != nullptr; up = up->ParentRect()) {
        degrees += up->localRotationZ;
    }
    return degrees;
}

void RectTransform::RotateAround(Vector2 screenPoint, float degrees) {
    const Placement p = Resolve(*this);
    const Vector2 centre = ScreenToWorld(screenPoint);
    // The turn is worked out in y-up space, where positive angles run counter-clockwise: an offset
    // of (10, 0) turned by 90 degrees becomes (0, 10).
    const Vector2 offset = p.toWorld.Apply({0, 0}) - centre;
    const float angle = Radians(degrees);
    const float cos = std::cos(angle), sin = std::sin(angle);
    const Vector2 moved =
        centre + Vector2{offset.x * cos - offset.y * sin, offset.x * sin + offset.y * cos};
    // Under a mirrored parent a turn on screen is the opposite turn locally.
    localRotationZ += p.parentToWorld.Determinant() < 0 ? -degrees : degrees;
    // Changing the rotation turns the rect about its pivot without moving the pivot, so the orbit
    // has to be applied separately. This call also marks the layout dirty.
    SetScreenPosition(WorldToScreen(moved));
}

void RectTransform::MoveUnder(GameObject& object, GameObject* newParent) {
    // Null does nothing here, unlike in SetParent, where it means the scene root.
    if (newParent == nullptr || object.Parent() == newParent) {
        return;
    }
    if (auto* rect = object.GetComponent<RectTransform>()) {
        rect->SetParent(newParent, false);
    } else {
        object.SetParent(newParent);
    }
}

void RectTransform::SetParent(GameObject* parent, bool keepScreenPlacement, int siblingIndex) {
    GameObject& self = GetGameObject();
    // These must be read before the move, because afterwards the same queries would go through the
    // new parent.
    RectTransform* oldParent = ParentRect();
    const Vector2 screenPivot = ScreenPosition();
    const Vector3 worldScale = WorldScale();
    const float worldRotation = WorldRotationZ();
    const Rect size = LocalRect();

    self.SetParent(parent, siblingIndex);
    if (self.Parent() != parent) {
        return; // refused and logged by GameObject
    }
    // The old parent has lost a child and may need to close the gap; the new one is reached by the
    // final MarkLayoutDirty through this rect.
    if (oldParent != nullptr) {
        oldParent->MarkLayoutDirty();
    }
    if (keepScreenPlacement) {
        const RectTransform* up = ParentRect();
        const Vector3 parentScale = up != nullptr ? up->WorldScale() : Vector3{1, 1, 1};
        // Dividing by the new parent's scale keeps the product: a world scale of 2 under a parent
        // scale of 4 needs a local 0.5. Under a zero scale the local value stays as it was.
        localScale = {SafeDivide(worldScale.x, parentScale.x, localScale.x),
                      SafeDivide(worldScale.y, parentScale.y, localScale.y),
                      SafeDivide(worldScale.z, parentScale.z, localScale.z)};
        const float parentRotation = up != nullptr ? up->WorldRotationZ() : 0.0f;
        localRotationZ = worldRotation - parentRotation;
        // The anchors now span a different parent rect, so sizeDelta is recomputed to give the old
        // size.
        SetSizeWithCurrentAnchors(true, size.width);
        SetSizeWithCurrentAnchors(false, size.height);
        SetScreenPosition(screenPivot);
    }
    MarkLayoutDirty();
}

void RectTransform::MarkLayoutDirty() {
    // Works without a rebuilder in the engine's services, and MarkDirty ignores the call while a
    // rebuild is running.
    if (LayoutRebuilder* rebuilder = GetEngine().Services().Find<LayoutRebuilder>()) {
        rebuilder->MarkDirty(*this);
    }
}

std::unique_ptr<Component> RectTransform::Clone() const {
    // Only placement values are copied; the parent is not part of the component.
    auto copy = std::make_unique<RectTransform>();
    copy->anchorMin = anchorMin;
    copy->anchorMax = anchorMax;
    copy->pivot = pivot;
    copy->anchoredPosition = anchoredPosition;
    copy->sizeDelta = sizeDelta;
    copy->localScale = localScale;
    copy->localRotationZ = localRotationZ;
    copy->localPositionZ = localPositionZ;
    return copy;
}

} // namespace engine
