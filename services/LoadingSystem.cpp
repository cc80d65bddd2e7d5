/*
 * Links the scene's avatar to the shared game data and marks the progress record as entered.
 */
#include "services/LoadingSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "player/PlayerComponent.h"
#include "services/AnalyticsEvents.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(LoadingSystem);

void LoadingSystem::OnInit() {
    if (game)
        game->Player = Velmor::Ref<PlayerComponent>(GetScene().Find<PlayerComponent>());
    if (!player)
        return;
    // Read before the flag is set below; afterwards the same record no longer triggers the event.
    if (!player->HasEntered)
        AnalyticsEvents::Send(AnalyticsEvents::kFirstGameLaunch);
    player->HasEntered = true;
}

}  // namespace Bellhop
