#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace Quorvel {

// The tutorial pointer's next target (its transform is the position); an
// empty reference hides the pointer.
class SetPointerTargetSignal final : public Velmor::Signal<Velmor::Ref<Velmor::GameObject>> {};

}  // namespace Quorvel
