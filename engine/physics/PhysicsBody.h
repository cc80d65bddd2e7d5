#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

class b2Body;

namespace Velmor {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Engine-internal: the one simulated body of an object that has colliders or a
// Rigidbody. Owned by the PhysicsModule; components point at it while attached.
struct PhysicsBody {
    enum class Kind { Static, Dynamic, Kinematic };

    GameObject* object = nullptr;
    Transform* transform = nullptr;
    b2Body* body = nullptr;
    Rigidbody* rigidbody = nullptr;  // the enabled one, or nullptr: static
    std::vector<Collider*> colliders;
    std::size_t slot = 0;  // index in the module's list
    bool inUse = false;    // false: a free slot
    Kind kind = Kind::Static;
    bool pendingMove = false;      // the Rigidbody has a MovePosition/MoveRotation waiting
    bool fixturesChanged = false;  // a collider was (re)built since the last step
    // What was last put into the simulation, so unchanged objects cost a compare.
    unsigned long long syncedVersion = 0;
    Vector3 syncedScale{1.0f};
    Vector2 syncedPlane{0.0f};
    float syncedAngle = 0.0f;
};

}  // namespace Velmor
