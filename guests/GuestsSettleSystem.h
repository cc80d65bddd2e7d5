#pragma once

#include "engine/core/Routine.h"
#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// The avatar walking into a free guest room settles the guest on top of its
// stack there (last picked up, first settled); settling then pauses for 1 s
// of game time, so one entry settles one guest. Clears the tutorial pointer,
// unless the tutorial is showing the storeroom.
// Needs GameData.Player with its trigger relay when it initialises.
class GuestsSettleSystem : public Quorvel::GameSystem {
public:
    static constexpr float kPauseSeconds = 1.0f;

    void OnInit() override;

    // Handler of the avatar's trigger-enter event.
    void Settle(Velmor::GameObject& self, Velmor::GameObject& other);

private:
    Velmor::Routine Pause();

    bool _stopSettle = false;
};

}  // namespace Bellhop
