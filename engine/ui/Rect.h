#pragma once

#include "engine/ui/Vector2.h"

#include <optional>

namespace engine {

// An axis-aligned rectangle. In a RectTransform's local space (y up) x, y is the bottom-left
// corner; in screen space (y down) it is the top-left one. The maths is the same either way.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr bool operator==(const Rect&) const = default;

    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border counts.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The common part (edges included, so it may have zero size); nullopt when they are apart.
    std::optional<Rect> Intersection(const Rect& other) const;
};

} // namespace engine
