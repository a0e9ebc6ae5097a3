/*
 * Computes the overlap of two rectangles from the larger of their low edges and the smaller of
 * their high edges.
 */
#include "engine/ui/Rect.h"

#include <algorithm>

namespace engine {

std::optional<Rect> Rect::Intersection(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float bottom = std::max(y, other.y);
    const float right = std::min(x + width, other.x + other.width);
    const float top = std::min(y + height, other.y + other.height);
    // Strict comparisons let rectangles that merely touch through.
    if (right < left || top < bottom) {
        return std::nullopt;
    }
    return Rect{left, bottom, right - left, top - bottom};
}

} // namespace engine
