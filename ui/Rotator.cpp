#include "ui/Rotator.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(Rotator);

void Rotator::Update() {
    Velmor::Transform& transform = GetTransform();
    const float degrees = kDegreesPerSecond * GetWorld().GetTime().DeltaTime();
    // Post-multiplied: the turn is about the object's own up, not the world's.
    transform.SetLocalRotation(transform.LocalRotation() *
                               Velmor::AngleAxis(degrees, Velmor::Vectors::kUp));
}

}  // namespace Bellhop
