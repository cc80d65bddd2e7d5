#pragma once

#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Bellhop {

// Reads the movement stick once per frame into GameData.Player: the stick's
// two values as MovementDirection (every frame, released or not) and, outside
// the dead zone, their heading as Rotation. The stick is the engine's joystick
// service (World::GetPlatform().GetJoystick()), which the on-screen stick, the
// keyboard, a controller, the autopilot or a test write. Does nothing while
// GameData.Player is none.
class PlayerInputSystem : public Quorvel::GameSystem {
public:
    // Either value beyond this turns the avatar; smaller pushes still move it.
    static constexpr float kDeadZone = 0.1f;

    void OnUpdate() override;

    // Yaw in degrees of a stick at (horizontal, vertical): 0 up, 90 right,
    // -90 left, -180 down; in (-270, 90].
    static float StickYaw(float horizontal, float vertical);
};

}  // namespace Bellhop
