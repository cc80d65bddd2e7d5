#pragma once

#include "engine/core/Component.h"

namespace Bellhop {

// Its world y and z give the line on which guests wait in front of the kitchen.
// A marker with no fields: exactly one per scene, found by a scene-wide lookup
// at the moment of use.
class KitchenGuestsPoint final : public Velmor::Component {};

}  // namespace Bellhop
