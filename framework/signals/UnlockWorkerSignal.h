#pragma once

#include "engine/core/Signal.h"

namespace Quorvel {

// The worker screen's buy button: buy the worker on offer if the money suffices.
class UnlockWorkerSignal final : public Velmor::Signal<> {};

}  // namespace Quorvel
