/*
 * Copies the stick into the avatar each frame, for the movement system to use in its physics step.
 */
#include "player/PlayerInputSystem.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "player/PlayerComponent.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(PlayerInputSystem);

float PlayerInputSystem::StickYaw(float horizontal, float vertical) {
    // Negating horizontal makes yaw grow clockwise: right (1, 0) gives 180 - 90 = 90, up (0, 1)
    // gives 90 - 90 = 0.
    return std::atan2(vertical, -horizontal) * Velmor::kRadToDeg - 90.0f;
}

void PlayerInputSystem::OnUpdate() {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    if (!avatar)
        return;
    const Velmor::Joystick& stick = GetWorld().GetPlatform().GetJoystick();
    const float h = stick.Horizontal();
    const float v = stick.Vertical();
    avatar->SetMovementDirection({h, 0.0f, v});
    // Without this test a resting stick would overwrite the last heading.
    if (std::abs(v) > kDeadZone || std::abs(h) > kDeadZone)
        avatar->SetRotation({0.0f, StickYaw(h, v), 0.0f});
}

}  // namespace Bellhop
