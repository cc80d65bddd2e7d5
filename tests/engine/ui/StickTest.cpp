/*
 * Checks how touch, controller and key input each become a direction vector with up positive, and
 * how Combine picks one of them. TouchJoystick keeps its state from Press through Drag to Release,
 * whereas the StickInput functions work from what they are passed. After a key press the tests run
 * a frame before they read the keys.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/HeadlessKeyboard.h"
#include "engine/ui/StickInput.h"
#include "engine/ui/TouchJoystick.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor {
namespace {

TEST(TouchJoystickTest, PointsFromWhereThePressLandedWithUpPositive) {
    TouchJoystick stick;
    stick.SetRadius(100.0f);
    EXPECT_EQ(stick.Value(), Vector2(0));
    stick.Press({500, 300});
    EXPECT_EQ(stick.Value(), Vector2(0)) << "a press alone does not move";
    stick.Drag({500, 200});
    EXPECT_NEAR(stick.Value().y, 1.0f, 1e-5f) << "dragging up the screen is +vertical";
    EXPECT_NEAR(stick.Value().x, 0.0f, 1e-5f);
    stick.Drag({800, 300});
    EXPECT_NEAR(glm::length(stick.Value()), 1.0f, 1e-5f) << "beyond the rim the value stays at 1";
    EXPECT_EQ(stick.Knob(), Vector2(600, 300)) << "the knob stops at the rim";
    // Three units on a radius of 100 is a deflection of only 0.03.
    stick.Drag({503, 300});
    EXPECT_EQ(stick.Value(), Vector2(0)) << "inside the dead zone";
    // Half the radius must give less than 0.5, so the value is not the plain ratio of distance to
    // radius.
    stick.Drag({550, 300});
    EXPECT_GT(stick.Value().x, 0.4f);
    EXPECT_LT(stick.Value().x, 0.5f);
    stick.Release();
    EXPECT_EQ(stick.Value(), Vector2(0));
    stick.Drag({900, 900});
    EXPECT_EQ(stick.Value(), Vector2(0)) << "a drag without a press does nothing";
}

class StickInputTest : public Testing::CoreTest {
protected:
    HeadlessKeyboard keys{world.GetTime()};
};

TEST_F(StickInputTest, KeysGiveUnitDirections) {
    keys.Press(Key::W);
    keys.Press(Key::Right);
    Frames(1);
    Vector2 v = StickInput::FromKeys(keys);
    EXPECT_NEAR(v.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(v.y, std::sqrt(0.5f), 1e-5f) << "a diagonal is no faster than a straight line";
    // Right is still held from the first step, so adding A brings x to 0 while W stays down.
    keys.Press(Key::A);
    Frames(1);
    EXPECT_NEAR(StickInput::FromKeys(keys).x, 0.0f, 1e-6f) << "opposite keys cancel";
    keys.ReleaseAll();
    keys.Press(Key::S);
    Frames(1);
    EXPECT_EQ(StickInput::FromKeys(keys), Vector2(0, -1));
}

TEST(StickInputPadTest, DeadZoneAndDownIsNegative) {
    EXPECT_EQ(StickInput::FromPad(0.1f, -0.1f), Vector2(0));
    EXPECT_NEAR(StickInput::FromPad(0.0f, -1.0f).y, 1.0f, 1e-5f) << "controllers report up as -y";
    EXPECT_NEAR(StickInput::FromPad(1.0f, 0.0f).x, 1.0f, 1e-5f);
    // One axis that is not a number voids the whole reading, the valid 0.5 included.
    EXPECT_EQ(StickInput::FromPad(std::nanf(""), 0.5f), Vector2(0));
}

TEST(StickInputPadTest, AHeldStickWinsThenThePadThenTheKeys) {
    const Vector2 touch(0.2f, 0.0f), pad(0.0f, 0.7f), keys(-1.0f, 0.0f);
    EXPECT_EQ(StickInput::Combine(true, touch, pad, keys), touch);
    EXPECT_EQ(StickInput::Combine(false, touch, pad, keys), pad);
    // A zero pad vector counts as no input and falls through to the keys. A zero touch vector does
    // not, as long as the stick is held.
    EXPECT_EQ(StickInput::Combine(false, touch, Vector2(0), keys), keys);
    EXPECT_EQ(StickInput::Combine(true, Vector2(0), pad, keys), Vector2(0))
        << "a held stick in its dead zone means stop";
}

}  // namespace
}  // namespace Velmor
