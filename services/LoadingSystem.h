#pragma once

#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Bellhop {

// The loading state's system: hooks the scene's avatar into GameData.Player
// (none when the scene has no PlayerComponent) and reports the first launch.
// It must initialise before every other system that reads GameData.Player:
// put it in the state entered first, or first in its state's system order.
// HasEntered reaches the store with the next save of the progress record; this
// system does not save.
class LoadingSystem : public Quorvel::GameSystem {
public:
    void OnInit() override;
};

}  // namespace Bellhop
