// Triggers follow their objects through deactivation, destruction, disabling,
// re-parenting and re-scaling: the partner left behind always gets its exit, the
// one that went raises nothing more, and enters and exits stay paired.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace Velmor::Testing {
namespace {

using Texts = std::vector<std::string>;

class TriggerLifecycleTest : public PhysicsTest {
protected:
    // The avatar standing inside a room, both told.
    void SetUp() override {
        avatar = &Avatar({0, 0, 0});
        room = &Zone("Room", {0, 0, 0.9f});  // z in [-0.1, 1.9]
        Steps(2);
        ASSERT_EQ(Log(*avatar), Texts{"enter Room"});
        ASSERT_EQ(Log(*room), Texts{"enter Avatar"});
    }

    GameObject* avatar = nullptr;
    GameObject* room = nullptr;
};

TEST_F(TriggerLifecycleTest, DeactivatedTriggerTellsThePartnerAtOnceAndRaisesNothingMore) {
    room->SetActive(false);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}))
        << "the exit must come with SetActive";
    Steps(5);
    EXPECT_EQ(Log(*room), Texts{"enter Avatar"}) << "an inactive object gets no calls";
    EXPECT_EQ(Log(*avatar).size(), 2u);

    room->SetActive(true);
    Steps(2);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room", "enter Room"}));
    EXPECT_EQ(Log(*room), (Texts{"enter Avatar", "enter Avatar"}));
}

TEST_F(TriggerLifecycleTest, DeactivatedBodyTellsTheTriggerItLeft) {
    avatar->SetActive(false);
    EXPECT_EQ(Log(*room), (Texts{"enter Avatar", "exit Avatar"}));
    Steps(3);
    EXPECT_EQ(Log(*avatar), Texts{"enter Room"});
    EXPECT_EQ(physics.BodyCount(), 1u) << "the avatar's body should be gone";
}

TEST_F(TriggerLifecycleTest, DeactivatingAParentTakesItsChildsTriggerAlong) {
    GameObject& hotelPart = Object("Part", {0, 0, 0});
    room->GetTransform().SetParent(&hotelPart.GetTransform());
    Steps(2);
    hotelPart.SetActive(false);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
}

TEST_F(TriggerLifecycleTest, DestroyedTriggerTellsThePartnerBeforeItIsFreed) {
    bool inPhysicsStep = false;
    Recorder(*avatar).onExit = [&](Collider&) { inPhysicsStep = world.GetTime().InFixedStep(); };
    scene().Destroy(*room);
    Steps(1);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
    EXPECT_TRUE(inPhysicsStep)
        << "the exit should come from the next physics step, not from freeing";
    EXPECT_EQ(scene().FindObject("Room"), nullptr);
    Steps(3);
    EXPECT_EQ(Log(*avatar).size(), 2u);
}

TEST_F(TriggerLifecycleTest, TriggerDestroyedDuringACallRaisesNoFurtherContacts) {
    // The avatar's exit call destroys the room and puts it onto a second body;
    // later fixed steps of the same frame, before the room is freed, must not
    // tell that body about a dying room.
    GameObject& other = Object("Other", {10, 0, 0});
    Body(other);
    Circle(other, 0.5f, false);
    Recorder(other);
    Recorder(*avatar).onExit = [&](Collider& c) {
        scene().Destroy(c.GetGameObject());
        c.GetTransform().SetPosition({10, 0, 0});
    };
    avatar->GetComponent<Rigidbody>()->SetVelocity({-20, 0, 0});
    Frames(4, 4 * kStep);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
    EXPECT_TRUE(Log(other).empty()) << "a room destroyed in an exit call still raised an enter";
}

TEST_F(PhysicsTest, TriggerDestroyedByAnEarlierCallOfTheSameStepIsNotReported) {
    // The room lands on two bodies at once; whichever hears of it first destroys
    // it, and the other must never hear of it.
    GameObject& room = Zone("Room", {0, 0, 10});
    std::vector<GameObject*> movers;
    for (const char* name : {"First", "Second"}) {
        GameObject& mover = Object(name, {name[0] == 'F' ? -0.6f : 0.6f, 0, 0});
        Body(mover, true);
        Circle(mover, 0.4f, false);
        Recorder(mover).onEnter = [&](Collider& c) { scene().Destroy(c.GetGameObject()); };
        movers.push_back(&mover);
    }
    Steps(1);
    room.GetTransform().SetPosition({0, 0, 0});
    Steps(2);
    const std::size_t heard = Log(*movers[0]).size() + Log(*movers[1]).size();
    EXPECT_EQ(heard, 2u) << "one enter and its exit, on one mover only";
    for (GameObject* mover : movers) {
        const Texts got = Log(*mover);
        EXPECT_TRUE(got.empty() || got == (Texts{"enter Room", "exit Room"})) << mover->Name();
    }
}

// More bodies than fit one page of the module's storage, destroyed and made
// again: freed slots are reused without mixing up whose body is whose.
TEST_F(PhysicsTest, ManyObjectsComeAndGoWithoutMixingUpTheirBodies) {
    constexpr int kPairs = 80;
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> avatars;
        std::vector<GameObject*> zones;
        for (int i = 0; i < kPairs; ++i) {
            const Vector3 at{5.0f * static_cast<float>(i), 0, 10.0f * static_cast<float>(round)};
            avatars.push_back(&Avatar(at, 0.5f));
            zones.push_back(&Zone("Zone" + std::to_string(i), at));
        }
        Steps(2);
        for (int i = 0; i < kPairs; ++i) {
            ASSERT_EQ(Log(*avatars[i]), Texts{"enter Zone" + std::to_string(i)})
                << "round " << round;
        }
        EXPECT_EQ(physics.BodyCount(), static_cast<std::size_t>(2 * kPairs));
        // Zones first, avatars a step later, so both paths free slots.
        for (GameObject* zone : zones)
            scene().Destroy(*zone);
        Steps(1);
        for (int i = 0; i < kPairs; ++i) {
            ASSERT_EQ(Log(*avatars[i]).size(), 2u) << "round " << round << " avatar " << i;
        }
        for (GameObject* avatar : avatars)
            scene().Destroy(*avatar);
        Steps(1);
        EXPECT_EQ(physics.BodyCount(), 0u);
    }
}

TEST_F(TriggerLifecycleTest, ExitIsNotLostWhenTheSurvivorLeavesAsThePartnerIsDestroyed) {
    // The avatar walks out in the very step the room is marked destroyed.
    int roomCalls = 0;
    Recorder(*room).onExit = [&](Collider&) { ++roomCalls; };
    avatar->GetComponent<Rigidbody>()->SetVelocity({0, 0, -200});
    scene().Destroy(*room);
    Steps(1);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
    EXPECT_EQ(roomCalls, 0) << "a room being destroyed got a call";
}

TEST_F(TriggerLifecycleTest, DestroyingBothPartnersRaisesNothing) {
    scene().Destroy(*room);
    scene().Destroy(*avatar);
    Steps(2);
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TriggerLifecycleTest, DelayedDestroyKeepsTheTriggerUntilItsTime) {
    scene().Destroy(*room, 0.1f);
    Steps(2);
    EXPECT_EQ(Log(*avatar), Texts{"enter Room"});
    Steps(6);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
}

TEST_F(TriggerLifecycleTest, DeactivatingThePartnerFromAnEnterCallPairsTheCalls) {
    // A third object enters; its enter call deactivates the room at once.
    GameObject& guest = Object("Guest", {0, 0, 4});
    Body(guest);
    Circle(guest, 0.4f, false);
    Recorder(guest).onEnter = [&](Collider& c) { c.GetGameObject().SetActive(false); };
    guest.GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});
    Steps(40);
    EXPECT_EQ(Log(guest), (Texts{"enter Room", "exit Room"}));
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
    // The room itself was told about the guest only if its call came first;
    // either way it was deactivated and got no exit.
    for (const std::string& line : Log(*room))
        EXPECT_NE(line.rfind("exit", 0), 0u) << line;
}

TEST_F(TriggerLifecycleTest, DisabledColliderTellsBothActiveSides) {
    avatar->GetComponent<CircleCollider>()->SetEnabled(false);
    EXPECT_EQ(Log(*room), (Texts{"enter Avatar", "exit Avatar"}));
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"})) << "its object is still active";
    avatar->GetComponent<CircleCollider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(Log(*avatar).back(), "enter Room");
}

TEST_F(TriggerLifecycleTest, RemovedColliderComponentEndsItsContacts) {
    scene().Destroy(*room->GetComponent<BoxCollider>());
    Steps(1);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
    Steps(3);
    EXPECT_EQ(Log(*avatar).size(), 2u);
}

TEST_F(TriggerLifecycleTest, ReparentedTriggerFollowsItsNewParent) {
    GameObject& far = Object("Far", {20, 0, 0});
    GameObject& probe = Object("Probe", {20, 0, 3});
    Body(probe, true);
    Circle(probe, 0.5f, false);
    Recorder(probe);
    room->GetTransform().SetParent(&far.GetTransform(), false);
    room->GetTransform().SetLocalPosition({0, 0, 3});
    Steps(2);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
    EXPECT_EQ(Log(probe), Texts{"enter Room"});
    // Moving the new parent moves the trigger.
    far.GetTransform().SetPosition({40, 0, 0});
    Steps(2);
    EXPECT_EQ(Log(probe), (Texts{"enter Room", "exit Room"}));
}

TEST_F(TriggerLifecycleTest, ReparentingUnderAnInactiveParentEndsTheContact) {
    GameObject& hidden = Object("Hidden", {0, 0, 0});
    hidden.SetActive(false);
    room->GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
}

TEST_F(TriggerLifecycleTest, ShrinkingTheTriggerAwayFromThePartnerExits) {
    room->GetTransform().SetLocalScale({0.1f, 1, 0.1f});  // z in [0.8, 1.0], the avatar reaches 0.5
    Steps(2);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
}

TEST_F(TriggerLifecycleTest, RescalingWhileStillOverlappingRaisesNothing) {
    for (int i = 0; i < 10; ++i) {
        room->GetTransform().SetLocalScale(Vector3{1.0f + 0.05f * static_cast<float>(i)});
        Steps(1);
    }
    EXPECT_EQ(Log(*avatar), Texts{"enter Room"});
    EXPECT_EQ(Log(*room), Texts{"enter Avatar"});
}

TEST_F(TriggerLifecycleTest, TurningATriggerSolidEndsItsTriggerContacts) {
    room->GetComponent<BoxCollider>()->SetTrigger(false);
    Steps(2);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
}

TEST_F(TriggerLifecycleTest, LosingTheRigidbodyEndsContactsWithStaticTriggers) {
    scene().Destroy(*avatar->GetComponent<Rigidbody>());
    Steps(3);
    EXPECT_EQ(Log(*avatar), (Texts{"enter Room", "exit Room"}));
    EXPECT_EQ(Log(*room), (Texts{"enter Avatar", "exit Avatar"}));
}

TEST_F(TriggerLifecycleTest, KinematicToggleKeepsTheContact) {
    avatar->GetComponent<Rigidbody>()->SetKinematic(true);
    Steps(2);
    avatar->GetComponent<Rigidbody>()->SetKinematic(false);
    Steps(2);
    EXPECT_EQ(Log(*avatar), Texts{"enter Room"});
}

TEST_F(TriggerLifecycleTest, ReplacingTheSceneRaisesNothing) {
    world.ResetScene("Next");
    Steps(2);
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TriggerLifecycleTest, AThrowingCallDoesNotStopTheOthers) {
    GameObject& guest = Object("Guest", {0, 0, 3});
    Body(guest);
    Circle(guest, 0.4f, false);
    Recorder(guest).onEnter = [](Collider&) { throw std::runtime_error("boom"); };
    guest.GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});
    Steps(20);
    EXPECT_EQ(Log(*room).back(), "enter Guest");
    EXPECT_EQ(errors.size(), 1u);
    errors.clear();
}

}  // namespace
}  // namespace Velmor::Testing
