#pragma once

#include "engine/core/Signal.h"

namespace Quorvel {

// A guest should join the reception queue.
class SpawnGuestSignal final : public Velmor::Signal<> {};

}  // namespace Quorvel
