#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PrimitiveShape.h"

namespace Velmor {

// Triangles of one built-in mesh in its unit cube (see PrimitiveKind), with
// outward normals. Every triangle is wound so that cross(b - a, c - a) points
// out of the surface.
struct PrimitiveMesh {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    static PrimitiveMesh Make(MeshKind kind);
};

}  // namespace Velmor
