#pragma once

#include "engine/core/Signal.h"

namespace Quorvel {

// Moves the vacuum cleaner between the player's hands and its stand.
class HideVacuumCleanerSignal final : public Velmor::Signal<> {};

}  // namespace Quorvel
