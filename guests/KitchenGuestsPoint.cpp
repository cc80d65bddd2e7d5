/*
 * Registers the kitchen marker as a component type, without adding behaviour.
 */
#include "guests/KitchenGuestsPoint.h"

#include "engine/core/TypeRegistry.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(KitchenGuestsPoint);

}  // namespace Bellhop
