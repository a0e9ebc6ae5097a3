/*
 * Holds the work shared by the layout groups: noticing that a placement is out of date, picking
 * the children that take part, and lining them up. CalculateLinear stores totals per axis that
 * SetLinear reads back, so it must run first on that axis. LateUpdate compares a hash of the
 * children and the group's size with the stored one and marks the rect dirty on a difference.
 * Settings such as padding are not hashed. Positions are distances from the left or top edge until
 * SetChildAlongAxis turns them into anchored positions.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <bit>

namespace engine {

namespace {

// Clamps like a plain comparison chain, so a minimum above the maximum wins instead of being
// undefined as with std::clamp.
float ClampBetween(float value, float low, float high) {
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    // Multiplying after each xor makes the result depend on order, so swapping two children shows
    // up.
    return (hash ^ value) * 0x100000001B3ull;
}

} // namespace

void LayoutGroup::MarkDirty() {
    OwnRect().MarkLayoutDirty();
}

void LayoutGroup::OnEnable() {
    // Taken now so that the next LateUpdate does not report the same state a second time.
    signature = Signature();
    MarkDirty();
}

void LayoutGroup::OnDisable() {
    MarkDirty();
}

void LayoutGroup::LateUpdate() {
    const std::uint64_t now = Signature();
    if (now != signature) {
        signature = now;
        MarkDirty();
    }
}

// What the group's placement depends on that nobody reports: which children take part, in what
// order, and the group's own size (its parent may have resized it).
std::uint64_t LayoutGroup::Signature() const {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const GameObject& child = object.Child(i);
        const HandleTable::Id id = child.HandleId();
        // Slot and generation both go in, so another child that has the same slot still changes
        // the hash.
        hash = Mix(hash, (static_cast<std::uint64_t>(id.slot) << 32) | id.generation);
        const LayoutElement* element = child.GetComponent<LayoutElement>();
        // Each flag has its own bit: an active child that ignores layout gives 5. Whether the
        // element is enabled is left out, because LayoutElement marks the layout dirty itself when
        // that changes.
        hash = Mix(hash, (child.ActiveSelf() ? 1u : 0u) | (child.IsMarkedForDestroy() ? 2u : 0u) |
                             (element != nullptr && element->ignoreLayout ? 4u : 0u));
    }
    const Vector2 size = OwnRect().LocalRect().Size();
    hash = Mix(hash, std::bit_cast<std::uint32_t>(size.x));
    hash = Mix(hash, std::bit_cast<std::uint32_t>(size.y));
    return hash;
}

RectTransform& LayoutGroup::OwnRect() const {
    return GetGameObject().GetOrAddComponent<RectTransform>();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const GameObject& object = GetGameObject();
    out.reserve(object.ChildCount());
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = object.Child(i);
        if (!child.ActiveInHierarchy() || child.IsMarkedForDestroy()) {
            continue;
        }
        RectTransform* rect = child.GetComponent<RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const LayoutElement* element = child.GetComponent<LayoutElement>();
        // A disabled LayoutElement does not count, so its child is placed like the others.
        if (element != nullptr && element->IsActiveAndEnabled() && element->ignoreLayout) {
            continue;
        }
        out.push_back(rect);
    }
    return out;
}

void LayoutGroup::CopySettingsTo(LayoutGroup& copy) const {
    copy.padding = padding;
    copy.spacing = spacing;
    copy.childAlignment = childAlignment;
    copy.controlChildWidth = controlChildWidth;
    copy.controlChildHeight = controlChildHeight;
    copy.childForceExpandWidth = childForceExpandWidth;
    copy.childForceExpandHeight = childForceExpandHeight;
}

float LayoutGroup::PaddingTotal(int axis) const {
    return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

float LayoutGroup::PaddingStart(int axis) const {
    return axis == 0 ? padding.left : padding.top;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Relies on the enum listing three rows of three from the upper left. LowerCenter is 7, which
    // gives 7 % 3 = 1, so 0.5 across, and 7 / 3 = 2, so 1 down.
    const int index = static_cast<int>(childAlignment);
    return static_cast<float>(axis == 0 ? index % 3 : index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + PaddingTotal(axis);
    const float available = Along(OwnRect().LocalRect().Size(), axis);
    // In a group 400 wide with 10 of padding on each side, centred content of 180 leaves 200 free
    // and starts at 10 + 100 = 110. Content that is too large makes the free space negative, so
    // when centred it overflows both ends equally.
    return PaddingStart(axis) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    // Written to the fields directly: this is the layout pass itself, not a change to report.
    Along(child.anchorMin, axis) = axis == 0 ? 0.0f : 1.0f;
    Along(child.anchorMax, axis) = axis == 0 ? 0.0f : 1.0f;
    // A negative size means the child keeps the size it has.
    if (size >= 0) {
        Along(child.sizeDelta, axis) = size;
    }
    const float extent = Along(child.sizeDelta, axis);
    const float pivot = Along(child.pivot, axis);
    // The anchored position refers to the pivot, and y grows upwards. With position 20, extent 100
    // and pivot 0.5, x becomes 70 and y becomes -70.
    Along(child.anchoredPosition, axis) =
        axis == 0 ? position + extent * pivot : -position - extent * (1.0f - pivot);
}

LayoutSizes LayoutGroup::ChildSizes(RectTransform& child, int axis) const {
    const bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes sizes;
    if (control) {
        sizes = LayoutRebuilder::SizesOf(child, axis);
    } else {
        // An uncontrolled child keeps its size and asks for exactly that.
        sizes.min = sizes.preferred = Along(child.sizeDelta, axis);
    }
    if (expand) {
        // Gives every child at least one share of the surplus; a child that already asks for more
        // keeps its figure.
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

void LayoutGroup::CalculateLinear(int axis, bool vertical) {
    const float pad = PaddingTotal(axis);
    // True when the axis is not the one the children line up on: vertical for a horizontal group,
    // horizontal for a vertical one.
    const bool across = vertical != (axis == 1);
    LayoutSizes total{pad, pad, 0};
    const std::vector<RectTransform*> children = LayoutChildren();
    for (RectTransform* child : children) {
        const LayoutSizes sizes = ChildSizes(*child, axis);
        if (across) {
            // Across the line the children do not add up; the largest one decides.
            total.min = std::max(total.min, sizes.min + pad);
            total.preferred = std::max(total.preferred, sizes.preferred + pad);
            total.flexible = std::max(total.flexible, sizes.flexible);
        } else {
            total.min += sizes.min + spacing;
            total.preferred += sizes.preferred + spacing;
            total.flexible += sizes.flexible;
        }
    }
    // The loop adds a gap after each child, so the last one comes off again. Children of 50 and 70
    // with spacing 10 and 20 of padding total 150.
    if (!across && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    // Keeps preferred from falling below the minimum, so the range SetLinear divides by is never
    // negative.
    total.preferred = std::max(total.preferred, total.min);
    SetTotals(axis, total);
}

void LayoutGroup::SetLinear(int axis, bool vertical) {
    const float size = Along(OwnRect().LocalRect().Size(), axis);
    const bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    const bool across = vertical != (axis == 1);
    const float alignment = AlignmentOnAxis(axis);
    const std::vector<RectTransform*> children = LayoutChildren();

    if (across) {
        const float inner = size - PaddingTotal(axis);
        for (RectTransform* child : children) {
            const LayoutSizes sizes = ChildSizes(*child, axis);
            // With an inner size of 200, a child with minimum 50 and preferred 120 gets 120, but
            // all 200 if it is flexible.
            const float space =
                ClampBetween(inner, sizes.min, sizes.flexible > 0 ? size : sizes.preferred);
            const float start = StartOffset(axis, space);
            if (control) {
                SetChildAlongAxis(*child, axis, start, space);
            } else {
                // An uncontrolled child keeps its size and sits inside its space by the alignment:
                // 100 in a space of 200 is shifted by 50 when centred.
                const float inCell = (space - Along(child->sizeDelta, axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }

    // These come from the last CalculateLayout on this axis; stale totals would share out the
    // wrong surplus.
    const LayoutSizes total = Totals(axis);
    float position = PaddingStart(axis);
    float perFlexible = 0;
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        // With nobody to take the surplus, the whole row moves by the alignment. StartOffset adds
        // the padding itself, so it is taken out of the total first.
        if (total.flexible == 0) {
            position = StartOffset(axis, total.preferred - PaddingTotal(axis));
        } else if (total.flexible > 0) {
            // A surplus of 90 over flexible figures of 1 and 2 makes 30 a share, so the children
            // grow by 30 and 60.
            perFlexible = surplus / total.flexible;
        }
    }
    // Between the minimum and the preferred sizes when there is too little room for all.
    float towardPreferred = 0;
    // Equal totals would divide by zero. With a minimum of 100, a preferred size of 200 and a
    // group of 150, the factor is 0.5, and a child between 40 and 80 gets 60. Below the minimum it
    // stays 0, and the children run past the group's end.
    if (total.min != total.preferred) {
        towardPreferred =
            std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
    }
    for (RectTransform* child : children) {
        const LayoutSizes sizes = ChildSizes(*child, axis);
        float childSize = sizes.min + (sizes.preferred - sizes.min) * towardPreferred;
        childSize += sizes.flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            const float inCell = (childSize - Along(child->sizeDelta, axis)) * alignment;
            SetChildAlongAxis(*child, axis, position + inCell);
        }
        // Advances by the space handed out, not by the child's own size, so uncontrolled children
        // do not shift those after them.
        position += childSize + spacing;
    }
}

} // namespace engine
