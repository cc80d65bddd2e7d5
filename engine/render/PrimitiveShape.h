#pragma once

#include <array>
#include <cstddef>

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"
#include "engine/render/PrimitiveKind.h"

namespace Velmor {

// The meshes a renderer keeps; a capsule is drawn as a cylinder and two domes
// (half spheres) so its ends stay round under any size. Every mesh is its own
// mirror image across x = 0, which lets a renderer undo a mirroring scale.
// The round meshes come in three levels of detail (16, 12 and 8 facets
// around); a piece is drawn with the fewest that keep its outline true to
// about a pixel.
enum class MeshKind {
    Box,
    Cylinder,
    Sphere,
    Plane,
    Cone,
    Dome,
    Cylinder12,
    Sphere12,
    Dome12,
    Cylinder8,
    Sphere8,
    Dome8,
};
inline constexpr int kMeshKindCount = 12;

// Facets around each level of the round meshes, finest first.
inline constexpr std::array<int, 3> kRoundFacets = {16, 12, 8};

// The round mesh `mesh` at level `level` (an index of kRoundFacets); other
// meshes have one level and are their own.
constexpr MeshKind AtDetail(MeshKind mesh, int level) {
    constexpr MeshKind kLevels[3][3] = {
        {MeshKind::Cylinder, MeshKind::Cylinder12, MeshKind::Cylinder8},
        {MeshKind::Sphere, MeshKind::Sphere12, MeshKind::Sphere8},
        {MeshKind::Dome, MeshKind::Dome12, MeshKind::Dome8}};
    switch (mesh) {
        case MeshKind::Cylinder:
            return kLevels[0][level];
        case MeshKind::Sphere:
            return kLevels[1][level];
        case MeshKind::Dome:
            return kLevels[2][level];
        default:
            return mesh;
    }
}

// One primitive of a given size broken into meshes, each with the matrix that
// takes the mesh's unit shape to its place in the primitive's local space.
struct PrimitiveShape {
    struct Piece {
        MeshKind mesh;
        glm::mat4 local;
    };
    std::array<Piece, 3> pieces{};
    std::size_t count = 0;

    static PrimitiveShape Of(PrimitiveKind kind, const Vector3& size);
};

}  // namespace Velmor
