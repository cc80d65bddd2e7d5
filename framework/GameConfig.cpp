/*
 * Registers the component type, which adds no behaviour of its own.
 */
#include "framework/GameConfig.h"

#include "engine/core/TypeRegistry.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(GameConfig);

}  // namespace Quorvel
