#pragma once

#include "engine/core/Component.h"

namespace Bellhop {

// The storeroom: its trigger volume is where the vacuum cleaner is taken and put
// back; its object is the tutorial pointer's target once a guest has left.
// A marker with no fields: exactly one per scene, found by a scene-wide lookup
// at the moment of use.
class StoreroomComponent final : public Velmor::Component {};

}  // namespace Bellhop
