/*
 * Checks the camera's projection from world to screen, its limits on bad values and the choice of
 * the main camera. The fixture puts one camera at z = -10 with no rotation, looking along +z, so
 * the origin lies 10 units ahead, and the tests project points onto a 1280 by 720 screen. Results
 * hold pixels in x and y, with y running down, and the distance along the view direction in z.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor {
namespace {

class CameraTest : public Testing::CoreTest {
protected:
    CameraTest() {
        GameObject& o = scene().CreateObject("Camera");
        camera = &o.AddComponent<Camera>();
        o.GetTransform().SetPosition(Vector3(0, 0, -10));
    }
    Camera* camera;
    // The centre is (640, 360), the numbers the tests compare with.
    const Vector2 screen{1280.0f, 720.0f};
};

TEST_F(CameraTest, ProjectsThePointAheadToTheCentre) {
    Vector3 p = camera->WorldToScreenPoint(Vector3(0, 0, 0), screen);
    EXPECT_NEAR(p.x, 640.0f, 1e-3f);
    EXPECT_NEAR(p.y, 360.0f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, RightIsRightAndUpIsUpOnScreen) {
    EXPECT_GT(camera->WorldToScreenPoint(Vector3(1, 0, 0), screen).x, 640.0f);
    EXPECT_LT(camera->WorldToScreenPoint(Vector3(0, 1, 0), screen).y, 360.0f)
        << "screen y runs down";
}

TEST_F(CameraTest, TurningTheCameraTurnsTheView) {
    // A quarter turn right makes +x the view's forward.
    camera->GetTransform().SetPosition(Vector3(0));
    camera->GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    Vector3 p = camera->WorldToScreenPoint(Vector3(5, 0, 0), screen);
    EXPECT_NEAR(p.x, 640.0f, 1e-2f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    // A negative z is how a caller can tell that a point lies behind the camera.
    EXPECT_LT(camera->WorldToScreenPoint(Vector3(-5, 0, 0), screen).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, FieldOfViewSetsHowFarThePictureReaches) {
    // At 90 degrees a point as high as it is far lands on the top edge.
    camera->SetFieldOfView(90.0f);
    // The point is 10 up and 10 ahead. Half of 90 degrees is 45, whose tangent is 1, so the
    // picture reaches exactly 10 up at that distance and the point lands at y = 0.
    EXPECT_NEAR(camera->WorldToScreenPoint(Vector3(0, 10, 0), screen).y, 0.0f, 1e-2f);
    camera->SetFieldOfView(500.0f);
    EXPECT_EQ(camera->FieldOfView(), Camera::kMaxFieldOfView);
    camera->SetFieldOfView(std::nanf(""));
    EXPECT_EQ(camera->FieldOfView(), Camera::kMaxFieldOfView) << "a non-finite angle is ignored";
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4.0f);
    EXPECT_NEAR(camera->WorldToScreenPoint(Vector3(0, 4, 0), screen).y, 0.0f, 1e-3f);
    // The same height at z = 50 stays on the top edge, as distance plays no part in this
    // projection.
    EXPECT_NEAR(camera->WorldToScreenPoint(Vector3(0, 4, 50), screen).y, 0.0f, 1e-3f)
        << "no perspective shrink";
    camera->SetOrthographicSize(-1.0f);
    // A negative size is ignored and the last good one, 4, stays.
    EXPECT_EQ(camera->OrthographicSize(), 4.0f);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCamera) {
    GameObject& second = scene().CreateObject("Second");
    Camera& other = second.AddComponent<Camera>();
    // The fixture's camera was created first, so it wins while it is enabled. Disabling the
    // component and deactivating the object both take a camera out, and null is returned when none
    // remains.
    EXPECT_EQ(Camera::Main(scene()), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene()), &other);
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(scene()), nullptr);
}

TEST(ScreenTest, AspectIsZeroWithoutASurface) {
    Screen screen;
    EXPECT_EQ(screen.Aspect(), 0.0f) << "nothing shown yet";
    screen.SetSize(1080, 1920);
    // 1080 / 1920 = 0.5625, width over height.
    EXPECT_FLOAT_EQ(screen.Aspect(), 0.5625f);
    screen.SetSize(800, 0);
    EXPECT_EQ(screen.Aspect(), 0.0f) << "a minimised window must not divide by zero";
    screen.SetSize(-5, 10);
    // A negative width is stored as 0.
    EXPECT_EQ(screen.Width(), 0);
}

}  // namespace
}  // namespace Velmor
