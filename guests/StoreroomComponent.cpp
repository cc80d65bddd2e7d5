/*
 * Registers the storeroom marker, which carries no behaviour itself.
 */
#include "guests/StoreroomComponent.h"

#include "engine/core/TypeRegistry.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(StoreroomComponent);

}  // namespace Bellhop
