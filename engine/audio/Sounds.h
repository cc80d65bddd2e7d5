#pragma once

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"

namespace Velmor {

class Scene;
class World;

// Asking for a named sound from game code. A sound at a place in the world is
// heard from the scene's main camera: panned by how far it lies to the
// camera's left or right, and fading with distance beyond the camera's usual
// height over the avatar. Without a camera it plays centred at full level.
namespace Sounds {

// Panned fully at this many units to the camera's side.
inline constexpr float kPanSpan = 14.0f;
// Full level up to this distance from the camera, then falling as 1/d, and
// silent past kSilentDistance.
inline constexpr float kFullDistance = 22.0f;
inline constexpr float kSilentDistance = 70.0f;

// The request for `name` heard from `scene`'s main camera.
SoundRequest Placed(const Scene& scene, const std::string& name, const Vector3& where,
                    int semitones = 0);

// Sounds without a place (the menu's buttons). Both do nothing in a world
// without a Platform.
void Play(World& world, const std::string& name, int semitones = 0);
void PlayAt(World& world, const std::string& name, const Vector3& where, int semitones = 0);

}  // namespace Sounds
}  // namespace Velmor
