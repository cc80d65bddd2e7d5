/*
 * Registers the obstacle component, whose authored fields are those of NavMeshVolume.
 */
#include "engine/navigation/NavMeshObstacle.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(NavMeshObstacle);

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& builder) {
    NavMeshVolume::Describe(builder);
}

}  // namespace Velmor
