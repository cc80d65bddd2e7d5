/*
 * Places a copy of an effect template in the scene and schedules its removal at once, so callers
 * need not clean up.
 */
#include "economy/OneShotEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Bellhop {

Velmor::GameObject* OneShotEffect::Spawn(Velmor::Scene& scene,
                                         const Velmor::GameObject* effectTemplate,
                                         const Velmor::Vector3& position) {
    if (!effectTemplate)
        return nullptr;
    Velmor::GameObject& copy =
        scene.Instantiate(*effectTemplate, position, Velmor::kIdentityRotation);
    // The delayed destroy leaves the returned copy usable only until its lifetime runs out.
    scene.Destroy(copy, kLifetimeSeconds);
    return &copy;
}

}  // namespace Bellhop
