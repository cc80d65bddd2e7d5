#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cassert>

// The library times every step, each island of awake bodies and each phase
// with the wall clock, for a profile we never read: tens of clock reads per
// step, on a virtual machine's clock a twentieth of a headless run's time. It
// calls its timer through the dynamic symbol table, so these definitions stand
// in for its own: a timer that reads no clock and always says 0 ms. Nothing
// else changes (the profile is all the timer feeds).
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace Velmor {

// The library calls back from inside Step (and from destroy/disable calls), when
// the world is locked: record the pair and nothing else.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    Listener(std::vector<SensorContact>& contacts, const bool& recording)
        : _contacts(contacts), _recording(recording) {}

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

private:
    void Record(b2Contact* contact, bool began) {
        if (!_recording)
            return;
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor())
            return;
        _contacts.push_back({began, a->GetUserData().pointer, b->GetUserData().pointer});
    }

    std::vector<SensorContact>& _contacts;
    const bool& _recording;
};

PhysicsWorld::PhysicsWorld()
    : _world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      _listener(std::make_unique<Listener>(_contacts, _recording)) {
    _world->SetContactListener(_listener.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Destroying the world's bodies reports no ends; detach first so nothing
    // reaches a listener that is going away with us.
    _world->SetContactListener(nullptr);
}

void PhysicsWorld::Step(float seconds) {
    assert(!_stepping && "PhysicsWorld::Step called from inside a step");
    assert(seconds > 0.0f);
    if (_stepping || !(seconds > 0.0f))
        return;
    _stepping = true;
    _world->Step(seconds, kVelocityIterations, kPositionIterations);
    _stepping = false;
}

void PhysicsWorld::TakeSensorContacts(std::vector<SensorContact>& out) {
    out.clear();
    out.swap(_contacts);
}

}  // namespace Velmor
