/*
 * Drives the avatar with the stick and checks where it walks, which way it faces and which
 * animation parameter responds. The stick's heading plus 25 degrees gives the avatar's yaw, and
 * the planar speed is the same for a light or a full push. Input takes effect one step after it is
 * read, so the tests place their position snapshots around that delay. WalkAnimationTest reuses
 * the movement fixture with a table of load states, while StickYawTest calls the heading function
 * alone, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/platform/HeadlessKeyboard.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsFile.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/StickInput.h"
#include "player/PlayerInputSystem.h"
#include "player/PlayerMovementSystem.h"
#include "tests/player/GameplayFixture.h"

namespace Bellhop::Testing {
namespace {

using Velmor::Vector3;

constexpr float kSpeed = 5.0f;

class PlayerMovementTest : public GameplayTest {
protected:
    void SetUp() override {
        BuildFramework();
        avatar = &BuildAvatar();
        GameSystem<PlayerInputSystem>("PlayerInputSystem");
        movement = &GameSystem<PlayerMovementSystem>("PlayerMovementSystem");
        SetAuthored(*movement, "_speed", kSpeed);
        // With 1 stored and nothing carried, a push drives Move. A stored 0 selects MoveCatch
        // instead, as the Carrying table shows, and the tests that expect Move would fail.
        store.SetInt("StackDone", 1);
        // Start-up, then one frame for the per-frame lists to fill.
        Steps(2);
        // An ASSERT, because with the game holding a different avatar the later checks would read
        // one that the systems do not move.
        ASSERT_EQ(Game()->Player.Get(), avatar) << "the loading state did not hook the avatar";
    }
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    // The stick is read in a frame's update and walked in the next frame's step.
    void Push(float h, float v, int steps = 1) {
        Stick().Set(h, v);
        Steps(steps);
    }
    Velmor::Rigidbody& BodyOf() { return *avatar->Rigidbody(); }
    Vector3 Position() { return avatar->GetTransform().Position(); }
    // Compares the full rotation with a pure yaw, so a pitch or roll creeping in counts as an
    // error too.
    float AngleTo(float yaw) {
        return Velmor::Angle(avatar->GetTransform().Rotation(), Velmor::Euler(0, yaw, 0));
    }
    // Leaves y out, since the tests give the body a vertical velocity of its own that walking must
    // not alter.
    float PlanarSpeed() {
        const Vector3 v = BodyOf().Velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    float Parameter(const char* name) { return avatar->Animator()->GetFloat(name); }

    PlayerComponent* avatar = nullptr;
    PlayerMovementSystem* movement = nullptr;
};

TEST_F(PlayerMovementTest, StraightUpTurnsToYaw25AndWalksThatFacingAtFullSpeed) {
    BodyOf().SetVelocity({0, -1, 0});
    // Three steps: the first reads the stick, the second turns, and by the third the avatar walks
    // along its new facing. The step measured below is therefore a steady one.
    Push(0, 1, 3);
    EXPECT_LT(AngleTo(25), 0.01f);
    const Vector3 before = Position();
    Steps(1);
    const Vector3 moved = Position() - before;
    // 5 x 0.02 = 0.1 units, which at yaw 25 splits into about 0.042 along x and 0.091 along z.
    const float step = kSpeed * kStep;
    EXPECT_NEAR(moved.x, step * std::sin(25 * Velmor::kDegToRad), 1e-4f);
    EXPECT_NEAR(moved.z, step * std::cos(25 * Velmor::kDegToRad), 1e-4f);
    EXPECT_FLOAT_EQ(BodyOf().Velocity().y, -1) << "the vertical velocity belongs to physics";
    EXPECT_FLOAT_EQ(Parameter("Move"), 1);
}

TEST_F(PlayerMovementTest, FirstStepWalksTheFacingFromBeforeTheTurn) {
    Push(1, 0);  // read this frame
    // Taken after the step that read the stick, so the difference covers exactly the first step
    // that walks.
    const Vector3 before = Position();
    Steps(1);  // walks yaw 0 while turning to 90 + 25
    EXPECT_NEAR(Position().x - before.x, 0, 1e-5f);
    EXPECT_NEAR(Position().z - before.z, kSpeed * kStep, 1e-4f);
    EXPECT_LT(AngleTo(115), 0.01f);
}

// The avatar starts facing the player, away from where the stick sends it:
// the first step turns on the spot rather than walking backwards.
TEST_F(PlayerMovementTest, AWideTurnPivotsOnTheSpot) {
    // 205 is 25 + 180, the exact opposite of the facing that a push straight up asks for. The test
    // above still walks during a turn of 115 degrees, so the limit for pivoting lies somewhere
    // between the two.
    avatar->GetTransform().SetLocalEulerAngles({0, 205, 0});
    Push(0, 1);  // read this frame
    const Vector3 before = Position();
    Steps(1);  // turns from 205 to 25 without walking
    EXPECT_NEAR(Position().x - before.x, 0, 1e-5f);
    EXPECT_NEAR(Position().z - before.z, 0, 1e-5f);
    EXPECT_LT(AngleTo(25), 0.01f);
    Steps(1);
    const float step = kSpeed * kStep;
    EXPECT_NEAR(Position().x - before.x, step * std::sin(25 * Velmor::kDegToRad), 1e-4f);
    EXPECT_NEAR(Position().z - before.z, step * std::cos(25 * Velmor::kDegToRad), 1e-4f);
}

// The keys reach the stick as the window reads them (StickInput over the
// player's movement keys); the avatar walks only with the key bound now.
TEST_F(PlayerMovementTest, ARemappedKeyMovesTheAvatarAndTheOldKeyNoLonger) {
    Velmor::Settings& settings = world.GetPlatform().GetSettings();
    // Rebinds slot 0 of the direction only; the arrow key in the other slot stays bound, which the
    // last check relies on.
    ASSERT_EQ(Velmor::SettingsFile::BindMoveKey(settings, Velmor::MoveDirection::Right, 0,
                                                Velmor::Key::L),
              "");
    Velmor::HeadlessKeyboard& keys = *world.GetPlatform().KeyboardDriver();
    // Returns how far the avatar moved while one key was held. Walking right means yaw 115, about
    // 0.09 units of x per step, so 20 steps clear the limit of 1.0 with room to spare.
    auto hold = [&](Velmor::Key key) {
        keys.Press(key);
        Steps(1);  // a press shows in the next frame
        // Reads the bindings from the live settings at each call, so the rebinding above applies
        // without a restart.
        const Velmor::Vector2 v = Velmor::StickInput::FromKeys(keys, settings.moveKeys);
        const Vector3 before = Position();
        Push(v.x, v.y, 20);
        keys.Release(key);
        // Two steps, because the first still walks the last push; the second stands still, so the
        // next key starts from rest.
        Push(0, 0, 2);
        return Position() - before;
    };
    EXPECT_NEAR(hold(Velmor::Key::D).x, 0.0f, 1e-5f) << "D no longer moves right";
    EXPECT_NEAR(hold(Velmor::Key::D).z, 0.0f, 1e-5f);
    EXPECT_GT(hold(Velmor::Key::L).x, 1.0f) << "L walks right";
    EXPECT_GT(hold(Velmor::Key::Right).x, 1.0f) << "the second key of the direction still does";
}

TEST_F(PlayerMovementTest, ReleasedStickStopsWithinOneStepAndKeepsFacing) {
    BodyOf().SetVelocity({0, 0.5f, 0});
    // (-0.6, 0.8) has length 1, a full push off the axes.
    Push(-0.6f, 0.8f, 5);
    ASSERT_GT(PlanarSpeed(), kSpeed - 1e-3f);
    Stick().Release();
    Steps(1);  // this step still walks; the release is read after it
    const Vector3 stoppedAt = Position();
    // Taken after the last walking step, so a turn back to yaw 0 or 25 on a zero stick would show
    // up in the checks below.
    const Velmor::Quaternion facing = avatar->GetTransform().Rotation();
    Steps(1);
    EXPECT_NEAR(Position().x, stoppedAt.x, 1e-6f);
    EXPECT_NEAR(Position().z, stoppedAt.z, 1e-6f);
    EXPECT_FLOAT_EQ(PlanarSpeed(), 0);
    EXPECT_FLOAT_EQ(BodyOf().Velocity().y, 0.5f);
    EXPECT_LT(Velmor::Angle(avatar->GetTransform().Rotation(), facing), 1e-3f)
        << "a released stick must not turn";
    Steps(10);
    EXPECT_LT(Velmor::Angle(avatar->GetTransform().Rotation(), facing), 1e-3f);
    EXPECT_FLOAT_EQ(Parameter("Move"), 0);
    EXPECT_FLOAT_EQ(Parameter("MoveCatch"), 0);
    EXPECT_FLOAT_EQ(Parameter("MoveClean"), 0);
}

TEST_F(PlayerMovementTest, TinyPushMovesAtFullSpeedAndTurnsButKeepsTheStoredRotation) {
    Push(1, 0, 2);
    // The stored Rotation holds the bare stick heading of 90, while the transform itself faces
    // 115.
    ASSERT_FLOAT_EQ(avatar->Rotation().y, 90);
    Push(0.05f, -0.03f, 3);
    EXPECT_FLOAT_EQ(avatar->Rotation().y, 90) << "Rotation ignores a push inside the dead zone";
    EXPECT_EQ(avatar->MovementDirection(), Vector3(0.05f, 0, -0.03f));
    EXPECT_NEAR(PlanarSpeed(), kSpeed, 1e-3f) << "any push walks at full speed";
    // atan2 takes x first, so 0 is straight up and angles grow clockwise: this push gives about
    // 121 degrees, and the avatar should face about 146.
    const float heading = std::atan2(0.05f, -0.03f) * Velmor::kRadToDeg;
    EXPECT_LT(AngleTo(heading + 25), 0.01f);
}

struct StickRow {
    const char* name;
    float h;
    float v;
    float yaw;
};

// GoogleTest finds this overload by argument type and prints the row's name in failures instead of
// its raw bytes.
void PrintTo(const StickRow& row, std::ostream* out) {
    *out << row.name;
}

class StickYawTest : public ::testing::TestWithParam<StickRow> {};

TEST_P(StickYawTest, YawOfTheStick) {
    EXPECT_NEAR(PlayerInputSystem::StickYaw(GetParam().h, GetParam().v), GetParam().yaw, 1e-4f);
}

// The expected values are raw, not wrapped: DownRight is -225, and 135 would fail although it is
// the same heading.
INSTANTIATE_TEST_SUITE_P(Directions, StickYawTest,
                         ::testing::Values(StickRow{"Up", 0, 1, 0}, StickRow{"Right", 1, 0, 90},
                                           StickRow{"Left", -1, 0, -90},
                                           StickRow{"Down", 0, -1, -180},
                                           StickRow{"DownLeft", -1, -1, -135},
                                           StickRow{"DownRight", 1, -1, -225},
                                           StickRow{"UpRight", 1, 1, 45}),
                         [](const auto& row) { return std::string(row.param.name); });

// Which walk animation a push drives.
struct AnimationRow {
    const char* name;
    int stackDone;  // kMissing: no key
    int guestsCarried;
    bool dish;
    bool cleaning;
    const char* driven;
};

void PrintTo(const AnimationRow& row, std::ostream* out) {
    *out << row.name;
}

// Marks the row that deletes the key; it is not written to the store.
constexpr int kMissing = 99;

// Takes the parameter through WithParamInterface because the fixture already derives from
// testing::Test, and TestWithParam would bring in a second copy of that base.
class WalkAnimationTest : public PlayerMovementTest,
                          public ::testing::WithParamInterface<AnimationRow> {};

TEST_P(WalkAnimationTest, OnlyTheSelectedParameterFollowsTheStick) {
    const AnimationRow& row = GetParam();
    if (row.stackDone == kMissing) {
        // SetUp has already written 1, so the key has to be removed to get the missing case.
        store.DeleteKey("StackDone");
    } else {
        store.SetInt("StackDone", row.stackDone);
    }
    Progress()->GuestCollectedCount = row.guestsCarried;
    Game()->IsCleaning = row.cleaning;
    if (row.dish)
        avatar->SetCurrentFood(&Object("Dish", {0, 1, 0}));

    Push(0.3f, 0.4f, 2);
    for (const char* parameter : {"Move", "MoveCatch", "MoveClean"}) {
        // The push (0.3, 0.4) has length 0.5, and the driven parameter carries that length; the
        // other two must stay at 0.
        const float expected = std::string(parameter) == row.driven ? 0.5f : 0.0f;
        EXPECT_NEAR(Parameter(parameter), expected, 1e-6f) << parameter;
    }
    Push(0, 0, 2);
    EXPECT_FLOAT_EQ(Parameter(row.driven), 0) << "a released stick idles the animation in use";
    EXPECT_EQ(avatar->Animator()->GetBool("CarryIdle"), std::string(row.driven) == "MoveCatch")
        << "standing with a load holds it; standing empty-handed or cleaning does not";
}

// Only a stored 0 counts as carried ingots; -1 and a missing key both leave the avatar
// empty-handed. The last row sets all loads at once to show that cleaning wins over them.
INSTANTIATE_TEST_SUITE_P(
    Carrying, WalkAnimationTest,
    ::testing::Values(AnimationRow{"EmptyHanded", 1, 0, false, false, "Move"},
                      AnimationRow{"PileUntouched", -1, 0, false, false, "Move"},
                      AnimationRow{"PileKeyMissing", kMissing, 0, false, false, "Move"},
                      AnimationRow{"IngotsCarried", 0, 0, false, false, "MoveCatch"},
                      AnimationRow{"GuestsCarried", 1, 2, false, false, "MoveCatch"},
                      AnimationRow{"DishCarried", 1, 0, true, false, "MoveCatch"},
                      AnimationRow{"CleaningBeatsGuestsDishAndIngots", 0, 2, true, true,
                                   "MoveClean"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
