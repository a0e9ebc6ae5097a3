/*
 * Builds triangle lists from simple shapes and caches the result of PopulateMesh until the mesh is
 * dirty or the rect's size changes.
 */
#include "engine/ui/MeshGraphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void MeshGraphic::Mesh::Clear() {
    vertices.clear();
    indices.clear();
}

void MeshGraphic::Mesh::AddTriangle(Vertex a, Vertex b, Vertex c) {
    // Taken before the insert, so indices point at the new vertices: with 4 already present, the
    // triangle uses 4, 5 and 6.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

void MeshGraphic::Mesh::AddQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color color) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {{a, color}, {b, color}, {c, color}, {d, color}});
    // Splits the quad along the a-c diagonal into a, b, c and c, d, a, sharing two vertices.
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void MeshGraphic::Mesh::AddQuad(const engine::Rect& rect, Color color) {
    const Vector2 min = rect.Min(), max = rect.Max();
    AddQuad(min, {min.x, max.y}, max, {max.x, min.y}, color);
}

void MeshGraphic::Mesh::AddLine(Vector2 a, Vector2 b, float width, Color color) {
    const Vector2 along = (b - a).Normalized();
    if (along == Vector2{}) {
        return;
    }
    // A quarter turn of the direction, half the width long: a rightward line of width 4 reaches 2
    // up and 2 down.
    const Vector2 side = Vector2{-along.y, along.x} * (width * 0.5f);
    AddQuad(a - side, a + side, b + side, b - side, color);
}

const MeshGraphic::Mesh& MeshGraphic::GetMesh() {
    const Vector2 size = Rect().LocalRect().Size();
    if (dirty || size != builtSize) {
        mesh.Clear();
        PopulateMesh(mesh);
        builtSize = size;
        dirty = false;
    }
    return mesh;
}

} // namespace engine
