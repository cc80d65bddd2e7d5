#pragma once

#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// The avatar at the kitchen: while it is not bought, walking in with its price
// in the wallet buys it (a wallet purchase, closed during the gold-ingot
// phase): "Kitchen" is stored, KitchenUnlocked set and the record saved
// together. Once bought, walking in with empty hands (no guest, no dish, no
// vacuum cleaner) takes the ready dish.
// Needs GameData.Player with its trigger relay when it initialises.
class KitchenSystem : public Quorvel::GameSystem {
public:
    void OnInit() override;

    // Handler of the avatar's trigger-enter event.
    void EnterKitchen(Velmor::GameObject& self, Velmor::GameObject& other);
};

}  // namespace Bellhop
