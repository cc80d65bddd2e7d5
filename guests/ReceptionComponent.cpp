/*
 * Registers the reception desk marker, which carries no behaviour itself.
 */
#include "guests/ReceptionComponent.h"

#include "engine/core/TypeRegistry.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(ReceptionComponent);

}  // namespace Bellhop
