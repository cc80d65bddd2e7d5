#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace Bellhop {
class PlayerComponent;
class GuestComponent;
}  // namespace Bellhop

namespace Quorvel {

// The record of one run, shared by every system through injection. Created
// empty by Bootstrap at every scene start and never stored.
class GameData {
public:
    // The avatar; set by the loading state's system before any other reads it.
    Velmor::Ref<Bellhop::PlayerComponent> Player;
    // Not used by this game.
    std::int32_t GuestsCollected = 0;
    // The player holds the vacuum cleaner.
    bool IsCleaning = false;
    // Guests may be picked up.
    bool CanCollect = false;
    std::int32_t TutorialStep = 0;
    // The guests the player carries, in pick-up order. Entries read as none once
    // their guest is destroyed.
    std::vector<Velmor::Ref<Bellhop::GuestComponent>> Guests;
};

}  // namespace Quorvel
