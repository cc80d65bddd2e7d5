#pragma once

#include <memory>

namespace Quorvel {
class GameData;
class PlayerData;
}  // namespace Quorvel

namespace Bellhop {

class OnTriggerListenerComponent;

// The avatar's trigger relay that a guest-service system subscribes to in its
// OnInit.
struct AvatarRelay {
    // Throws std::logic_error naming `system` when the records or the relay
    // are missing (the LoadingSystem must initialise first).
    static OnTriggerListenerComponent& Of(const std::shared_ptr<Quorvel::GameData>& game,
                                          const std::shared_ptr<Quorvel::PlayerData>& player,
                                          const char* system);
};

}  // namespace Bellhop
