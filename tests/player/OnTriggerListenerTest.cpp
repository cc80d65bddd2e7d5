/*
 * Checks that trigger contacts found by the physics step reach the subscribers of a relay, on the
 * avatar's side and on the zone's. SetUp places the avatar at the origin and a relay-bearing zone
 * ahead of it at z 3; the tests subscribe, walk the avatar through and compare the text lines the
 * handlers push into the shared calls list. Subscribing has to come before the walk, since a
 * contact is recorded only by handlers already attached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "tests/player/GameplayFixture.h"

namespace Bellhop::Testing {
namespace {

// The relay on the avatar walking through a static trigger zone, and the relay
// on the zone itself, with contacts made by the physics step.
class OnTriggerListenerTest : public GameplayTest {
protected:
    void SetUp() override {
        avatar = &BuildAvatar({0, 0, 0});
        room = &Zone("Room_1", {0, 0, 3}, {2, 2, 2});
        roomRelay = &room->AddComponent<OnTriggerListenerComponent>();
    }
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    void Subscribe(OnTriggerListenerComponent& relay, const std::string& who) {
        // The name is captured by value because the handler runs during later steps, after the
        // parameter is gone.
        relay.OnTriggerEnterEvent.Subscribe(
            [this, who](Velmor::GameObject& self, Velmor::GameObject& other) {
                calls.push_back(who + " enter " + self.Name() + "<-" + other.Name());
            });
        relay.OnTriggerExitEvent.Subscribe(
            [this, who](Velmor::GameObject& self, Velmor::GameObject& other) {
                calls.push_back(who + " exit " + self.Name() + "<-" + other.Name());
            });
    }
    // Walks the avatar along +z through the zone and out of it.
    void WalkThrough() {
        // At 5 units per second, 80 steps of 0.02 s cover 8 units, enough to enter the zone around
        // z 3 and leave it again.
        avatar->Rigidbody()->SetVelocity({0, 0, 5});
        Steps(80);
    }

    PlayerComponent* avatar = nullptr;
    Velmor::GameObject* room = nullptr;
    OnTriggerListenerComponent* roomRelay = nullptr;
    std::vector<std::string> calls;
};

TEST_F(OnTriggerListenerTest, EverySubscriberSeesEachContactInSubscriptionOrder) {
    Subscribe(*avatar->OnTriggerListenerComponent(), "collect");
    Subscribe(*avatar->OnTriggerListenerComponent(), "buy");
    WalkThrough();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"collect enter Player<-Room_1", "buy enter Player<-Room_1",
                                        "collect exit Player<-Room_1", "buy exit Player<-Room_1"}));
}

TEST_F(OnTriggerListenerTest, ZoneRelaySeesTheAvatarAsTheOtherObject) {
    Subscribe(*roomRelay, "room");
    WalkThrough();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"room enter Room_1<-Player", "room exit Room_1<-Player"}));
}

TEST_F(OnTriggerListenerTest, ContactWithoutSubscribersDoesNothing) {
    WalkThrough();
    EXPECT_EQ(Log(*room), (std::vector<std::string>{"enter Player", "exit Player"}))
        << "the contact did happen";
    EXPECT_TRUE(calls.empty());
}

TEST_F(OnTriggerListenerTest, SubscriberFiltersByWhatTheOtherObjectCarries) {
    // As gameplay systems do: only contacts with a relay-bearing zone count.
    int zoneContacts = 0;
    avatar->OnTriggerListenerComponent()->OnTriggerEnterEvent.Subscribe(
        [&](Velmor::GameObject&, Velmor::GameObject& other) {
            // Room_1 got its relay in SetUp and Plain has none, so crossing both zones counts 1,
            // not 2.
            if (other.GetComponent<OnTriggerListenerComponent>())
                ++zoneContacts;
        });
    Zone("Plain", {0, 0, 6}, {2, 2, 2});
    avatar->Rigidbody()->SetVelocity({0, 0, 5});
    // 120 steps cover 12 units, which takes the avatar past the second zone at z 6 as well.
    Steps(120);
    EXPECT_EQ(zoneContacts, 1);
}

}  // namespace
}  // namespace Bellhop::Testing
