#pragma once

#include "engine/core/Component.h"

namespace Bellhop {

// The reception desk: leaving guests walk to its world position and pay there.
// A marker with no fields: exactly one per scene, found by a scene-wide lookup
// at the moment of use.
class ReceptionComponent final : public Velmor::Component {};

}  // namespace Bellhop
