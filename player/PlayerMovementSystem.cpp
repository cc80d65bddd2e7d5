/*
 * Drives the avatar from its stored stick direction. Each physics step, OnFixedUpdate hands the
 * direction to Move, which first updates the animator, then turns the body part of the way to the
 * stick's heading and sets its velocity. What the avatar carries affects only the animation, not
 * the speed.
 */
#include "player/PlayerMovementSystem.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"
#include "player/PlayerComponent.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(PlayerMovementSystem);

namespace {

// The engine's vector equality.
constexpr float kZeroSqrTolerance = 1e-10f;

// Normalised linear interpolation along the shorter arc.
Velmor::Quaternion Nlerp(const Velmor::Quaternion& from, Velmor::Quaternion to, float t) {
    const float dot = from.w * to.w + from.x * to.x + from.y * to.y + from.z * to.z;
    // A quaternion and its negation are the same rotation, so flipping the target takes the
    // shorter way round.
    if (dot < 0.0f)
        to = Velmor::Quaternion(-to.w, -to.x, -to.y, -to.z);
    const Velmor::Quaternion mixed(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                   from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
    // A straight blend is shorter than unit length: halfway between rotations 90 degrees apart it
    // is about 0.92, so it is scaled back.
    const float length =
        std::sqrt(mixed.w * mixed.w + mixed.x * mixed.x + mixed.y * mixed.y + mixed.z * mixed.z);
    // Guards the division below against a zero length.
    if (length <= 0.0f)
        return to;
    return Velmor::Quaternion(mixed.w / length, mixed.x / length, mixed.y / length,
                              mixed.z / length);
}

}  // namespace

void PlayerMovementSystem::Describe(Velmor::TypeBuilder<PlayerMovementSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_speed", &PlayerMovementSystem::_speed)
        .Field("_spawnPointAfterTutorial", &PlayerMovementSystem::_spawnPointAfterTutorial);
}

void PlayerMovementSystem::OnFixedUpdate() {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    if (!avatar)
        return;
    Move(avatar->MovementDirection(), avatar->Rotation());
}

float PlayerMovementSystem::GetEulerAnglesFromJoystick() const {
    const PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    if (!avatar)
        return 0.0f;
    const Velmor::Vector3& direction = avatar->MovementDirection();
    // With x first, the angle runs from +z toward +x: (1, 0, 0) gives 90 and (0, 0, 1) gives 0.
    return std::atan2(direction.x, direction.z) * Velmor::kRadToDeg;
}

bool PlayerMovementSystem::CarriesSomething(const PlayerComponent& avatar) const {
    if (player && player->GuestCollectedCount > 0)
        return true;
    // A missing key is an untouched pile: nothing is carried before the pile is.
    const int stackDone =
        GetWorld().Store().GetInt(Quorvel::kStackDoneKey, Quorvel::kStackUntouched);
    // Untouched and finished both mean no ingots in hand; any other stored value counts as
    // carrying.
    if (stackDone != Quorvel::kStackFinished && stackDone != Quorvel::kStackUntouched)
        return true;
    return avatar.CurrentFood() != nullptr;
}

void PlayerMovementSystem::Animate(PlayerComponent& avatar, float magnitude) const {
    Velmor::Animator* animator = avatar.Animator();
    if (!animator)
        return;
    // Standing still with a load still holds it.
    const bool carries = !(game && game->IsCleaning) && CarriesSomething(avatar);
    // False while cleaning, even with a load, because cleaning takes precedence over carrying.
    animator->SetBool(kCarryIdleParameter, carries);
    // Exactly one of the three move parameters receives the magnitude. The other two are zeroed so
    // that a value from the previous state cannot linger after a switch.
    if (game && game->IsCleaning) {
        animator->SetFloat(kMoveParameter, 0.0f);
        animator->SetFloat(kMoveCatchParameter, 0.0f);
        animator->SetFloat(kMoveCleanParameter, magnitude);
    } else if (carries) {
        animator->SetFloat(kMoveParameter, 0.0f);
        animator->SetFloat(kMoveCleanParameter, 0.0f);
        animator->SetFloat(kMoveCatchParameter, magnitude);
    } else {
        animator->SetFloat(kMoveCatchParameter, 0.0f);
        animator->SetFloat(kMoveCleanParameter, 0.0f);
        animator->SetFloat(kMoveParameter, magnitude);
    }
}

void PlayerMovementSystem::Move(const Velmor::Vector3& direction,
                                const Velmor::Vector3& /*rotation*/) {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    if (!avatar)
        return;
    // Comes before the body check, so an avatar without a Rigidbody still animates.
    Animate(*avatar, Velmor::Magnitude(direction));

    Velmor::Rigidbody* body = avatar->Rigidbody();
    if (!body)
        return;
    const Velmor::Vector3 velocity = body->Velocity();
    // The tolerance applies to the squared length, so it means a push shorter than 0.00001.
    // Smaller than that, the avatar stops and no new turn is requested.
    if (Velmor::SqrMagnitude(direction) < kZeroSqrTolerance) {
        // The vertical part is kept so that stopping does not interrupt a fall.
        body->SetVelocity({0.0f, velocity.y, 0.0f});
        return;
    }

    const Velmor::Vector3 facing = avatar->GetTransform().Forward();
    // The heading comes from the current direction; the rotation argument is not used.
    const float heading = GetEulerAnglesFromJoystick();
    const Velmor::Quaternion target = Velmor::Euler(0.0f, heading + kHeadingOffsetDegrees, 0.0f);
    // Clamped so that a long step lands on the target instead of turning past it.
    const float t = Velmor::Clamp01(GetWorld().GetTime().DeltaTime() * kTurnRate);
    const Velmor::Quaternion turned = Nlerp(body->Rotation(), target, t);
    body->MoveRotation(turned);

    // Full speed for any push: the stick picks the heading, not the pace. The
    // step walks the facing from before this step's turn, except that a turn
    // of more than kPivotDegrees (setting off from the start, which faces the
    // player, or reversing) pivots on the spot: that facing would step
    // backwards.
    const Velmor::Vector3 next = turned * Velmor::Vectors::kForward;
    // For an upright body both vectors have unit length on the ground plane, so this is the cosine
    // of the turn made in this step: 1 for none, 0 for 90 degrees.
    const float cosine = facing.x * next.x + facing.z * next.z;
    // Cosine falls as the angle grows, so a smaller value means a wider turn than the limit.
    const float speed = cosine < std::cos(kPivotDegrees * Velmor::kDegToRad) ? 0.0f : _speed;
    body->SetVelocity({facing.x * speed, velocity.y, facing.z * speed});
}

}  // namespace Bellhop
