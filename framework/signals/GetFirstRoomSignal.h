#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "framework/signals/SignalPayloads.h"

namespace Quorvel {

// A room was bought with gold ingots; dispatched just before GetFirstGuestSignal.
class GetFirstRoomSignal final : public Velmor::Signal<Velmor::Ref<Bellhop::LivingRoom>> {};

}  // namespace Quorvel
