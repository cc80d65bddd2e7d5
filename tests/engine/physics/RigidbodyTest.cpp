// Bodies in the x–z plane: velocity, height, facing, kinematic bodies, walls,
// authored fields, and repeatable runs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Velmor::Testing {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Measures the heading from +z towards +x in degrees, from -180 to 180. Hence x is the first
// argument of atan2: a forward vector of (1, 0, 0) gives 90.
float Yaw(const Quaternion& q) {
    const Vector3 f = q * Vectors::kForward;
    return std::atan2(f.x, f.z) * kRadToDeg;
}

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, VelocityMovesInTheGroundPlaneAndItsHeightPartMovesTheTransform) {
    GameObject& ball = Object("Ball", {1, 2, 3});
    Rigidbody& body = Body(ball);
    Circle(ball, 0.5f, false);
    body.SetVelocity({1.0f, 0.5f, -2.0f});
    Steps(50);  // one second
    // Start plus one second of velocity: (1, 2, 3) + (1, 0.5, -2) = (2, 2.5, 1).
    ExpectNear(ball.GetTransform().Position(), {2.0f, 2.5f, 1.0f});
    ExpectNear(body.Velocity(), {1.0f, 0.5f, -2.0f});
}

TEST_F(RigidbodyTest, StoppingKeepsTheVerticalVelocity) {
    GameObject& ball = Object("Ball", {0, 0, 0});
    Rigidbody& body = Body(ball);
    body.SetVelocity({3, -1, 0});
    Steps(1);
    // Reads the vertical part back and writes it again, the way a caller stops only the ground
    // movement. Had the step dropped the -1, it would be lost here.
    body.SetVelocity({0, body.Velocity().y, 0});
    Steps(1);
    ExpectNear(body.Velocity(), {0, -1, 0});
}

TEST_F(RigidbodyTest, TransformMovesTeleportTheBody) {
    GameObject& ball = Object("Ball", {0, 0, 0});
    Rigidbody& body = Body(ball);
    Circle(ball, 0.5f, false);
    Steps(1);
    // Written to the transform and not to the body, which has to take it over. A body that kept
    // its own position would end near x = 1 instead of 5 + 1 = 6.
    ball.GetTransform().SetPosition({5, 1, 5});
    body.SetVelocity({1, 0, 0});
    Steps(50);
    ExpectNear(ball.GetTransform().Position(), {6, 1, 5});
}

TEST_F(RigidbodyTest, MoveRotationTurnsAtTheNextStep) {
    GameObject& avatar = Object("Avatar", {0, 0, 0});
    Rigidbody& body = Body(avatar);
    // The turn is only queued: the body reports it at once, while the transform waits for the
    // step.
    body.MoveRotation(Euler(0, 90, 0));
    EXPECT_NEAR(Yaw(body.Rotation()), 90.0f, 1e-3f) << "Rotation() should report the pending turn";
    EXPECT_NEAR(Yaw(avatar.GetTransform().Rotation()), 0.0f, 1e-3f) << "turned before the step";
    Steps(1);
    EXPECT_NEAR(Yaw(avatar.GetTransform().Rotation()), 90.0f, 1e-3f);
    ExpectNear(avatar.GetTransform().Forward(), Vectors::kRight);
}

TEST_F(RigidbodyTest, AMoveAskedForBeforeTheBodyLeavesStillHappens) {
    GameObject& avatar = Object("Avatar", {0, 0, 0});
    Rigidbody& body = Body(avatar);
    Circle(avatar, 0.5f, false);
    body.MoveRotation(Euler(0, 90, 0));
    body.MovePosition({3, 0, 0});
    // No step has run yet, so disabling the body has to apply the pending turn and move itself, or
    // both would be lost.
    body.SetEnabled(false);
    EXPECT_NEAR(Yaw(avatar.GetTransform().Rotation()), 90.0f, 1e-3f);
    ExpectNear(avatar.GetTransform().Position(), {3, 0, 0});
    // The steps while disabled must change nothing. Once enabled again, the body starts from x = 3
    // and covers 1 unit in one second, ending at 4.
    Steps(2);
    body.SetEnabled(true);
    body.SetVelocity({1, 0, 0});
    Steps(50);
    ExpectNear(avatar.GetTransform().Position(), {4, 0, 0});
}

// A long box, turned by its object's yaw, and its centre offset turning with
// it: the probes find where the box really is in world x–z.
TEST_F(RigidbodyTest, CollidersTurnWithTheirObjectsYaw) {
    GameObject& bar = Object("Bar", {0, 0, 0});
    bar.GetTransform().SetRotation(Euler(0, 90, 0));  // local +x now points to world -z
    BoxCollider& box = Box(bar, {3.0f, 1.0f, 0.2f}, true);
    box.SetCenter({2.0f, 0, 0});  // world centre (0, 0, -2), long along z
    Recorder(bar);
    // The turned box covers z from -3.5 to -0.5 (centre -2, half length 1.5). If only the offset
    // turned and the long side stayed along x, it would cover just -2.1 to -1.9 and miss this
    // probe.
    GameObject& onBar = Object("OnBar", {0, 0, -3.2f});
    Body(onBar, true);
    Circle(onBar, 0.1f, false);
    GameObject& offBar = Object("OffBar", {2.0f, 0, 0});  // where an unturned offset would be
    Body(offBar, true);
    Circle(offBar, 0.1f, false);
    Steps(2);
    EXPECT_EQ(Log(bar), std::vector<std::string>{"enter OnBar"});
}

TEST_F(RigidbodyTest, TurningTheAvatarSwingsItsChildTrigger) {
    GameObject& avatar = Object("Avatar", {0, 0, 0});
    Rigidbody& body = Body(avatar);
    GameObject& vacuum = Object("Vacuum", {0, 0, 0}, &avatar.GetTransform());
    vacuum.GetTransform().SetLocalPosition({0, 0, 1.5f});  // in front of the avatar
    Body(vacuum, true);
    Circle(vacuum, 0.3f, true);
    // The vacuum begins at (0, 0, 1.5), well away from here. A yaw of 90 takes its local offset to
    // (1.5, 0, 0), the centre of this box.
    GameObject& trash = Zone("Trash", {1.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    Steps(2);
    EXPECT_TRUE(Log(trash).empty());
    body.MoveRotation(Euler(0, 90, 0));  // forward becomes +x, onto the trash
    // The first step applies the turn; the others leave time for the child to follow and the
    // contact to be reported.
    Steps(3);
    EXPECT_EQ(Log(trash), std::vector<std::string>{"enter Vacuum"});
}

TEST_F(RigidbodyTest, DynamicBodiesStopAtStaticWalls) {
    GameObject& wall = Object("Wall", {0, 0, 2});
    Box(wall, {6, 3, 0.2f}, false);
    GameObject& avatar = Avatar({0, 0, 0});
    avatar.GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    Steps(50);
    // The wall's near face is at 2 - 0.1 = 1.9, and a circle of radius 0.5 touches it with its
    // centre at 1.4. Without the wall the avatar would have reached z = 5.
    EXPECT_NEAR(avatar.GetTransform().Position().z, 2.0f - 0.1f - 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformThroughWallsAndPushDynamicOnes) {
    GameObject& wall = Object("Wall", {0, 0, 2});
    Box(wall, {6, 3, 0.2f}, false);
    GameObject& mover = Object("Mover", {0, 0, 0});
    Body(mover, true).SetVelocity({0, 0, 100});  // kept, not applied
    Circle(mover, 0.5f, false);
    GameObject& ball = Object("Ball", {0, 0, 5});
    Body(ball);
    Circle(ball, 0.5f, false);
    // Moves the transform 0.05 per step from 0 to z = 5, straight through the wall at z = 2.
    // Checking the position after every step shows that neither the wall nor the large velocity
    // shifts the body for a moment.
    for (int i = 1; i <= 100; ++i) {
        mover.GetTransform().SetPosition({0, 0, 0.05f * static_cast<float>(i)});
        Steps(1);
        ASSERT_NEAR(mover.GetTransform().Position().z, 0.05f * static_cast<float>(i), 1e-5f)
            << "step " << i;
    }
    // The mover ends at z = 5 and both radii are 0.5, so a ball that was fully pushed clear sits
    // at about 6. The bound of 5.9 allows a little overlap.
    EXPECT_GT(ball.GetTransform().Position().z, 5.0f + 0.9f)
        << "the kinematic body should push the ball";
    EXPECT_NEAR(ball.GetTransform().Position().x, 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, DynamicBodiesPushEachOtherByMass) {
    GameObject& heavy = Object("Heavy", {0, 0, 0});
    Body(heavy).SetMass(100.0f);
    Circle(heavy, 0.5f, false);
    GameObject& light = Object("Light", {0, 0, 1.5f});
    Body(light).SetMass(1.0f);
    Circle(light, 0.5f, false);
    heavy.GetComponent<Rigidbody>()->SetVelocity({0, 0, 2});
    Steps(50);
    // The circles touch once the heavy one has moved 0.5. At an undiminished speed of 2 it would
    // end at z = 2 with the light one at least 1 ahead, near 3 or further; both bounds leave room
    // for some loss of speed.
    EXPECT_GT(light.GetTransform().Position().z, 2.4f);
    EXPECT_GT(heavy.GetTransform().Position().z, 1.5f) << "the heavy body should barely slow down";
}

TEST_F(RigidbodyTest, AuthoredFieldsAreRegisteredUnderTheirSceneNames) {
    struct Expected {
        const char* type;
        std::vector<std::string> fields;
    };
    const Expected expected[] = {
        {"Rigidbody", {"isKinematic", "mass"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"CircleCollider", {"isTrigger", "center", "radius"}},
    };
    for (const Expected& e : expected) {
        const TypeInfo* info = TypeRegistry::Instance().Find(e.type);
        ASSERT_NE(info, nullptr) << e.type << " is not registered";
        ASSERT_TRUE(info->create) << e.type;
        std::vector<std::string> names;
        for (const FieldInfo& f : info->fields)
            names.push_back(f.name);
        // Compares whole vectors, so the order of registration counts as well as the spelling.
        EXPECT_EQ(names, e.fields) << e.type;
    }
}

struct BadValue {
    const char* name;
    const char* type;
    const char* field;
    // Receives the field's address without its type, so the cast inside has to match the field:
    // float for mass and radius, Vector3 for size and center. A wrong cast compiles but is
    // undefined behaviour.
    std::function<void(void*)> set;
};

// PhysicsTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AuthoredValueTest : public PhysicsTest, public ::testing::WithParamInterface<BadValue> {};

TEST_P(AuthoredValueTest, IsRejectedWithAMessageNamingTheField) {
    const BadValue& bad = GetParam();
    const TypeInfo* info = TypeRegistry::Instance().Find(bad.type);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->validate) << bad.type << " has no validation";
    std::unique_ptr<Component> component = info->Create();
    // An empty string means valid. Checking the untouched component first ties the later message
    // to the one field that was changed.
    EXPECT_EQ(info->validate(*component), "") << "defaults must be sound";
    const FieldInfo* field = info->FindField(bad.field);
    ASSERT_NE(field, nullptr);
    bad.set(field->access(*component));
    const std::string message = info->validate(*component);
    // Only the field's name is required in the message, so its wording can change freely.
    EXPECT_NE(message.find(bad.field), std::string::npos) << message;
}

// At namespace scope, so the captureless lambdas below can use it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// FlatBox sets only z to 0 and NaNCenter spoils only x, so a check that looks at a single axis
// would let one of them through.
INSTANTIATE_TEST_SUITE_P(
    Physics, AuthoredValueTest,
    ::testing::Values(
        BadValue{"ZeroMass", "Rigidbody", "mass", [](void* f) { *static_cast<float*>(f) = 0.0f; }},
        BadValue{"NaNMass", "Rigidbody", "mass", [](void* f) { *static_cast<float*>(f) = kNaN; }},
        BadValue{"NegativeRadius", "CircleCollider", "radius",
                 [](void* f) { *static_cast<float*>(f) = -1.0f; }},
        BadValue{"FlatBox", "BoxCollider", "size",
                 [](void* f) {
                     *static_cast<Vector3*>(f) = {2, 1, 0};
                 }},
        BadValue{"NaNCenter", "BoxCollider", "center",
                 [](void* f) {
                     *static_cast<Vector3*>(f) = {kNaN, 0, 0};
                 }}),
    [](const ::testing::TestParamInfo<BadValue>& row) { return std::string(row.param.name); });

TEST_F(RigidbodyTest, NonsenseSetAtRunTimeKeepsTheSimulationSound) {
    GameObject& ball = Object("Ball", {0, 0, 0});
    Rigidbody& body = Body(ball);
    CircleCollider& circle = Circle(ball, 0.5f, false);
    // These setters take values that the validation above would reject. NaN spreads through
    // arithmetic, so a single use of it in the step would show up in the position, which must
    // still advance by 1.
    body.SetMass(kNaN);
    circle.SetRadius(kNaN);
    body.SetVelocity({1, 0, 0});
    Steps(50);
    ExpectNear(ball.GetTransform().Position(), {1, 0, 0});
}

TEST_F(RigidbodyTest, CopiesOfATemplateCarryTheAuthoredShapes) {
    GameObject& roomTemplate = Object("RoomTemplate", {0, 0, 0});
    // Switched off before it gets its collider, so the template itself takes no part in the
    // simulation.
    roomTemplate.SetActive(false);
    BoxCollider& box = Box(roomTemplate, {4, 3, 4}, true);
    box.SetCenter({0, 1.5f, 0});
    // The copied box reaches z = 2 (half of 4), while the circle's nearest point is at 1.8 - 0.4 =
    // 1.4. A shape that reached less far would give no "enter", so the log tests the simulated
    // size and not just the stored one.
    GameObject& avatar = Avatar({10, 0, 1.8f}, 0.4f);
    GameObject& copy = scene().Instantiate(roomTemplate, {10, 0, 0}, kIdentityRotation);
    // The source was inactive, so the copy is switched on explicitly before the steps.
    copy.SetActive(true);
    Recorder(copy);
    Steps(2);
    const BoxCollider* copied = copy.GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->IsTrigger());
    ExpectNear(copied->Size(), {4, 3, 4});
    ExpectNear(copied->Center(), {0, 1.5f, 0});
    EXPECT_EQ(Log(avatar), std::vector<std::string>{"enter RoomTemplate"})
        << "copy keeps the template's name";
}

TEST_F(RigidbodyTest, ComponentsAddedBeforeTheModuleJoinWhenTheSceneIsLoaded) {
    // A separate world is needed because the fixture's world already has its physics module. The
    // store is declared first so that it outlives the world built on it.
    MemoryKeyValueStore otherStore;
    World other(otherStore, 1);
    GameObject& avatar = other.GetScene().CreateObject("Avatar");
    avatar.AddComponent<Rigidbody>().SetVelocity({0, 0, 1});
    avatar.AddComponent<CircleCollider>();
    PhysicsModule& late = other.AddModule<PhysicsModule>();
    // Adding the module doesn't pick up components that already exist; SceneLoaded does, and the
    // velocity set before then still counts.
    EXPECT_EQ(late.BodyCount(), 0u);
    other.SceneLoaded();
    EXPECT_EQ(late.BodyCount(), 1u);
    for (int i = 0; i < 50; ++i)
        other.Frame(kStep);
    EXPECT_NEAR(avatar.GetTransform().Position().z, 1.0f, 1e-3f);
}

// The same scene and inputs give the same positions, to the bit.
TEST_F(RigidbodyTest, RunsRepeatExactly) {
    // A run makes its own store and world, so nothing carries over from one to the next. The ball
    // pointers are valid only while that world lives, which is why positions are copied out before
    // returning.
    auto run = [](std::vector<Vector3>& out) {
        MemoryKeyValueStore runStore;
        World runWorld(runStore, 7);
        runWorld.AddModule<PhysicsModule>();
        Scene& s = runWorld.GetScene();
        std::vector<GameObject*> balls;
        // Fills a grid of 4 by 3 with a spacing of 1; ball 5, for example, starts at (1, 0, 1). A
        // radius of 0.45 leaves gaps of only 0.1, and the headings differ from ball to ball, so
        // neighbours soon collide and the order in which contacts are solved matters.
        for (int i = 0; i < 12; ++i) {
            GameObject& ball = s.CreateObject("Ball");
            ball.GetTransform().SetPosition(
                {static_cast<float>(i % 4), 0, static_cast<float>(i / 4)});
            ball.AddComponent<Rigidbody>().SetVelocity(
                {std::sin(static_cast<float>(i)), 0, std::cos(static_cast<float>(i))});
            ball.AddComponent<CircleCollider>().SetRadius(0.45f);
            balls.push_back(&ball);
        }
        GameObject& wall = s.CreateObject("Wall");
        wall.GetTransform().SetPosition({1.5f, 0, 4});
        wall.AddComponent<BoxCollider>().SetSize({6, 1, 0.2f});
        for (int i = 0; i < 200; ++i)
            runWorld.Frame(kStep);
        for (GameObject* ball : balls)
            out.push_back(ball->GetTransform().Position());
    };
    std::vector<Vector3> first, second;
    run(first);
    run(second);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // EXPECT_EQ on floats compares exactly, without a tolerance, so even a difference in the
        // last bit fails.
        EXPECT_EQ(first[i].x, second[i].x) << "ball " << i;
        EXPECT_EQ(first[i].z, second[i].z) << "ball " << i;
    }
}

}  // namespace
}  // namespace Velmor::Testing
