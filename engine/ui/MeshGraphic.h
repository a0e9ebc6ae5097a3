#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine {

// Custom triangles in local space (lines, links between letters). Subclasses fill the mesh in
// PopulateMesh; it is rebuilt on the first GetMesh after SetVerticesDirty or a change of the
// rect's size.
class MeshGraphic : public Graphic {
public:
    struct Vertex {
        Vector2 position; // local space
        Color color;
    };
    struct Mesh {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices; // triangles, three per

        void Clear();
        void AddTriangle(Vertex a, Vertex b, Vertex c);
        // Corners in order around the quad (e.g. bottom-left, top-left, top-right, bottom-right).
        void AddQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color);
        void AddQuad(const engine::Rect& rect, Color color);
        // A band of the given width centred on the segment; nothing for a zero-length segment.
        void AddLine(Vector2 a, Vector2 b, float width, Color color);
    };

    void SetVerticesDirty() { dirty = true; }
    const Mesh& GetMesh();

protected:
    virtual void PopulateMesh(Mesh& mesh) = 0;

private:
    Mesh mesh;
    Vector2 builtSize{-1, -1};
    bool dirty = true;
};

} // namespace engine
