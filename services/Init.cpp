/*
 * Starts analytics before requesting the game scene, so the client's initialisation precedes that
 * scene's own code.
 */
#include "services/Init.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(Init);

void Init::Start() {
    Velmor::World& world = GetWorld();
    world.GetPlatform().GetAnalytics().Initialise();
    world.LoadScene(kGameScene);
}

}  // namespace Bellhop
