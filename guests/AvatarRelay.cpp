/*
 * Resolves the avatar's trigger relay for a system's OnInit, or refuses with an exception. Each
 * pointer on the path is checked before it is followed, so an empty record, an absent avatar and
 * an absent relay all end in the same throw.
 */
#include "guests/AvatarRelay.h"

#include <stdexcept>
#include <string>

#include "framework/GameData.h"
#include "framework/PlayerData.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PlayerComponent.h"

namespace Bellhop {

OnTriggerListenerComponent& AvatarRelay::Of(const std::shared_ptr<Quorvel::GameData>& game,
                                            const std::shared_ptr<Quorvel::PlayerData>& player,
                                            const char* system) {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    OnTriggerListenerComponent* relay = avatar ? avatar->OnTriggerListenerComponent() : nullptr;
    // The player record is only tested here; CollectingSystem writes to it soon after this call.
    if (!relay || !player) {
        throw std::logic_error(std::string(system) +
                               ": PlayerData and GameData.Player with a trigger relay are needed; "
                               "the LoadingSystem must initialise first and the avatar needs "
                               "_onTriggerListenerComponent");
    }
    return *relay;
}

}  // namespace Bellhop
