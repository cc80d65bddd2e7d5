#pragma once

#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

// The avatar picks up a guest by touching it: once collecting is open, with
// room on the carry stack and the vacuum cleaner not in hand, a guest that is
// neither carried, settled nor claimed by the host goes on top of the stack,
// leaves the reception queue and, after the tutorial, asks for a replacement
// (only on its first pickup). A dish in hand is lost. The first touch of any
// collectable in a scene points the tutorial pointer at "ROOM_1". Needs
// GameData.Player with its trigger relay when it initialises.
class CollectingSystem : public Quorvel::GameSystem {
public:
    void OnInit() override;

    // Handler of the avatar's trigger-enter event.
    void Collect(Velmor::GameObject& self, Velmor::GameObject& other);

private:
    bool _tutorDone = false;
};

}  // namespace Bellhop
