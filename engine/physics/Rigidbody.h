#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

class PhysicsModule;
struct PhysicsBody;

// Makes its object's colliders (those on the same object) one simulated body.
//
// Dynamic (the default): the simulation moves the body by its velocity in the
// plane (world x and z, units per second), pushed by solid colliders; after each
// physics step the object's world position is written back. The vertical part of
// the velocity is not simulated: each step adds velocity.y × step to the
// transform's height. Physics never turns a body: rotation changes only through
// MoveRotation or the transform. There is no gravity.
//
// Kinematic: the body goes exactly where its transform is (moved by code, a
// tween, a parent); velocity is kept but not applied. It pushes dynamic bodies,
// is not pushed, passes through static solids, and touches every trigger,
// static ones included.
//
// Moving the transform directly teleports the body at the next step. Inert (the
// velocity is only stored, Move* apply at once) in a world without a
// PhysicsModule. Main thread only.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);

    // World rotation the body has, or will have at the next step after MoveRotation.
    Quaternion Rotation() const;
    Vector3 Position() const;
    // Turns the body to `rotation` (world) at the next physics step, so the
    // step's contacts see the new facing. The transform takes the whole rotation;
    // the simulation its yaw.
    void MoveRotation(const Quaternion& rotation);
    // Moves the body to `position` (world) at the next physics step.
    void MovePosition(const Vector3& position);

    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    // Kilograms; [Limit: > 0]; a scene file with another value is rejected, a
    // smaller or non-finite value set at run time counts as 0.001. Only the
    // ratio between dynamic bodies matters.
    float Mass() const { return _mass; }
    void SetMass(float mass);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Rigidbody>& builder);
    static std::string Validate(const Rigidbody& rigidbody);

private:
    friend class PhysicsModule;

    bool _isKinematic = false;
    float _mass = 1.0f;

    Vector3 _velocity{0.0f};
    std::optional<Vector3> _pendingPosition;
    std::optional<Quaternion> _pendingRotation;
    PhysicsModule* _module = nullptr;
    PhysicsBody* _body = nullptr;
};

}  // namespace Velmor
