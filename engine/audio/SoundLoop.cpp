/*
 * Keeps one repeating sound going under the component's instance id. Enabling and each late update
 * send the same placed request, so the first one starts the loop and the later ones move it.
 * Disabling or destroying stops it, but only if a request was made before, which _playing records.
 */
#include "engine/audio/SoundLoop.h"

#include "engine/audio/Sounds.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(SoundLoop);

void SoundLoop::Describe(TypeBuilder<SoundLoop>& builder) {
    builder.Field("sound", &SoundLoop::_sound);
}

std::string SoundLoop::Validate(const SoundLoop& loop) {
    return loop._sound.empty() ? "sound is empty: name an effect of content/sounds.json" : "";
}

void SoundLoop::Place() {
    if (!GetWorld().HasPlatform())
        return;
    GetWorld().GetPlatform().GetAudio().Loop(
        InstanceId(), Sounds::Placed(GetScene(), _sound, GetTransform().Position()));
    _playing = true;
}

void SoundLoop::OnEnable() {
    Place();
}

void SoundLoop::LateUpdate() {
    Place();
}

void SoundLoop::OnDisable() {
    if (_playing && GetWorld().HasPlatform())
        GetWorld().GetPlatform().GetAudio().StopLoop(InstanceId());
    _playing = false;
}

void SoundLoop::OnDestroy() {
    OnDisable();
}

}  // namespace Velmor
