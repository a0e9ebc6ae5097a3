#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vector2.h"

#include <array>

namespace engine {

class GameObject;

// Placement of a UI object: anchors in the parent's rect, a pivot, an offset from the anchors and
// a size, then local scale and z rotation about the pivot. Local space has its origin at the
// pivot with y up. Screen space is in reference-canvas units with the origin top-left and y down.
// An object without a parent RectTransform is placed in the whole screen.
// Nothing is cached: every query walks the ancestors, so fields may be written at any time.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0}; // pivot offset from the anchor reference point
    Vector2 sizeDelta{100, 100};    // size minus the anchors' span
    Vector3 localScale{1, 1, 1};
    float localRotationZ = 0; // degrees, counter-clockwise (y up)
    float localPositionZ = 0;

    // Setters that mark layout dirty.
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetLocalScale(Vector3 value);
    void SetLocalRotationZ(float degrees);

    // Edges relative to the anchors: OffsetMin is the bottom-left corner's, OffsetMax the
    // top-right's. Setting one edge keeps the other where it is.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Sets the width (horizontal) or height so the rect has that size, keeping the pivot in place.
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // The rect relative to the pivot (x, y = bottom-left corner), from the parent's rect.
    Rect LocalRect() const;
    float Width() const;
    float Height() const;
    RectTransform* ParentRect() const;
    // The parent's local rect, or the screen (in a y-up space) for an object without one.
    Rect ParentSpaceRect() const;
    // Where the pivot sits in the parent's local space (or the y-up screen space).
    Vector2 LocalPosition() const;

    // Bottom-left, top-left, top-right, bottom-right (of the local rect), in screen space.
    std::array<Vector2, 4> ScreenCorners() const;
    // Axis-aligned bounds of ScreenCorners(): x, y is the top-left corner.
    Rect ScreenRect() const;
    Vector2 ScreenPosition() const;
    void SetScreenPosition(Vector2 screen);
    Vector2 ScreenToLocal(Vector2 screen) const;
    Vector2 LocalToScreen(Vector2 local) const;
    Vector3 WorldScale() const;
    // Sum of the z rotations up the tree, counter-clockwise.
    float WorldRotationZ() const;
    // Turns the object about a screen point, counter-clockwise as seen on screen.
    void RotateAround(Vector2 screenPoint, float degrees);

    // Re-parents the object (null = scene root). keepScreenPlacement keeps its position, size,
    // rotation and scale on screen by adjusting the local values; otherwise the local values stay.
    void SetParent(GameObject* parent, bool keepScreenPlacement, int siblingIndex = -1);
    // Moves any object under `newParent` keeping its local values (through SetParent when it has
    // a RectTransform, so layouts hear of it). Nothing happens when it is already there.
    static void MoveUnder(GameObject& object, GameObject* newParent);

    // Queues one layout pass for the nearest layout container before drawing (no-op without one).
    void MarkLayoutDirty();

    std::unique_ptr<Component> Clone() const override;
};

} // namespace engine
