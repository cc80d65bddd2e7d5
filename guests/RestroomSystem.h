#pragma once

#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// The avatar at the restroom: walking in with its price in the wallet buys it
// (a wallet purchase, closed during the gold-ingot phase): "Restroom" is
// stored, RestroomUnlocked set and the record saved together. A restroom
// bought earlier is shown as bought when the system initialises.
// Needs GameData.Player with its trigger relay when it initialises.
class RestroomSystem : public Quorvel::GameSystem {
public:
    void OnInit() override;

    // Handler of the avatar's trigger-enter event.
    void EnterRestroom(Velmor::GameObject& self, Velmor::GameObject& other);
};

}  // namespace Bellhop
