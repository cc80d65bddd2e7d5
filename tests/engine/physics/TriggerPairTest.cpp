// Every kind of trigger contact the game relies on, modelled generically: a mover
// travels along +z through a target and both objects must get exactly one enter
// (when the shapes start to overlap) and one exit (when they part).

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace Velmor::Testing {
namespace {

enum class BodyKind { None, Dynamic, Kinematic };
enum class Drive {
    Velocity,         // the mover's own Rigidbody velocity
    Transform,        // code (a navigation agent) sets the mover's position each step
    ParentVelocity,   // the mover is a child of a dynamic body driven by velocity
    ParentTransform,  // the mover is a child of an object code moves each step
};

struct ShapeSpec {
    bool circle;
    bool trigger;
    BodyKind body;
};

struct PairCase {
    const char* name;
    ShapeSpec mover;
    Drive drive;
    ShapeSpec target;
};

constexpr ShapeSpec kSolidCircle{true, false, BodyKind::None};
constexpr ShapeSpec kTriggerCircle{true, true, BodyKind::None};
constexpr ShapeSpec kTriggerBox{false, true, BodyKind::None};
constexpr ShapeSpec kSolidBox{false, false, BodyKind::None};
constexpr ShapeSpec With(ShapeSpec s, BodyKind body) {
    return {s.circle, s.trigger, body};
}

const PairCase kCases[] = {
    // The avatar (dynamic body) and the static trigger volumes it walks into:
    // rooms, buy points, the storeroom, the kitchen and the restroom.
    {"AvatarBodyEntersRoom", With(kSolidCircle, BodyKind::Dynamic), Drive::Velocity, kTriggerBox},
    {"AvatarTriggerEntersBuyPoint", With(kTriggerCircle, BodyKind::Dynamic), Drive::Velocity,
     kTriggerBox},
    {"AvatarTriggerTouchesSolidStoreroom", With(kTriggerCircle, BodyKind::Dynamic), Drive::Velocity,
     kSolidBox},
    // A guest moved by its navigation agent, with no Rigidbody, walks into the
    // standing avatar: a moving static trigger must still follow its object.
    {"GuestWithoutBodyWalksIntoAvatar", kTriggerCircle, Drive::Transform,
     With(kSolidCircle, BodyKind::Dynamic)},
    {"KinematicGuestWalksIntoAvatarTrigger", With(kSolidCircle, BodyKind::Kinematic),
     Drive::Transform, With(kTriggerCircle, BodyKind::Dynamic)},
    // The vacuum cleaner is a child of the avatar, with a kinematic body.
    {"VacuumOnAvatarEntersTrash", With(kTriggerCircle, BodyKind::Kinematic), Drive::ParentVelocity,
     kTriggerBox},
    {"VacuumOnAvatarTouchesSolidTrash", With(kTriggerCircle, BodyKind::Kinematic),
     Drive::ParentVelocity, kSolidBox},
    // The cleaner worker's vacuum: a child of an agent that code moves.
    {"WorkerVacuumEntersTrash", With(kTriggerCircle, BodyKind::Kinematic), Drive::ParentTransform,
     kTriggerBox},
    {"DynamicChildTriggerFollowsMovedParent", With(kTriggerCircle, BodyKind::Dynamic),
     Drive::ParentTransform, kTriggerBox},
};

class TriggerPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {
protected:
    static constexpr float kSpeed = 3.0f;
    // The target sits off the origin and both objects at different heights, so
    // a wrong plane mapping or a height test would show.
    static constexpr Vector3 kTargetAt{1.0f, 0.5f, 2.0f};
    static constexpr float kStartZ = -2.0f;
    static constexpr float kEndZ = 6.0f;
    static constexpr float kMoverHeight = 1.2f;
    // Mover radius 0.5 plus the target's half size 0.5.
    static constexpr float kReach = 1.0f;

    void AddShape(GameObject& object, const ShapeSpec& spec) {
        if (spec.body != BodyKind::None)
            Body(object, spec.body == BodyKind::Kinematic);
        if (spec.circle) {
            Circle(object, 0.5f, spec.trigger);
        } else {
            Box(object, {1.0f, 1.0f, 1.0f}, spec.trigger);
        }
        Recorder(object);
    }
};

TEST_P(TriggerPairTest, EntersOnceWhenShapesMeetAndExitsOnceWhenTheyPart) {
    const PairCase& c = GetParam();
    GameObject& target = Object("Target", kTargetAt);
    AddShape(target, c.target);

    const Vector3 start{kTargetAt.x, kMoverHeight, kStartZ};
    const bool onChild = c.drive == Drive::ParentVelocity || c.drive == Drive::ParentTransform;
    GameObject* carrier = nullptr;
    if (onChild) {
        carrier = &Object("Carrier", start);
        if (c.drive == Drive::ParentVelocity)
            Body(*carrier).SetVelocity({0, 0, kSpeed});
    }
    GameObject& mover =
        onChild ? Object("Mover", {0, 0, 0}, &carrier->GetTransform()) : Object("Mover", start);
    if (onChild)
        mover.GetTransform().SetLocalPosition({0, 0, 0});
    AddShape(mover, c.mover);
    if (c.drive == Drive::Velocity)
        mover.GetComponent<Rigidbody>()->SetVelocity({0, 0, kSpeed});

    const int steps = static_cast<int>((kEndZ - kStartZ) / (kSpeed * kStep));
    for (int i = 1; i <= steps; ++i) {
        const Vector3 at{start.x, start.y, start.z + kSpeed * kStep * static_cast<float>(i)};
        if (c.drive == Drive::Transform)
            mover.GetTransform().SetPosition(at);
        if (c.drive == Drive::ParentTransform)
            carrier->GetTransform().SetPosition(at);
        Steps(1);
    }

    const std::vector<std::string> expectMover{"enter Target", "exit Target"};
    const std::vector<std::string> expectTarget{"enter Mover", "exit Mover"};
    ASSERT_EQ(Log(mover), expectMover) << "mover's calls";
    ASSERT_EQ(Log(target), expectTarget) << "target's calls";
    EXPECT_GT(mover.GetTransform().Position().z, kEndZ - 0.2f)
        << "the mover did not travel its path";

    // One step of detection lag at most, plus the library's skin.
    constexpr float kTolerance = kSpeed * kStep * 2.0f + 0.02f;
    const TriggerEvent& enter = Recorder(mover).events[0];
    const TriggerEvent& exit = Recorder(mover).events[1];
    EXPECT_NEAR(enter.position.z, kTargetAt.z - kReach, kTolerance)
        << "entered away from the overlap";
    EXPECT_NEAR(exit.position.z, kTargetAt.z + kReach, kTolerance) << "left away from the overlap";
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(GamePairs, TriggerPairTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PairCase>& row) {
                             return std::string(row.param.name);
                         });

// Without a Rigidbody on either side the pair never touches: document it.
TEST_F(PhysicsTest, TwoStaticCollidersNeverTouch) {
    GameObject& a = Zone("A", {0, 0, 0});
    GameObject& b = Zone("B", {5, 0, 0});
    Steps(2);
    b.GetTransform().SetPosition({0.5f, 0, 0});
    Steps(3);
    EXPECT_TRUE(Log(a).empty());
    EXPECT_TRUE(Log(b).empty());
}

// Two solid colliders push each other but raise no trigger calls.
TEST_F(PhysicsTest, SolidCollidersCollideWithoutTriggerCalls) {
    GameObject& avatar = Avatar({0, 0, 0});
    GameObject& wall = Object("Wall", {0, 0, 2});
    Box(wall, {4, 2, 0.5f}, false);
    Recorder(wall);
    avatar.GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
    Steps(60);
    EXPECT_TRUE(Log(avatar).empty());
    EXPECT_TRUE(Log(wall).empty());
    EXPECT_LT(avatar.GetTransform().Position().z, 2.0f - 0.25f - 0.5f + 0.05f)
        << "went through the wall";
}

// Each collider of an object is its own contact: the avatar's body and its
// trigger ring both report the room.
TEST_F(PhysicsTest, EachColliderOfAnObjectIsItsOwnContact) {
    GameObject& avatar = Avatar({0, 0, -3}, 0.4f);
    Circle(avatar, 0.6f, true);
    GameObject& room = Zone("Room", {0, 0, 0});
    avatar.GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
    Steps(100);
    const std::vector<std::string> twice{"enter Room", "enter Room", "exit Room", "exit Room"};
    EXPECT_EQ(Log(avatar), twice);
    EXPECT_EQ(Log(room).size(), 4u);
}

}  // namespace
}  // namespace Velmor::Testing
