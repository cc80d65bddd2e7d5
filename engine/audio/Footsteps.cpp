/*
 * Adds up the ground distance its object covers and plays a step when the total reaches the
 * stride. OnEnable resets the starting point, so movement made while disabled is not counted.
 */
#include "engine/audio/Footsteps.h"

#include <cmath>

#include "engine/audio/Sounds.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Footsteps);

void Footsteps::Describe(TypeBuilder<Footsteps>& builder) {
    builder.Field("sound", &Footsteps::_sound).Field("stride", &Footsteps::_stride);
}

std::string Footsteps::Validate(const Footsteps& steps) {
    if (steps._sound.empty())
        return "sound is empty: name an effect of content/sounds.json";
    // Written as a negation so that a NaN stride is refused too.
    if (!(steps._stride >= kMinStride))
        return "stride must be at least 0.05 world units";
    return {};
}

void Footsteps::OnEnable() {
    _last = GetTransform().Position();
    _walked = 0.0f;
}

void Footsteps::Update() {
    const Vector3 at = GetTransform().Position();
    const float dx = at.x - _last.x;
    const float dz = at.z - _last.z;
    _last = at;
    // With a stride of 0.9, a total of 2.0 gives one step and carries 0.2 over.
    _walked += std::sqrt(dx * dx + dz * dz);
    if (_walked < _stride)
        return;
    // A teleport is not a walk: one step, not a burst.
    _walked = std::fmod(_walked, _stride);
    _left = !_left;
    if (GetWorld().HasPlatform())
        Sounds::PlayAt(GetWorld(), _sound, at, _left ? 1 : -1);
}

}  // namespace Velmor
