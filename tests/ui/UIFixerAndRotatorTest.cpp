/*
 * Checks two small transform components by running frames and comparing rotations: UIFixer must
 * hold a world rotation under a turning parent, and Rotator must spin an object about its own up
 * axis on game time. Rotations are compared by the angle between quaternions, so different Euler
 * angles for the same pose do not matter.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/CoreFixture.h"
#include "ui/Rotator.h"
#include "ui/UIFixer.h"

namespace Bellhop::Testing {
namespace {

constexpr float kAngleTolerance = 0.01f;

class WorldSpaceUITest : public Velmor::Testing::CoreTest {
protected:
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }
};

TEST_F(WorldSpaceUITest, UIFixerKeepsItsWorldRotationWhateverTheParentDoes) {
    Velmor::GameObject& avatar = scene().CreateObject("Avatar");
    Velmor::GameObject& bar = scene().CreateObject("Bar", &avatar.GetTransform());
    bar.AddComponent<UIFixer>().SetRotationToFix({45.0f, 0.0f, 0.0f});
    const Velmor::Quaternion wanted = Velmor::Euler(45.0f, 0.0f, 0.0f);

    // The parent is also rolled by 10 degrees, so even the round with yaw 0 needs correcting. The
    // frame after each turn lets the component act.
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        avatar.GetTransform().SetEulerAngles({0.0f, yaw, 10.0f});
        Frames(1);
        EXPECT_LT(Velmor::Angle(bar.GetTransform().Rotation(), wanted), kAngleTolerance)
            << "avatar yaw " << yaw;
    }
}

TEST_F(WorldSpaceUITest, RotatorTurnsTwentyDegreesPerSecondAboutItsOwnUpOnGameTime) {
    Velmor::GameObject& coin = scene().CreateObject("Coin");
    coin.GetTransform().SetEulerAngles(
        {90.0f, 0.0f, 0.0f});  // lying down: its up is the world's forward
    coin.AddComponent<Rotator>();
    const Velmor::Vector3 upBefore = coin.GetTransform().Up();

    Frames(30, 0.1f);  // 3 s
    // 3 s at 20 degrees per second is 60 degrees. The turn is multiplied on the right, which
    // applies it about the coin's own up rather than the world's.
    const Velmor::Quaternion expected =
        Velmor::Euler(90.0f, 0.0f, 0.0f) * Velmor::AngleAxis(60.0f, Velmor::Vectors::kUp);
    EXPECT_LT(Velmor::Angle(coin.GetTransform().Rotation(), expected), kAngleTolerance);
    EXPECT_LT(Velmor::Distance(coin.GetTransform().Up(), upBefore), 1e-4f)
        << "it spins about its own up axis";

    // With time stopped, ten frames of 0.1 s must not turn the coin; on unscaled time it would
    // move on by 20 degrees.
    world.GetTime().SetTimeScale(0.0f);
    const Velmor::Quaternion frozen = coin.GetTransform().Rotation();
    Frames(10, 0.1f);
    EXPECT_LT(Velmor::Angle(coin.GetTransform().Rotation(), frozen), kAngleTolerance);
}

}  // namespace
}  // namespace Bellhop::Testing
