#pragma once

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshVolume.h"

namespace Velmor {

// A floor agents walk on: the upward face of its box (by default a 10 x 0.2 x 10
// slab whose top is at the object's origin). The agent and grid values of the
// first enabled surface are used for the whole mesh.
class NavMeshSurface final : public NavMeshVolume {
public:
    NavMeshSurface() : NavMeshVolume({0.0f, -0.1f, 0.0f}, {10.0f, 0.2f, 10.0f}) {}

    // Recast settings from the authored values (other settings at their defaults).
    NavMeshBuildSettings BuildSettings() const;

    static void Describe(TypeBuilder<NavMeshSurface>& builder);

private:
    static constexpr NavMeshBuildSettings kDefaults{};
    float _agentRadius = kDefaults.agentRadius;
    float _agentHeight = kDefaults.agentHeight;
    float _agentMaxClimb = kDefaults.agentMaxClimb;
    float _agentMaxSlope = kDefaults.agentMaxSlope;
    float _cellSize = kDefaults.cellSize;
    float _cellHeight = kDefaults.cellHeight;
};

}  // namespace Velmor
