#pragma once

#include "engine/navigation/NavMeshVolume.h"

namespace Velmor {

// Space agents never enter (walls, counters, furniture): its box and an agent
// radius around it are cut out of the walkable mesh, however low it is.
class NavMeshObstacle final : public NavMeshVolume {
public:
    NavMeshObstacle() : NavMeshVolume({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}) {}

    static void Describe(TypeBuilder<NavMeshObstacle>& builder);
};

}  // namespace Velmor
