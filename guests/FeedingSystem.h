#pragma once

#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// The avatar with a dish touching a guest who waits at the kitchen hands the
// dish over: the guest pays and leaves.
// Needs GameData.Player with its trigger relay when it initialises.
class FeedingSystem : public Quorvel::GameSystem {
public:
    void OnInit() override;

    // Handler of the avatar's trigger-enter event.
    void Feed(Velmor::GameObject& self, Velmor::GameObject& other);
};

}  // namespace Bellhop
