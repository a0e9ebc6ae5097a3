#pragma once

#include "engine/ui/MeshGraphic.h"

#include <memory>

namespace Larkspur::Quillgrove {

// One stroke of the traced path: a band with round ends filling its rect (the ends reach half
// the rect's height in from its left and right edges), so strokes meeting at a tile's centre
// join smoothly at any angle.
class PathSegment final : public engine::MeshGraphic {
public:
    // Triangles per round end.
    int roundness = 12;

    std::unique_ptr<engine::Component> Clone() const override;

protected:
    void PopulateMesh(Mesh& mesh) override;
};

} // namespace Larkspur::Quillgrove
