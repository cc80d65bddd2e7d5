#pragma once

#include "engine/core/Signal.h"

namespace Quorvel {

// A room was bought with gold ingots: a guest should arrive.
class GetFirstGuestSignal final : public Velmor::Signal<> {};

}  // namespace Quorvel
