#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CollisionListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Quorvel::Testing {
namespace {

class CollisionListenerTest : public Velmor::Testing::PhysicsTest {
protected:
    // Logs every event of `listener` as "<event> <other object>".
    void Listen(CollisionListener& listener) {
        auto record = [this](const char* what) {
            return [this, what](Velmor::Transform& other) {
                log.push_back(std::string(what) + " " + other.GetGameObject().Name());
            };
        };
        listener.CollisionEnterEvent.Subscribe(record("collision enter"));
        listener.CollisionExitEvent.Subscribe(record("collision exit"));
        listener.TriggerEnterEvent.Subscribe(record("trigger enter"));
        listener.TriggetExitEvent.Subscribe(record("trigger exit"));
    }
    std::vector<std::string> log;
};

// Trigger contacts are forwarded with the other object's transform; a solid
// hit raises nothing, since the engine reports no collisions.
TEST_F(CollisionListenerTest, ForwardsTriggerContactsAndNeverCollisions) {
    Velmor::GameObject& zone = Zone("Zone", {0, 0, 3});
    Velmor::GameObject& wall = Object("Wall", {0, 0, 8});
    Box(wall, {4, 2, 1}, false);
    Velmor::GameObject& avatar = Avatar({0, 0, 0});
    Listen(zone.AddComponent<CollisionListener>());
    Listen(wall.AddComponent<CollisionListener>());
    Listen(avatar.AddComponent<CollisionListener>());

    avatar.GetComponent<Velmor::Rigidbody>()->SetVelocity({0, 0, 5});
    Steps(100);  // through the zone and into the wall, where it stops

    EXPECT_EQ(log, (std::vector<std::string>{"trigger enter Avatar", "trigger enter Zone",
                                             "trigger exit Avatar", "trigger exit Zone"}));
    EXPECT_LT(avatar.GetTransform().Position().z, 8.0f) << "the wall stopped the avatar";
}

}  // namespace
}  // namespace Quorvel::Testing
