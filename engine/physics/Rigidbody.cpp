/*
 * Keeps a body's settings, velocity and queued moves in the component and passes changes on while
 * a PhysicsBody is attached. Enabling asks the world's PhysicsModule to attach it; disabling,
 * destroying or destructing detaches it. A null _body means detached, and _module is used only
 * after that check, so setters on a detached component change stored values or the transform
 * alone.
 */
#include "engine/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Describe(TypeBuilder<Rigidbody>& builder) {
    builder.Field("isKinematic", &Rigidbody::_isKinematic).Field("mass", &Rigidbody::_mass);
}

std::string Rigidbody::Validate(const Rigidbody& rigidbody) {
    // The comparison is negated so that NaN, which compares false with everything, is rejected
    // too; isfinite then catches infinity.
    if (!(rigidbody._mass > 0.0f) || !std::isfinite(rigidbody._mass)) {
        return "mass: give the body's mass in kilograms, above 0";
    }
    return {};
}

Rigidbody::~Rigidbody() {
    if (_body)
        _module->Detach(*this, false);
}

Vector3 Rigidbody::Velocity() const {
    // The simulation may have changed the planar velocity, so it is read back, with Box2D's y
    // standing for world z. Stored (1, 2, 3) and a simulated (0.5, 0) give (0.5, 2, 0).
    if (_body && _body->kind == PhysicsBody::Kind::Dynamic) {
        const b2Vec2 plane = _body->body->GetLinearVelocity();
        return {plane.x, _velocity.y, plane.y};
    }
    return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    _velocity = velocity;
    if (_body && _body->kind == PhysicsBody::Kind::Dynamic) {
        _body->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.z));
    }
}

Quaternion Rigidbody::Rotation() const {
    return _pendingRotation ? *_pendingRotation : GetTransform().Rotation();
}

Vector3 Rigidbody::Position() const {
    return _pendingPosition ? *_pendingPosition : GetTransform().Position();
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (_body) {
        // The move waits in the optional until the step, and Rotation() reports it meanwhile; a
        // second call before then replaces the first.
        _pendingRotation = glm::normalize(rotation);
        _body->pendingMove = true;
    } else {
        GetTransform().SetRotation(rotation);
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (_body) {
        _pendingPosition = position;
        _body->pendingMove = true;
    } else {
        GetTransform().SetPosition(position);
    }
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == _isKinematic)
        return;
    _isKinematic = kinematic;
    if (_body)
        _module->Retune(*this);
}

void Rigidbody::SetMass(float mass) {
    if (mass == _mass)
        return;
    _mass = mass;
    if (_body)
        _module->Retune(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsModule* module = GetWorld().GetModule<PhysicsModule>())
        module->Attach(*this);
}

void Rigidbody::OnDisable() {
    if (_body)
        _module->Detach(*this);
}

void Rigidbody::OnDestroy() {
    if (_body)
        _module->Detach(*this);
}

}  // namespace Velmor
