#pragma once

#include "engine/core/Signal.h"

namespace Quorvel {

// The money or the carried count changed (or the carry capacity): redraw the HUD.
class UpdateUISignal final : public Velmor::Signal<> {};

}  // namespace Quorvel
