#pragma once

#include "engine/core/Signal.h"

namespace Quorvel {

// The worker screen should close (back to the game state).
class CloseWorkerScreenSignal final : public Velmor::Signal<> {};

}  // namespace Quorvel
