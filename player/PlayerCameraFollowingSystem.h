#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Velmor {
class Camera;
}  // namespace Velmor

namespace Bellhop {

// Keeps the main camera at `_offsetFromPlayer` from the avatar, catching up
// each physics step by the share `_speed` × step (clamped to [0, 1]) of the
// remaining distance, so it never overshoots and sits exactly on the goal once
// that share is 1. Only the camera's position changes; its rotation and
// projection stay as authored. Until the first physics step the camera stays
// where the scene put it; without an avatar or a camera nothing moves.
class PlayerCameraFollowingSystem : public Quorvel::GameSystem {
public:
    void OnInit() override;
    void OnFixedUpdate() override;

    // The scene's main camera as found in OnInit, or none.
    Velmor::Camera* MainCamera() const { return _mainCamera.Get(); }

    // One catch-up step from `current` toward `goal` by the share `t` in [0, 1].
    static Velmor::Vector3 CatchUp(const Velmor::Vector3& current, const Velmor::Vector3& goal,
                                   float t);

    static void Describe(Velmor::TypeBuilder<PlayerCameraFollowingSystem>& t);

private:
    // Authored, world axes and units.
    Velmor::Vector3 _offsetFromPlayer{0.0f, 10.0f, -8.0f};
    // Authored catch-up rate per second. [Limit: >= 0]
    float _speed = 5.0f;
    Velmor::Ref<Velmor::Camera> _mainCamera;
};

}  // namespace Bellhop
