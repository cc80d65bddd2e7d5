/*
 * Sets up objects for physics tests and records the trigger calls they receive. Small helpers add
 * one component apiece, and Avatar and Zone combine them into a moving circle and a fixed trigger
 * box that both carry a recorder. A test places objects, runs Steps and then reads Log, which
 * turns the recorded events into strings such as "enter Range".
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {

struct TriggerEvent {
    bool enter;
    std::string other;
    Vector3 position;  // the receiver's world position at the call

    std::string Text() const { return (enter ? "enter " : "exit ") + other; }
};

// Records the trigger calls its object gets; optional hooks run after recording.
class TriggerRecorder final : public Component {
public:
    std::vector<TriggerEvent> events;
    std::function<void(Collider&)> onEnter;
    std::function<void(Collider&)> onExit;

    void OnTriggerEnter(Collider& other) override {
        // Name and position are stored before the hook runs, so a hook that moves or destroys an
        // object can't change what was recorded.
        events.push_back({true, other.GetGameObject().Name(), GetTransform().Position()});
        // Calling an empty std::function throws, so an unset hook is skipped.
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back({false, other.GetGameObject().Name(), GetTransform().Position()});
        if (onExit)
            onExit(other);
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const TriggerEvent& e : events)
            out.push_back(e.Text());
        return out;
    }
};

class PhysicsTest : public CoreTest {
protected:
    // 50 steps make one second, which lets tests compare the distance moved with the velocity
    // directly.
    static constexpr float kStep = 0.02f;  // the world's fixed step: one per frame

    // Runs `n` frames of exactly one fixed step each.
    void Steps(int n) { Frames(n, kStep); }

    GameObject& Object(const std::string& name, const Vector3& position,
                       Transform* parent = nullptr) {
        GameObject& object = scene().CreateObject(name, parent);
        // Set after parenting and as a world position, so a child lands at the same place as an
        // unparented object would.
        object.GetTransform().SetPosition(position);
        return object;
    }
    // Reuses a recorder that is already there, so asking again returns the same events and doesn't
    // start a second list.
    TriggerRecorder& Recorder(GameObject& object) {
        if (auto* existing = object.GetComponent<TriggerRecorder>())
            return *existing;
        return object.AddComponent<TriggerRecorder>();
    }
    CircleCollider& Circle(GameObject& object, float radius, bool trigger) {
        auto& circle = object.AddComponent<CircleCollider>();
        circle.SetRadius(radius);
        circle.SetTrigger(trigger);
        return circle;
    }
    BoxCollider& Box(GameObject& object, const Vector3& size, bool trigger) {
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return box;
    }
    Rigidbody& Body(GameObject& object, bool kinematic = false) {
        auto& body = object.AddComponent<Rigidbody>();
        body.SetKinematic(kinematic);
        return body;
    }

    // A dynamic avatar with a solid circle, recording its trigger calls.
    GameObject& Avatar(const Vector3& position, float radius = 0.5f, bool trigger = false) {
        GameObject& avatar = Object("Avatar", position);
        // The Rigidbody is what makes the avatar move; Zone adds only a collider and so stays
        // static.
        Body(avatar);
        Circle(avatar, radius, trigger);
        Recorder(avatar);
        return avatar;
    }
    // A static trigger box (a room, a buy point, trash), recording its calls.
    GameObject& Zone(const std::string& name, const Vector3& position,
                     const Vector3& size = {2, 2, 2}) {
        GameObject& zone = Object(name, position);
        Box(zone, size, true);
        Recorder(zone);
        return zone;
    }
    // An object without a recorder gets one here and returns an empty list, so add the recorder
    // before the steps whose calls matter.
    std::vector<std::string> Log(GameObject& object) { return Recorder(object).Texts(); }

    // Initialised after the CoreTest base, which provides world, and before the test body, so the
    // module is in place when a test adds its first component.
    PhysicsModule& physics = world.AddModule<PhysicsModule>();
};

}  // namespace Velmor::Testing
