#pragma once

#include "engine/core/Component.h"

namespace Quorvel {

// The configuration every system receives in its `config` field. This game's
// has no values; a game that needs some derives from it (a derived config
// still fits `config`). Put one on the Bootstrap's object, or point the
// Bootstrap's `config` at one elsewhere in the scene.
class GameConfig : public Velmor::Component {};

}  // namespace Quorvel
