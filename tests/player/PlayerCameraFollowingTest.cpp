/*
 * Checks how the main camera trails the avatar at a fixed offset: it closes a share of the gap per
 * step, settles on the goal and keeps its rotation. Build makes the scene with a given speed, and
 * the tests then step the world and compare CameraAt with Goal. The share is speed times the 0.02
 * s step, so speed 0 freezes the camera and speed 50 covers the whole gap at once. The last test
 * calls the static CatchUp directly, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "player/PlayerCameraFollowingSystem.h"
#include "tests/player/GameplayFixture.h"

namespace Bellhop::Testing {
namespace {

using Velmor::Vector3;

const Vector3 kOffset{0.1f, 10.3f, -8.7f};
const Vector3 kCameraStart{-4.0f, 21.0f, 3.0f};
const Vector3 kCameraEuler{52.0f, 10.0f, 0.0f};

class PlayerCameraFollowingTest : public GameplayTest {
protected:
    // A helper rather than SetUp, because the speed differs from test to test; it must run before
    // anything reads avatar or camera.
    void Build(float speed) {
        BuildFramework();
        avatar = &BuildAvatar({3.3f, 0.0f, 7.7f});
        // A camera that is not the main one (inactive) must stay put.
        spare = &Object("Spare Camera", kCameraStart);
        spare->AddComponent<Velmor::Camera>();
        spare->SetActive(false);
        camera = &Object("Main Camera", kCameraStart);
        camera->AddComponent<Velmor::Camera>();
        camera->GetTransform().SetEulerAngles(kCameraEuler);
        // Taken after the angles are set, so later comparisons are against the authored tilt.
        rotation = camera->GetTransform().Rotation();
        auto& follow = GameSystem<PlayerCameraFollowingSystem>("PlayerCameraFollowingSystem");
        SetAuthored(follow, "_offsetFromPlayer", kOffset);
        SetAuthored(follow, "_speed", speed);
    }
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    // Reads the avatar's position on each call, so the goal moves along when a test moves the
    // avatar.
    Vector3 Goal() const { return avatar->GetTransform().Position() + kOffset; }
    Vector3 CameraAt() const { return camera->GetTransform().Position(); }

    PlayerComponent* avatar = nullptr;
    Velmor::GameObject* camera = nullptr;
    Velmor::GameObject* spare = nullptr;
    Velmor::Quaternion rotation;
};

TEST_F(PlayerCameraFollowingTest, ConvergesExactlyOnTheGoalAndStaysWithoutTurning) {
    Build(2.5f);  // a twentieth of the gap per step
    Steps(2);
    float lastGap = Velmor::Distance(CameraAt(), Goal());
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        const float gap = Velmor::Distance(CameraAt(), Goal());
        ASSERT_LE(gap, lastGap) << "the camera overshot or fell back at step " << i;
        lastGap = gap;
    }
    // After the loop roughly half a percent of the gap is left (0.95 to the power of about 100). A
    // share of so small a gap can round away in float, and the camera would then hang just short
    // of the goal.
    Steps(1500);
    EXPECT_EQ(CameraAt(), Goal()) << "the catch-up stalled short of the goal: " << Text(CameraAt())
                                  << " for " << Text(Goal());
    Steps(50);
    EXPECT_EQ(CameraAt(), Goal());
    EXPECT_EQ(camera->GetTransform().Rotation(), rotation)
        << "following must never turn the camera";
    EXPECT_EQ(spare->GetTransform().Position(), kCameraStart) << "only the main camera follows";
}

TEST_F(PlayerCameraFollowingTest, ZeroSpeedLeavesTheCameraWhereItIs) {
    Build(0.0f);
    Steps(60);
    EXPECT_EQ(CameraAt(), kCameraStart);
}

TEST_F(PlayerCameraFollowingTest, FullShareSitsOnTheGoalEveryStep) {
    Build(50.0f);  // 50 x 0.02 = 1
    Steps(3);
    EXPECT_EQ(CameraAt(), Goal());
    avatar->GetTransform().SetPosition({-2.0f, 0.0f, 1.5f});
    Steps(2);
    EXPECT_EQ(CameraAt(), Goal());
    EXPECT_EQ(camera->GetTransform().Rotation(), rotation);
}

TEST_F(PlayerCameraFollowingTest, ACameraPulledBackForATallScreenFollowsAlongTheLongerOffset) {
    Build(50.0f);
    camera->GetComponent<Velmor::Camera>()->SetDistanceScale(1.5f);
    Steps(3);
    // The offset grows to (0.15, 15.45, -13.05), so with the avatar at (3.3, 0, 7.7) the goal is
    // about (3.45, 15.45, -5.35).
    const Vector3 goal = avatar->GetTransform().Position() + kOffset * 1.5f;
    EXPECT_NEAR(Velmor::Distance(CameraAt(), goal), 0.0f, 1e-4f) << Text(CameraAt());
    EXPECT_EQ(camera->GetTransform().Rotation(), rotation);
}

TEST(CameraCatchUpTest, LargeGapWithTinyShareStillMovesRatherThanSnapping) {
    const Vector3 from{1000.0f, 0.0f, 0.0f};
    const Vector3 goal{1001.0f, 0.0f, 0.0f};
    // Neighbouring floats near 1000 are about 0.00006 apart, so a move of 1e-9 is lost and x stays
    // 1000. A rule that jumps to the goal whenever a move has no effect would give 1001 here, a
    // whole unit away.
    EXPECT_EQ(PlayerCameraFollowingSystem::CatchUp(from, goal, 1e-9f).x, 1000.0f);
    EXPECT_EQ(PlayerCameraFollowingSystem::CatchUp(from, goal, 0.0f), from);
    EXPECT_EQ(PlayerCameraFollowingSystem::CatchUp(from, goal, 1.0f), goal);
}

}  // namespace
}  // namespace Bellhop::Testing
