#pragma once

// The engine's seam to the 2D physics library. The hotel is one storey, so bodies
// live in the library's plane mapped to world x–z: plane x = world x, plane y =
// world z. Height (world y) never enters the simulation; it stays with the
// transform. A world yaw (degrees, positive turns +z toward +x, clockwise seen
// from above) is a clockwise turn in the plane, so plane angle = -yaw in radians.
//
// Only engine sources reach the library through Native(); this header names its
// types by forward declaration so game code can include it without the library.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class b2World;

namespace Velmor {

// A sensor contact that began or ended. `a` and `b` are the user-data words of
// the two fixtures (whatever the creator stored there), in the library's order.
struct SensorContact {
    bool began = false;
    std::uintptr_t a = 0;
    std::uintptr_t b = 0;
};

// Owns one simulation world: zero gravity, fixed iteration counts. Not copyable.
// All calls are main-thread only.
class PhysicsWorld {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the simulation by `seconds` (> 0). Illegal from inside a step
    // (for example from a contact callback); asserts.
    void Step(float seconds);

    // The library's world, for engine sources that create bodies and fixtures.
    // Bodies and fixtures must not be created or destroyed during a step.
    b2World& Native() { return *_world; }

    // Sensor contacts recorded since the last TakeSensorContacts, in the order
    // the library reported them. Contacts between two solid fixtures are never
    // recorded. Besides Step, ends are also recorded when a touching fixture is
    // destroyed or its body is disabled or destroyed, at the moment of that call.
    // TakeSensorContacts swaps them into `out` (cleared first), so a caller can
    // reuse one buffer step after step without allocating.
    void TakeSensorContacts(std::vector<SensorContact>& out);

    // While off, nothing is recorded: for callers that take fixtures or bodies
    // away and account for the ends themselves. On by default.
    void SetRecording(bool on) { _recording = on; }
    bool IsRecording() const { return _recording; }

    // Plane mapping; see the top of this header.
    static float YawToPlaneAngle(float yawDegrees) { return -yawDegrees * kDegToRad; }

private:
    class Listener;

    std::unique_ptr<b2World> _world;
    std::unique_ptr<Listener> _listener;
    std::vector<SensorContact> _contacts;
    bool _stepping = false;
    bool _recording = true;
};

}  // namespace Velmor
