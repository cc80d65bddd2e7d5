/*
 * Builds sound requests and hands them to the platform's audio. PlayAt goes through Placed, which
 * works out pan and gain from the main camera, while Play sends a centred request at full level.
 */
#include "engine/audio/Sounds.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

namespace Velmor::Sounds {

SoundRequest Placed(const Scene& scene, const std::string& name, const Vector3& where,
                    int semitones) {
    SoundRequest sound{name, semitones, 0.0f, 1.0f};
    const Camera* camera = Camera::Main(scene);
    if (!camera)
        return sound;
    const Transform& eye = camera->GetTransform();
    const Vector3 offset = where - eye.Position();
    sound.pan = std::clamp(glm::dot(offset, eye.Right()) / kPanSpan, -1.0f, 1.0f);
    const float distance = Magnitude(offset);
    // The second factor fades the last 17.5 units to zero, so nothing jumps at the silent
    // distance. At 44 units the gain is 22/44 = 0.5; at 61.25 it is about 0.36 times 0.5, or 0.18.
    if (distance >= kSilentDistance)
        sound.gain = 0.0f;
    else if (distance > kFullDistance)
        sound.gain = kFullDistance / distance *
                     std::min(1.0f, (kSilentDistance - distance) / (kSilentDistance * 0.25f));
    return sound;
}

void Play(World& world, const std::string& name, int semitones) {
    if (!world.HasPlatform())
        return;
    world.GetPlatform().GetAudio().Play(SoundRequest{name, semitones, 0.0f, 1.0f});
}

void PlayAt(World& world, const std::string& name, const Vector3& where, int semitones) {
    if (!world.HasPlatform())
        return;
    world.GetPlatform().GetAudio().Play(Placed(world.GetScene(), name, where, semitones));
}

}  // namespace Velmor::Sounds
