#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Velmor {

// A box in world coordinates: centre, half the size along each local axis, and
// a rotation (identity for an axis-aligned box).
struct NavMeshBox {
    Vector3 center{0.0f};
    Vector3 halfExtents{0.5f};
    Quaternion rotation = kIdentityRotation;

    static NavMeshBox FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f, kIdentityRotation};
    }
};

// What the walkable mesh is built from. Agents walk on the upward faces of the
// floors (no steeper than the slope limit); obstacles block the space they fill
// and are never walked on, however low or wide.
struct NavMeshBuildInput {
    std::vector<NavMeshBox> floors;
    std::vector<NavMeshBox> obstacles;
};

}  // namespace Velmor
