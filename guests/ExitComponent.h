#pragma once

#include "engine/core/Component.h"

namespace Bellhop {

// The hotel's exit: guests walk to its world position and are destroyed there.
// A marker with no fields: exactly one per scene, found by a scene-wide lookup
// at the moment of use.
class ExitComponent final : public Velmor::Component {};

}  // namespace Bellhop
