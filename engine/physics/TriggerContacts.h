#pragma once

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace Velmor {

class Collider;

// Engine-internal: turns the simulation's sensor begin/end reports into
// OnTriggerEnter/OnTriggerExit calls on every active component of both objects.
// Each collider keeps the partners it touches and whether it has been told, so
// that every enter a side got is matched by exactly one exit, however the calls
// in between deactivate, destroy or re-enable things. A collider that is not
// live (disabled, on an inactive object, or its object being destroyed) starts
// no contacts and gets no calls. Main thread only, never during a step.
class TriggerContacts {
public:
    // Raises the calls for `contacts` in order. The calls may add and remove
    // colliders (not free them) but never append to `contacts`.
    static void Dispatch(const std::vector<SensorContact>& contacts);
    // Ends every contact of `leaving`; with `deliver`, both sides are told
    // (those that were told of the enter and can still receive calls).
    static void EndAll(Collider& leaving, bool deliver);
    // Appends an end for each partner of `collider` that its fixture no longer
    // touches, after its fixture was rebuilt and the simulation has stepped.
    static void AppendStale(const Collider& collider, std::vector<SensorContact>& out);
    static bool IsLive(const Collider& collider);

private:
    static void Begin(Collider& a, Collider& b);
    static void End(Collider& a, Collider& b);
    static void Deliver(Collider& receiver, Collider& other, bool enter);
};

}  // namespace Velmor
