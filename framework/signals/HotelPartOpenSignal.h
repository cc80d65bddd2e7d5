#pragma once

#include <cstdint>

#include "engine/core/Signal.h"

namespace Quorvel {

// Opens the hotel part with this index. The flag is true when restoring a part
// already unlocked at start (no effects, nothing stored).
class HotelPartOpenSignal final : public Velmor::Signal<std::int32_t, bool> {};

}  // namespace Quorvel
