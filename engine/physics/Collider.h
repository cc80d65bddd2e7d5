#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class b2Fixture;

namespace Velmor {

class PhysicsModule;
class Rigidbody;
struct PhysicsBody;
class Collider;

// Engine-internal: a trigger contact with `other`, `told` once this side got
// OnTriggerEnter for it.
struct TriggerTouch {
    Collider* other;
    bool told;
};

// Base of the shapes that give an object a footprint in the physics plane
// (world x–z; height is ignored, the hotel is one storey). A collider moves with
// the Rigidbody on its own object; without one it is a static body that still
// follows its object whenever the transform changes. Colliders on a child do not
// join a parent's Rigidbody: give the child its own (kinematic) Rigidbody when it
// must touch static triggers, since two colliders without one never touch.
//
// A trigger (isTrigger) pushes nothing; when it and another collider start or
// stop overlapping, every active component on both objects gets
// OnTriggerEnter/OnTriggerExit with the other collider, after the physics step
// in which it happened. Two solid colliders collide but raise no calls. Each pair
// of colliders is its own contact: an object with a solid circle and a trigger
// ring entering a room gets two enters, one per collider.
//
// Leaving: when a collider is disabled, its object deactivated, or its object
// destroyed (from Destroy() on, not only when the object is freed), it raises no
// further contacts, and each partner it touched gets OnTriggerExit with it: at
// once for disabling and deactivation; for a destroy in the next physics step,
// or when the object is freed if that comes first. The leaving object itself is
// told only while it is active and not being destroyed (a disabled collider on an
// active object). So every enter an object gets is followed by exactly one exit
// unless the object itself is deactivated or destroyed first.
//
// Inert in a world without a PhysicsModule. Main thread only; the setters may be
// called at any time, also from trigger calls.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    // Offset of the shape in the object's local space (y is ignored).
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    // The enabled Rigidbody on this object, or nullptr (a static collider).
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class T>
    static void Describe(TypeBuilder<T>& builder) {
        builder.Field("isTrigger", &Collider::_isTrigger).Field("center", &Collider::_center);
    }

    // What is wrong with the authored center ("" when sound), for the derived
    // types' Validate.
    static std::string ValidateCenter(const Collider& collider);

    // The shape in the object's local plane, scale applied. Engine-internal.
    struct Footprint {
        bool circle = false;
        Vector2 center{0.0f};       // plane (x, z)
        Vector2 halfExtents{0.5f};  // boxes
        float radius = 0.5f;        // circles
    };
    virtual Footprint MakeFootprint(const Vector3& lossyScale) const = 0;

protected:
    Collider() = default;
    // Derived setters call this after changing the shape.
    void ShapeChanged();

private:
    friend class PhysicsModule;
    friend class TriggerContacts;

    bool _isTrigger = false;
    Vector3 _center{0.0f};

    PhysicsModule* _module = nullptr;
    PhysicsBody* _body = nullptr;
    b2Fixture* _fixture = nullptr;
    std::vector<TriggerTouch> _touches;
    bool _revalidate = false;
};

}  // namespace Velmor
