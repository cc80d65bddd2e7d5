/*
 * Registers the surface component with its authored agent and grid values, and turns them into the
 * settings that NavigationModule compares and builds with.
 */
#include "engine/navigation/NavMeshSurface.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(NavMeshSurface);

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& builder) {
    NavMeshVolume::Describe(builder);
    builder.Field("agentRadius", &NavMeshSurface::_agentRadius)
        .Field("agentHeight", &NavMeshSurface::_agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::_agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::_agentMaxSlope)
        .Field("cellSize", &NavMeshSurface::_cellSize)
        .Field("cellHeight", &NavMeshSurface::_cellHeight);
}

// Starts from the default settings and overwrites six of them, so a newly authored value needs a
// line here as well as in Describe.
NavMeshBuildSettings NavMeshSurface::BuildSettings() const {
    NavMeshBuildSettings s;
    s.agentRadius = _agentRadius;
    s.agentHeight = _agentHeight;
    s.agentMaxClimb = _agentMaxClimb;
    s.agentMaxSlope = _agentMaxSlope;
    s.cellSize = _cellSize;
    s.cellHeight = _cellHeight;
    return s;
}

}  // namespace Velmor
