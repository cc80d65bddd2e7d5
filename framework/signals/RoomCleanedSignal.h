#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "framework/signals/SignalPayloads.h"

namespace Quorvel {

// The last trash piece of this room has been vacuumed.
class RoomCleanedSignal final : public Velmor::Signal<Velmor::Ref<Bellhop::LivingRoom>> {};

}  // namespace Quorvel
