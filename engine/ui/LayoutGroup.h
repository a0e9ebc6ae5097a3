#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutSizes.h"
#include "engine/ui/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Places the active children of its object (those without LayoutElement::ignoreLayout). The
// layout pass (LayoutRebuilder) runs per axis, width first: every group measures its totals
// bottom-up (CalculateLayout), then places its children top-down (SetLayout). Placed children
// are anchored to the group's top-left corner.
//
// A group marks itself dirty when enabled or disabled, and notices by itself (once per frame)
// when its children come, go, change order or activity, or its own rect changes size. After
// changing the settings, call MarkDirty().
class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    bool controlChildWidth = false, controlChildHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    void MarkDirty();

    // Axis 0 is horizontal, 1 vertical.
    virtual void CalculateLayout(int axis) = 0;
    virtual void SetLayout(int axis) = 0;
    // The totals the last CalculateLayout found, padding included.
    LayoutSizes Totals(int axis) const { return totals[axis == 0 ? 0 : 1]; }

    // Records what the group was laid out for, so the once-a-frame check sees no change after
    // the layout pass itself resized the group (called by LayoutRebuilder).
    void RememberLaidOutState() { signature = Signature(); }

    // The children the group places, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

    static float Along(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
    static float& Along(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    RectTransform& OwnRect() const;
    float PaddingTotal(int axis) const;
    float PaddingStart(int axis) const;
    // 0 at the start of the axis (left, top), 0.5 centre, 1 end.
    float AlignmentOnAxis(int axis) const;
    // Where content of that size (padding excluded) starts so that it sits by the alignment.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetTotals(int axis, LayoutSizes sizes) { totals[axis == 0 ? 0 : 1] = sizes; }
    // Anchors the child to the top-left on that axis and puts its near edge `position` in from
    // the group's edge (left or top); sets its size too when `size` >= 0.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size = -1);

    // The horizontal and vertical groups: along their own axis children line up one after the
    // other; across it each one gets the whole inner size.
    void CalculateLinear(int axis, bool vertical);
    void SetLinear(int axis, bool vertical);
    // Copies the shared settings (for Clone).
    void CopySettingsTo(LayoutGroup& copy) const;
    // A group-placed child's figures on an axis, by the control and force-expand settings.
    LayoutSizes ChildSizes(RectTransform& child, int axis) const;

private:
    std::uint64_t Signature() const;

    LayoutSizes totals[2];
    std::uint64_t signature = 0;
};

} // namespace engine
