/*
 * Runs a CameraInstaller against cameras of known angle on various screen sizes and compares the
 * resulting view with precomputed numbers. A test adds cameras and an installer to the scene, sets
 * the screen size, then calls Process, which records each camera's authored value and scales from
 * it. Later changes go through Resize, AddCamera or simply the next frame. The parameterised
 * suites cover the angle formula, the limit below the horizon and unusable sizes; the plain tests
 * cover what is recorded and when a rescale happens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "framework/CameraInstaller.h"
#include "framework/GameSession.h"
#include "tests/engine/core/CoreFixture.h"

namespace Quorvel::Testing {
namespace {

// Expected angles are written with two decimals, so a match within one hundredth of a degree is as
// strict as the tables allow.
constexpr float kDegreesTolerance = 0.01f;

class CameraInstallerTest : public Velmor::Testing::CoreTest {
protected:
    // The default of 60 degrees is the base that the portrait expectations, such as 70.26 and
    // 46.83, are worked out from.
    Velmor::Camera& AddCamera(const std::string& name, float fieldOfView = 60.0f) {
        auto& camera = scene().CreateObject(name).AddComponent<Velmor::Camera>();
        camera.SetFieldOfView(fieldOfView);
        return camera;
    }
    // Only configures the installer and records nothing. A test must still call Process, normally
    // after setting the screen size, because the scaling reads the size at that moment.
    CameraInstaller& AddInstaller(const CameraInstaller::Settings& settings,
                                  std::vector<Velmor::Ref<Velmor::Camera>> cameras) {
        auto& installer = scene().CreateObject("CameraInstaller").AddComponent<CameraInstaller>();
        installer.Configure(settings, std::move(cameras));
        return installer;
    }
    // Target aspect 1080 / 1920 = 0.5625, the same ratio as the {9, 16} used in the tables, so
    // both give the same angles.
    static CameraInstaller::Settings Portrait() {
        CameraInstaller::Settings settings;
        settings.scaleFOV = true;
        settings.targetResolution = {1080.0f, 1920.0f};
        return settings;
    }
};

// A camera of 60 degrees authored for a 9:16 portrait phone, on other screens.
struct FovCase {
    const char* name;
    Velmor::Vector2 targetResolution;
    bool clamp;
    // Lowest and highest aspect, width over height. Rows with clamp off still set it, which shows
    // that the range has no effect then.
    Velmor::Vector2 clampRange;
    int screenWidth;
    int screenHeight;
    bool orthographic;
    // Degrees for a perspective camera, the orthographic size otherwise.
    float expected;
};

// GoogleTest finds this by argument type and prints the row's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const FovCase& row, std::ostream* out) {
    *out << row.name;
}

class CameraInstallerFovTest : public CameraInstallerTest,
                               public ::testing::WithParamInterface<FovCase> {};

// The half angle's tangent is scaled by target aspect over screen aspect. For 900 x 1950 that is
// tan(30) * 0.5625 / 0.4615 = 0.7036, whose arctangent is 35.13 degrees, so the full angle is
// 70.26. A wider screen gives a smaller angle by the same rule.
TEST_P(CameraInstallerFovTest, KeepsTheDesignedHorizontalView) {
    const FovCase& c = GetParam();
    Velmor::Camera& camera = AddCamera("Main");
    if (c.orthographic) {
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(5.0f);
    }
    CameraInstaller::Settings settings = Portrait();
    settings.targetResolution = c.targetResolution;
    settings.clampAspectRatio = c.clamp;
    settings.screenRatioClamp = c.clampRange;
    CameraInstaller& installer = AddInstaller(settings, {&camera});
    world.GetScreen().SetSize(c.screenWidth, c.screenHeight);

    installer.Process(GameSession::Current());

    // The installer writes to whichever value the projection uses, so the check has to read the
    // matching one.
    const float value = c.orthographic ? camera.OrthographicSize() : camera.FieldOfView();
    EXPECT_NEAR(value, c.expected, kDegreesTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CameraInstallerFovTest,
    ::testing::Values(
        FovCase{"TallerPhone", {9, 16}, false, {0, 1}, 900, 1950, false, 70.26f},
        FovCase{"SameAspect", {9, 16}, false, {0, 1}, 1080, 1920, false, 60.0f},
        FovCase{"Tablet", {9, 16}, false, {0, 1}, 1200, 1600, false, 46.83f},
        FovCase{"Desktop", {9, 16}, false, {0, 1}, 1280, 720, false, 20.70f},
        // 9:20 is 0.45: clamped up to 0.5, which matches the 1:2 screen.
        FovCase{"ClampRaisesTheTarget", {9, 20}, true, {0.5f, 0.6f}, 1000, 2000, false, 60.0f},
        FovCase{"UnclampedTargetForComparison",
                {9, 20},
                false,
                {0.5f, 0.6f},
                1000,
                2000,
                false,
                54.91f},
        // The screen's own aspect (0.46) lies outside the range: only the target is clamped.
        FovCase{"ClampLeavesTheScreenAlone", {9, 16}, true, {0.5f, 0.6f}, 900, 1950, false, 70.26f},
        FovCase{"OrthographicSizeTakesTheAngleFormula",
                {9, 16},
                false,
                {0, 1},
                900,
                1950,
                true,
                6.09f}),
    [](const ::testing::TestParamInfo<FovCase>& row) { return std::string(row.param.name); });

// The hotel's camera: 48 degrees for 1280 x 720, looking 47 degrees down.
struct TallCase {
    const char* name;
    // When set, a portrait screen fits the designed 48 degrees across its width instead of the
    // wider designed horizontal view.
    bool fitPortrait;
    // Degrees to keep between the horizon and the top edge of the view.
    float horizonMargin;
    int screenWidth;
    int screenHeight;
    float fieldOfView;
    // How much farther away the camera must stand to make up for a limited angle; 1 when the limit
    // did not apply.
    float distanceScale;
};

void PrintTo(const TallCase& row, std::ostream* out) {
    *out << row.name;
}

class CameraInstallerTallTest : public CameraInstallerTest,
                                public ::testing::WithParamInterface<TallCase> {};

// Looking 47 degrees down puts the horizon 47 degrees above the view axis, so a margin of 12 caps
// the half angle at 35 and the full one at 70. What the cap cuts off is returned as distance: the
// wanted half-angle tangent divided by tan(35).
TEST_P(CameraInstallerTallTest, FramesFloorNotSkyAndPullsBackAsMuchAsItNarrows) {
    const TallCase& c = GetParam();
    Velmor::Camera& camera = AddCamera("Main", 48.0f);
    // The pitch must be set before Process, since the largest allowed angle depends on it.
    camera.GetTransform().SetEulerAngles({47.0f, 25.0f, 0.0f});
    CameraInstaller::Settings settings;
    settings.scaleFOV = true;
    settings.targetResolution = {1280.0f, 720.0f};
    settings.fitPortrait = c.fitPortrait;
    settings.horizonMargin = c.horizonMargin;
    CameraInstaller& installer = AddInstaller(settings, {&camera});
    world.GetScreen().SetSize(c.screenWidth, c.screenHeight);

    installer.Process(GameSession::Current());

    EXPECT_NEAR(camera.FieldOfView(), c.fieldOfView, kDegreesTolerance);
    EXPECT_NEAR(camera.DistanceScale(), c.distanceScale, 0.002f);
    // The top edge of the view stays below the horizon by the margin.
    EXPECT_LE(camera.FieldOfView() * 0.5f, 47.0f - c.horizonMargin + kDegreesTolerance);
}

// A square screen wants tan(24) * 1.7778 = 0.7915, or 76.72 degrees; capped at 70, the scale is
// 0.7915 / 0.7002 = 1.13. At 1080 x 2400 the portrait fit wants tan(24) / 0.45 = 0.9894, hence
// 1.413. Keeping the full width at 720 x 1280 wants 1.4071, hence 2.01. With no margin the half
// angle of 38.36 is below 47, so nothing is capped.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraInstallerTallTest,
    ::testing::Values(TallCase{"DesignedAspectUnchanged", true, 12, 1920, 1080, 48.0f, 1.0f},
                      TallCase{"FourByThreeWithinTheMargin", true, 12, 1600, 1200, 61.39f, 1.0f},
                      TallCase{"SquareNarrowedAndPulledBack", true, 12, 1000, 1000, 70.0f, 1.13f},
                      TallCase{"PhonePortrait", true, 12, 720, 1280, 70.0f, 1.13f},
                      TallCase{"TallPhonePortrait", true, 12, 1080, 2400, 70.0f, 1.413f},
                      // Keeping the designed horizontal view would need twice the distance.
                      TallCase{"PortraitKeepingTheWidth", false, 12, 720, 1280, 70.0f, 2.01f},
                      TallCase{"PortraitWithoutAMargin", true, 0, 720, 1280, 76.72f, 1.0f}),
    [](const ::testing::TestParamInfo<TallCase>& row) { return std::string(row.param.name); });

// Settings under which the cameras must stay exactly as authored.
struct UnusableCase {
    const char* name;
    Velmor::Vector2 targetResolution;
    int screenWidth;
    int screenHeight;
};

void PrintTo(const UnusableCase& row, std::ostream* out) {
    *out << row.name;
}

class CameraInstallerUnusableTest : public CameraInstallerTest,
                                    public ::testing::WithParamInterface<UnusableCase> {};

// Process, Resize and the per-frame path are each given the unusable size, since any of them could
// divide by zero or write a meaningless angle. The comparison is exact because the camera must not
// be touched, not merely come out close.
TEST_P(CameraInstallerUnusableTest, LeavesTheCamerasAsAuthored) {
    const UnusableCase& c = GetParam();
    Velmor::Camera& camera = AddCamera("Main");
    CameraInstaller::Settings settings = Portrait();
    settings.targetResolution = c.targetResolution;
    CameraInstaller& installer = AddInstaller(settings, {&camera});
    world.GetScreen().SetSize(c.screenWidth, c.screenHeight);

    installer.Process(GameSession::Current());
    installer.Resize();
    Frames(2);

    EXPECT_EQ(camera.FieldOfView(), 60.0f);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Degenerate, CameraInstallerUnusableTest,
    ::testing::Values(UnusableCase{"DefaultTargetResolution", {0, 0}, 900, 1950},
                      UnusableCase{"ZeroTargetHeight", {1080, 0}, 900, 1950},
                      UnusableCase{"NegativeTarget", {-9, 16}, 900, 1950},
                      UnusableCase{"HeadlessScreen", {9, 16}, 0, 0},
                      UnusableCase{"MinimisedWindow", {9, 16}, 1280, 0}),
    [](const ::testing::TestParamInfo<UnusableCase>& row) { return std::string(row.param.name); });

// Each resize starts from the recorded 60, not from the current angle. Scaling 70.26 once more for
// the same screen would give about 81.2 degrees.
TEST_F(CameraInstallerTest, BaseValuesAreReadOnceSoResizingNeverCompounds) {
    Velmor::Camera& camera = AddCamera("Main");
    CameraInstaller& installer = AddInstaller(Portrait(), {&camera});
    world.GetScreen().SetSize(900, 1950);
    installer.Process(GameSession::Current());
    installer.Resize();
    installer.Resize();
    EXPECT_NEAR(camera.FieldOfView(), 70.26f, kDegreesTolerance);

    world.GetScreen().SetSize(1080, 1920);
    installer.Resize();
    EXPECT_NEAR(camera.FieldOfView(), 60.0f, kDegreesTolerance)
        << "the authored 60 must come back on its own aspect";
}

TEST_F(CameraInstallerTest, FollowsTheWindowAndKeepsTheViewWhileMinimised) {
    Velmor::Camera& camera = AddCamera("Main");
    CameraInstaller& installer = AddInstaller(Portrait(), {&camera});
    installer.Process(GameSession::Current());  // the window has not reported a size yet
    EXPECT_EQ(camera.FieldOfView(), 60.0f);

    world.GetScreen().SetSize(900, 1950);
    // No explicit Resize here: one frame is enough for the installer to notice the new size.
    Frames(1);
    EXPECT_NEAR(camera.FieldOfView(), 70.26f, kDegreesTolerance);

    world.GetScreen().SetSize(0, 0);
    Frames(1);
    EXPECT_NEAR(camera.FieldOfView(), 70.26f, kDegreesTolerance)
        << "a minimised window keeps the last view";

    world.GetScreen().SetSize(1200, 1600);
    Frames(1);
    EXPECT_NEAR(camera.FieldOfView(), 46.83f, kDegreesTolerance);
}

// The screen changes without a frame in between, so a resize inside AddCamera would show as 46.83.
// Reading the base again would record the already scaled 70.26 and make later resizes compound.
TEST_F(CameraInstallerTest, AddingARecordedCameraChangesNothingEvenWithAutoResize) {
    Velmor::Camera& camera = AddCamera("Main");
    CameraInstaller& installer = AddInstaller(Portrait(), {&camera});
    world.GetScreen().SetSize(900, 1950);
    installer.Process(GameSession::Current());
    world.GetScreen().SetSize(1200, 1600);

    installer.AddCamera(camera, true);

    EXPECT_NEAR(camera.FieldOfView(), 70.26f, kDegreesTolerance) << "no resize ran";
    EXPECT_EQ(installer.BaseValue(camera), 60.0f) << "the base was not re-read";
}

TEST_F(CameraInstallerTest, AddingANewCameraRecordsItsBaseAndResizesOnRequest) {
    Velmor::Camera& first = AddCamera("Main");
    Velmor::Camera& second = AddCamera("Overlay", 40.0f);
    CameraInstaller& installer = AddInstaller(Portrait(), {&first});
    world.GetScreen().SetSize(1080, 1920);
    installer.Process(GameSession::Current());
    // The new size stays unapplied until something asks for a resize, which separates recording a
    // camera from rescaling it.
    world.GetScreen().SetSize(1200, 1600);

    installer.AddCamera(second, false);
    EXPECT_EQ(second.FieldOfView(), 40.0f);
    EXPECT_NEAR(first.FieldOfView(), 60.0f, kDegreesTolerance);

    Velmor::Camera& third = AddCamera("Minimap", 60.0f);
    installer.AddCamera(third, true);
    EXPECT_NEAR(first.FieldOfView(), 46.83f, kDegreesTolerance)
        << "autoResize rescales every recorded camera";
    EXPECT_NEAR(third.FieldOfView(), 46.83f, kDegreesTolerance);
    // Scaled from its own base: tan(20) * 0.75 gives about 30.5 degrees, so it was recorded
    // earlier even though no resize followed.
    EXPECT_LT(second.FieldOfView(), 40.0f);
}

TEST_F(CameraInstallerTest, AllCamerasTakesTheActiveOnesOnly) {
    Velmor::Camera& active = AddCamera("Main");
    Velmor::Camera& hidden = AddCamera("Hidden");
    hidden.GetGameObject().SetActive(false);
    CameraInstaller::Settings settings = Portrait();
    settings.allCameras = true;
    // The explicit list is empty, so the active camera can only have been found through
    // allCameras.
    CameraInstaller& installer = AddInstaller(settings, {});
    world.GetScreen().SetSize(900, 1950);

    installer.Process(GameSession::Current());

    EXPECT_NEAR(active.FieldOfView(), 70.26f, kDegreesTolerance);
    EXPECT_EQ(hidden.FieldOfView(), 60.0f);
}

TEST_F(CameraInstallerTest, SwitchedOffItTouchesNoCamera) {
    Velmor::Camera& camera = AddCamera("Main");
    CameraInstaller::Settings settings = Portrait();
    settings.scaleFOV = false;
    CameraInstaller& installer = AddInstaller(settings, {&camera});
    world.GetScreen().SetSize(900, 1950);

    installer.Process(GameSession::Current());
    installer.Resize();
    installer.AddCamera(camera, true);
    Frames(1);

    EXPECT_EQ(camera.FieldOfView(), 60.0f);
    // A negative base value means the camera is not recorded; real bases here are positive angles.
    EXPECT_LT(installer.BaseValue(camera), 0.0f) << "nothing is recorded while switched off";
}

}  // namespace
}  // namespace Quorvel::Testing
