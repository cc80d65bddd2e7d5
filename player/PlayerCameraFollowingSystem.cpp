#include "player/PlayerCameraFollowingSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "player/PlayerComponent.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(PlayerCameraFollowingSystem);

void PlayerCameraFollowingSystem::Describe(Velmor::TypeBuilder<PlayerCameraFollowingSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_offsetFromPlayer", &PlayerCameraFollowingSystem::_offsetFromPlayer)
        .Field("_speed", &PlayerCameraFollowingSystem::_speed);
}

void PlayerCameraFollowingSystem::OnInit() {
    _mainCamera = Velmor::Ref<Velmor::Camera>(Velmor::Camera::Main(GetScene()));
}

void PlayerCameraFollowingSystem::OnFixedUpdate() {
    const Velmor::Camera* camera = _mainCamera.Get();
    const PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    if (!camera || !avatar)
        return;
    Velmor::Transform& cameraTransform = camera->GetTransform();
    const Velmor::Vector3 current = cameraTransform.Position();
    // A camera fitted to a tall screen may have been pulled back along the offset.
    const Velmor::Vector3 goal =
        avatar->GetTransform().Position() + _offsetFromPlayer * camera->DistanceScale();
    const float t = Velmor::Clamp01(_speed * GetWorld().GetTime().DeltaTime());
    cameraTransform.SetPosition(CatchUp(current, goal, t));
}

Velmor::Vector3 PlayerCameraFollowingSystem::CatchUp(const Velmor::Vector3& current,
                                                     const Velmor::Vector3& goal, float t) {
    if (t <= 0.0f)
        return current;
    if (t >= 1.0f)
        return goal;
    Velmor::Vector3 next = current + (goal - current) * t;
    // Once the share of a tiny gap rounds to nothing the camera would stall a
    // few ulps short of the goal for good; such axes take the goal itself.
    constexpr float kStallGap = 1e-3f;
    for (int axis = 0; axis < 3; ++axis) {
        if (next[axis] == current[axis] && std::abs(goal[axis] - current[axis]) < kStallGap)
            next[axis] = goal[axis];
    }
    return next;
}

}  // namespace Bellhop
