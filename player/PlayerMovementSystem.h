#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

class PlayerComponent;

// Moves and turns the avatar once per physics step from its MovementDirection
// and drives its three walk animations ("Move", "MoveCatch", "MoveClean").
// Any non-zero stick walks at full `_speed` along the avatar's facing from
// before the step's turn; the avatar turns toward the stick's heading plus
// kHeadingOffsetDegrees (clockwise seen from above). A step turning more than
// kPivotDegrees pivots on the spot instead of walking (nearly) backwards. A released stick stops it
// at once (the vertical velocity stays with physics) and keeps its facing.
class PlayerMovementSystem : public Quorvel::GameSystem {
public:
    static constexpr float kHeadingOffsetDegrees = 25.0f;
    // Turn rate: the share of the remaining turn per second of step.
    static constexpr float kTurnRate = 200.0f;
    // A turn wider than this in one step does not walk that step.
    static constexpr float kPivotDegrees = 135.0f;
    static constexpr const char* kMoveParameter = "Move";
    static constexpr const char* kMoveCatchParameter = "MoveCatch";
    // On while the avatar holds a load, walking or not (the held pose at rest).
    static constexpr const char* kCarryIdleParameter = "CarryIdle";
    static constexpr const char* kMoveCleanParameter = "MoveClean";

    void OnFixedUpdate() override;

    // One physics step of the avatar. `rotation` is accepted and not used: the
    // heading comes from `direction`. Call it only inside a physics step.
    void Move(const Velmor::Vector3& direction, const Velmor::Vector3& rotation);
    // Heading of GameData.Player's MovementDirection in degrees, atan2(x, z):
    // 0 along +z, 90 along +x; in (-180, 180]. 0 without an avatar.
    float GetEulerAnglesFromJoystick() const;

    float Speed() const { return _speed; }

    static void Describe(Velmor::TypeBuilder<PlayerMovementSystem>& t);

private:
    void Animate(PlayerComponent& player, float magnitude) const;
    bool CarriesSomething(const PlayerComponent& player) const;

    // Authored: walking speed in world units per second. [Limit: >= 0]
    float _speed = 5.0f;
    // Authored for the scene; nothing reads it.
    Velmor::Ref<Velmor::GameObject> _spawnPointAfterTutorial;
};

}  // namespace Bellhop
