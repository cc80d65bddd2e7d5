#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "framework/signals/SignalPayloads.h"

namespace Quorvel {

// A guest's stay ended in this room, not yet trashed: fill it with trash.
class SetNewTrashSignal final : public Velmor::Signal<Velmor::Ref<Bellhop::LivingRoom>> {};

}  // namespace Quorvel
