/*
 * Builds a stroke's mesh as one rectangle closed at each end by a fan of triangles forming a half
 * circle. An empty rect produces no geometry.
 */
#include "games/quillgrove/PathSegment.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Larkspur::Quillgrove {

// Copies field by field, so a setting added to the class must be added here too, or clones get its
// default.
std::unique_ptr<engine::Component> PathSegment::Clone() const {
    auto copy = std::make_unique<PathSegment>();
    copy->color = color;
    copy->raycastTarget = raycastTarget;
    copy->roundness = roundness;
    return copy;
}

void PathSegment::PopulateMesh(Mesh& mesh) {
    const engine::Rect rect = Rect().LocalRect();
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    // Half the shorter side, so the caps always fit. A 300 x 64 rect has radius 32 and a 236-wide
    // band between the cap centres; a 64 x 64 rect has no band, and its caps meet as a circle.
    const float radius = std::min(rect.height, rect.width) * 0.5f;
    const float midY = rect.y + rect.height * 0.5f;
    const float left = rect.x + radius;
    const float right = rect.x + rect.width - radius;
    const engine::Color white = engine::Color::White;
    if (right > left) {
        mesh.AddQuad(engine::Rect{left, midY - radius, right - left, radius * 2}, white);
    }
    const int steps = std::max(roundness, 3);
    const float pi = std::numbers::pi_v<float>;
    // Each cap sweeps half a turn facing outwards: the left from 90 to 270 degrees, the right from
    // -90 to 90. Twelve steps make triangles of 15 degrees.
    for (const auto& [centreX, startAngle] :
         {std::pair{left, pi * 0.5f}, std::pair{right, -pi * 0.5f}}) {
        const engine::Vector2 centre{centreX, midY};
        for (int i = 0; i < steps; ++i) {
            const float a0 = startAngle + pi * static_cast<float>(i) / static_cast<float>(steps);
            const float a1 =
                startAngle + pi * static_cast<float>(i + 1) / static_cast<float>(steps);
            mesh.AddTriangle(
                {centre, white},
                {centre + engine::Vector2{std::cos(a0), std::sin(a0)} * radius, white},
                {centre + engine::Vector2{std::cos(a1), std::sin(a1)} * radius, white});
        }
    }
}

} // namespace Larkspur::Quillgrove
