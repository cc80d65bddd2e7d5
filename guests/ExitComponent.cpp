/*
 * Registers the exit marker's type; the component has no behaviour.
 */
#include "guests/ExitComponent.h"

#include "engine/core/TypeRegistry.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(ExitComponent);

}  // namespace Bellhop
