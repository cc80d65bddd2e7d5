/*
 * Connects a collider to the world's PhysicsModule and passes shape changes on to it. A non-null
 * _body means the collider is attached, and _module is used only behind that test. Setters store
 * the new value first and then call ShapeChanged, so the module reshapes from current values;
 * while detached, the value simply waits in its field.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"

namespace Velmor {

Collider::~Collider() {
    // Normally gone at OnDisable/OnDestroy; a collider freed some other way must
    // not leave a fixture pointing at it.
    if (_body)
        _module->Detach(*this, false);
}

void Collider::SetTrigger(bool isTrigger) {
    if (isTrigger == _isTrigger)
        return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (center == _center)
        return;
    _center = center;
    ShapeChanged();
}

std::string Collider::ValidateCenter(const Collider& collider) {
    const Vector3& c = collider._center;
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
        return "center: give a finite offset in the object's local units";
    }
    return {};
}

// Takes the first enabled Rigidbody in component order and passes over disabled ones, so the
// answer can change as they are switched on or off.
Rigidbody* Collider::AttachedRigidbody() const {
    for (Rigidbody* rigidbody : GetGameObject().GetComponents<Rigidbody>()) {
        if (rigidbody->Enabled())
            return rigidbody;
    }
    return nullptr;
}

void Collider::ShapeChanged() {
    if (_body)
        _module->Reshape(*this);
}

void Collider::OnEnable() {
    if (PhysicsModule* module = GetWorld().GetModule<PhysicsModule>())
        module->Attach(*this);
}

void Collider::OnDisable() {
    if (_body)
        _module->Detach(*this);
}

void Collider::OnDestroy() {
    if (_body)
        _module->Detach(*this);
}

}  // namespace Velmor
