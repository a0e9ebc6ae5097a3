/*
 * Exercises the mesh cache of a graphic and the geometry added by lines and quads. A small
 * subclass counts its builds, so the first test can tell a cached mesh from a fresh one as color
 * and size change. The second test works on a bare mesh and needs no scene.
 */
#include "engine/ui/MeshGraphic.h"

#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

using engine::MeshGraphic;
using engine::Vector2;

namespace {

// One band across the rect, so a rebuild shows in the vertices as well as the count.
class Band final : public MeshGraphic {
public:
    int builds = 0;

protected:
    void PopulateMesh(Mesh& mesh) override {
        ++builds;
        const float halfWidth = Rect().Width() / 2;
        mesh.AddLine({-halfWidth, 0}, {halfWidth, 0}, 4, color);
    }
};

class MeshGraphicTest : public ::testing::Test, public ui_test::UiScene {};

TEST_F(MeshGraphicTest, RebuildsOnlyWhenMarkedDirtyOrResized) {
    auto& band = MakeCanvas().CreateChild("Band").AddComponent<Band>();
    // Written to the field directly, with no setter call, so GetMesh has to notice a new size by
    // itself.
    band.Rect().sizeDelta = {100, 10};
    const auto& first = band.GetMesh();
    ASSERT_EQ(first.vertices.size(), 4u);
    EXPECT_EQ(first.indices.size(), 6u);
    band.GetMesh();
    EXPECT_EQ(band.builds, 1);

    band.color = engine::Color::Black;
    // The size has not changed, so this mark is what brings the new color into the mesh.
    band.SetVerticesDirty();
    EXPECT_EQ(band.GetMesh().vertices[0].color, engine::Color::Black);
    EXPECT_EQ(band.builds, 2);

    band.Rect().sizeDelta = {300, 10};
    // Half of the new width of 300; the old mesh would still give 50.
    EXPECT_FLOAT_EQ(band.GetMesh().vertices[2].position.x, 150);
    EXPECT_EQ(band.builds, 3);
}

TEST(MeshTest, LinesAreBandsOfTheirWidthAndSkipZeroLength) {
    MeshGraphic::Mesh mesh;
    mesh.AddLine({0, 0}, {0, 10}, 4, engine::Color::White); // straight up
    ASSERT_EQ(mesh.vertices.size(), 4u);
    for (const auto& vertex : mesh.vertices) {
        // A width of 4 puts 2 on either side of the line, which here runs along x 0.
        EXPECT_FLOAT_EQ(std::abs(vertex.position.x), 2);
    }
    mesh.AddLine({5, 5}, {5, 5}, 4, engine::Color::White);
    // A line of no length has no direction to be wide across, and adds no vertices.
    EXPECT_EQ(mesh.vertices.size(), 4u);
    mesh.AddQuad(engine::Rect{0, 0, 2, 2}, engine::Color::White);
    EXPECT_EQ(mesh.indices.back(), 4u); // the second quad's indices start after the first's
    EXPECT_EQ(mesh.indices.size(), 12u);
}

} // namespace
