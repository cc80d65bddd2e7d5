/*
 * Checks the unit meshes and the way shapes are put together from them. The mesh tests run for
 * each listed kind and look at extents, normals, winding and mirror symmetry. The shape tests send
 * known points of a unit mesh through a piece's local matrix and compare where they land with the
 * size that was asked for.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/PrimitiveShape.h"

namespace Velmor {
namespace {

Vector3 Apply(const glm::mat4& m, const Vector3& p) {
    // With w = 1 the point takes the matrix's translation as well as its scale and turn.
    return Vector3(m * Vector4(p, 1.0f));
}

// Indexed by the enum's value, so the names must stand in the order of MeshKind. A new kind needs
// a name at its place here and an entry in the list of tested meshes.
std::string MeshName(MeshKind kind) {
    static const char* const kNames[] = {"Box",    "Cylinder",  "Sphere",     "Plane",
                                         "Cone",   "Dome",      "Cylinder12", "Sphere12",
                                         "Dome12", "Cylinder8", "Sphere8",    "Dome8"};
    return kNames[static_cast<int>(kind)];
}

class MeshKindTest : public ::testing::TestWithParam<MeshKind> {};

TEST_P(MeshKindTest, FillsTheUnitCubeWithOutwardTriangles) {
    PrimitiveMesh mesh = PrimitiveMesh::Make(GetParam());
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex replaces both bounds.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(hi.x, 0.5f, 1e-4f);
    EXPECT_NEAR(lo.x, -0.5f, 1e-4f);
    EXPECT_NEAR(hi.z, 0.5f, 1e-2f) << "round meshes reach the cube's side within their faceting";
    // Height is bounded but need not be filled: a dome, for one, has its rim at y = 0 and its tip
    // at 0.5.
    EXPECT_LE(hi.y, 0.5f + 1e-4f);
    EXPECT_GE(lo.y, -0.5f - 1e-4f);
    // The renderer culls back faces: a triangle wound against its normals vanishes.
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product points to the side from which a, b, c run counter-clockwise. It must
        // agree with the summed vertex normals, and a triangle with no area fails too, since its
        // product is zero.
        Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
            << "triangle " << i / 3 << " is wound inward";
    }
}

TEST_P(MeshKindTest, IsItsOwnMirrorImageAcrossX) {
    // RenderList undoes mirroring scales by flipping x; that is only sound for
    // meshes symmetric across x = 0.
    PrimitiveMesh mesh = PrimitiveMesh::Make(GetParam());
    for (const auto& v : mesh.vertices) {
        Vector3 mirrored(-v.position.x, v.position.y, v.position.z);
        bool found = false;
        // Each vertex is compared with all the others, itself included, so one lying on x = 0
        // counts as its own mirror image.
        for (const auto& w : mesh.vertices)
            found = found || glm::length(w.position - mirrored) < 1e-4f;
        ASSERT_TRUE(found) << "no mirror of vertex (" << v.position.x << ", " << v.position.y
                           << ", " << v.position.z << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(AllMeshes, MeshKindTest,
                         ::testing::Values(MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere,
                                           MeshKind::Plane, MeshKind::Cone, MeshKind::Dome,
                                           MeshKind::Cylinder12, MeshKind::Sphere12,
                                           MeshKind::Dome12, MeshKind::Cylinder8, MeshKind::Sphere8,
                                           MeshKind::Dome8),
                         [](const auto& row) { return MeshName(row.param); });

TEST(PrimitiveShapeTest, CapsuleKeepsRoundEndsWhenStretched) {
    // The width of 0.5 gives a radius of 0.25. The ends lie at 2 / 2 = 1, so the shaft stops at 1
    // - 0.25 = 0.75.
    PrimitiveShape shape = PrimitiveShape::Of(PrimitiveKind::Capsule, Vector3(0.5f, 2.0f, 0.5f));
    ASSERT_EQ(shape.count, 3u);
    EXPECT_EQ(shape.pieces[0].mesh, MeshKind::Cylinder);
    // The shaft spans between the domes' bases: 2 - 0.5 high.
    EXPECT_NEAR(Apply(shape.pieces[0].local, Vector3(0, 0.5f, 0)).y, 0.75f, 1e-5f);
    // Pieces 1 and 2 are the domes at the two ends. The absolute values below let one set of
    // checks serve both.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(shape.pieces[i].mesh, MeshKind::Dome);
        // A dome's tip sits at the capsule's end, a quarter width beyond the shaft.
        Vector3 tip = Apply(shape.pieces[i].local, Vector3(0, 0.5f, 0));
        EXPECT_NEAR(std::abs(tip.y), 1.0f, 1e-5f);
        // Round: as high as it is wide (radius 0.25 both ways).
        Vector3 rim = Apply(shape.pieces[i].local, Vector3(0.5f, 0, 0));
        EXPECT_NEAR(std::abs(rim.x), 0.25f, 1e-5f);
        EXPECT_NEAR(std::abs(tip.y - rim.y), 0.25f, 1e-5f);
        // A mirroring matrix has a negative determinant and would turn the triangles' winding
        // around, so the dome would be culled.
        EXPECT_GT(glm::determinant(glm::mat3(shape.pieces[i].local)), 0.0f)
            << "the lower dome is turned, not mirrored";
    }
}

TEST(PrimitiveShapeTest, ShortCapsuleIsOneSphere) {
    // At 0.6 high and 1 wide there is no room for a shaft between two round ends. One sphere is
    // squashed to the height instead, with its top at 0.6 / 2 = 0.3.
    PrimitiveShape shape = PrimitiveShape::Of(PrimitiveKind::Capsule, Vector3(1.0f, 0.6f, 1.0f));
    ASSERT_EQ(shape.count, 1u);
    EXPECT_EQ(shape.pieces[0].mesh, MeshKind::Sphere);
    EXPECT_NEAR(Apply(shape.pieces[0].local, Vector3(0, 0.5f, 0)).y, 0.3f, 1e-5f);
}

TEST(PrimitiveShapeTest, PlaneIgnoresHeight) {
    PrimitiveShape shape = PrimitiveShape::Of(PrimitiveKind::Plane, Vector3(4.0f, 0.0f, 2.0f));
    ASSERT_EQ(shape.count, 1u);
    // A zero scale on y would make the determinant 0, and the matrix could then not be inverted.
    EXPECT_GT(glm::determinant(glm::mat3(shape.pieces[0].local)), 0.0f)
        << "a zero height must not flatten the matrix";
}

}  // namespace
}  // namespace Velmor
