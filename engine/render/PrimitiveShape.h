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
enum class MeshKind { Box, Cylinder, Sphere, Plane, Cone, Dome };
inline constexpr int kMeshKindCount = 6;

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
