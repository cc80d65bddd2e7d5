/*
 * Steps a physics world through short frames and checks that draw interpolation shows objects
 * between their last two fixed steps, then puts them back. A probe component records each object's
 * position as a step begins, which gives the first test the older end of the blend without asking
 * the module under test. Each check calls Apply, and Restore follows before more frames run,
 * because in between the transforms hold the drawn pose and not the live one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawInterpolation.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace Velmor::Testing {
namespace {

// Keeps the pose its object had when the step began (the state of the step
// before), and can move its object in the fixed steps as a follow camera does.
class StepProbe final : public Component {
public:
    Vector3 before{0.0f};
    Vector3 followStep{0.0f};
    void FixedUpdate() override {
        // The position is read before the move. The other way round, the recorded start would
        // equal the camera's live position and the expected blend would collapse onto it.
        before = GetTransform().Position();
        GetTransform().Translate(followStep);
    }
};

class DrawInterpolationTest : public PhysicsTest {
protected:
    static constexpr float kWindowFrame = 1.0f / 60.0f;

    DrawInterpolation& interpolation = world.AddModule<DrawInterpolation>(world);
};

TEST_F(DrawInterpolationTest, BodiesAndCamerasAreDrawnBetweenTheirLastTwoStepsAndPutBack) {
    GameObject& avatar = Avatar({0, 0, 0});
    avatar.GetComponent<Rigidbody>()->SetVelocity({3, 0, 1.5f});
    auto& avatarProbe = avatar.AddComponent<StepProbe>();
    GameObject& eye = Object("Eye", {0, 8, -9});
    eye.AddComponent<Camera>();
    auto& eyeProbe = eye.AddComponent<StepProbe>();
    // One step at the avatar's velocity: 50 steps a second make a step 0.02 s long, so 3 * 0.02 =
    // 0.06 and 1.5 * 0.02 = 0.03, and the camera keeps pace with the avatar.
    eyeProbe.followStep = {0.06f, 0, 0.03f};

    Frames(2, kWindowFrame);  // a first step
    float lastDrawnX = -1.0f;
    int stillLiveFrames = 0;
    Vector3 lastLive = avatar.GetTransform().Position();
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1, kWindowFrame);
        const float fraction = world.GetTime().FixedStepFraction();
        ASSERT_GE(fraction, 0.0f);
        ASSERT_LE(fraction, 1.0f);
        const Vector3 live = avatar.GetTransform().Position();
        const Vector3 eyeLive = eye.GetTransform().Position();
        // Taken before Apply, so that the comparison after Restore covers the whole pair of calls.
        const auto version = avatar.GetTransform().Version();
        const auto eyeVersion = eye.GetTransform().Version();
        // Exact equality marks a frame in which no step moved the body. These are the frames where
        // the fraction alone must carry the drawn pose onward.
        if (live == lastLive)
            ++stillLiveFrames;
        lastLive = live;

        interpolation.Apply(fraction);
        const Vector3 drawn = avatar.GetTransform().Position();
        const Vector3 eyeDrawn = eye.GetTransform().Position();
        interpolation.Restore();

        for (int axis : {0, 2}) {
            // For example, a start of 0.06, a live value of 0.12 and a fraction of 0.5 put the
            // drawn avatar at 0.09.
            EXPECT_NEAR(
                drawn[axis],
                avatarProbe.before[axis] + (live[axis] - avatarProbe.before[axis]) * fraction,
                1e-4f)
                << "frame " << frame << ": the drawn avatar is not between its last two steps";
            EXPECT_NEAR(eyeDrawn[axis],
                        eyeProbe.before[axis] + (eyeLive[axis] - eyeProbe.before[axis]) * fraction,
                        1e-4f)
                << "frame " << frame << ": the drawn camera is not between its last two steps";
        }
        EXPECT_GT(drawn.x, lastDrawnX) << "frame " << frame << ": the drawn avatar stood still";
        lastDrawnX = drawn.x;
        EXPECT_EQ(avatar.GetTransform().Position(), live) << "Restore did not put the body back";
        EXPECT_EQ(avatar.GetTransform().Version(), version) << "physics would see a teleport";
        EXPECT_EQ(eye.GetTransform().Position(), eyeLive);
        EXPECT_EQ(eye.GetTransform().Version(), eyeVersion);
    }
    // 50 steps in 60 frames: drawn as it stands the avatar holds still in about one frame of six.
    EXPECT_GE(stillLiveFrames, 8);
}

TEST_F(DrawInterpolationTest, WhatMovedOutsideTheStepsIsDrawnWhereItIs) {
    GameObject& avatar = Avatar({0, 0, 0});
    avatar.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    GameObject& kinematic = Object("Lift", {5, 0, 0});
    Body(kinematic, true);
    Frames(7, kWindowFrame);
    // A teleport after the step (a respawn in Update).
    avatar.GetTransform().SetPosition({20, 0, 20});
    kinematic.GetTransform().SetPosition({6, 0, 0});

    // A fraction of 0.5 would show a wrong blend clearly: the lift would be drawn near 5.5 instead
    // of 6.
    interpolation.Apply(0.5f);
    EXPECT_EQ(avatar.GetTransform().Position(), Vector3(20, 0, 20));
    EXPECT_EQ(kinematic.GetTransform().Position(), Vector3(6, 0, 0));
    interpolation.Restore();

    // Gone since the step: nothing to draw, nothing to put back.
    Frames(1, kWindowFrame);
    scene().Destroy(avatar);
    // A frame of zero length adds no time towards a further step, so Apply still follows a step in
    // which the avatar took part.
    Frames(1, 0.0f);
    interpolation.Apply(0.5f);
    interpolation.Restore();
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace Velmor::Testing
