/*
 * Covers the services a Platform hands to the game: joystick, social SDK and analytics, and how a
 * World holds them. SocialSdkHolder plays the part of game code: its Start initialises the SDK, or
 * only reports an activation if that was already done, and its second callback turns the SDK's
 * shown flag into a time scale. The tests then steer the headless SDK directly and watch the
 * world's clock. The last two check that the Platform survives a scene reset and that a World
 * without one throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/MemoryAnalyticsSink.h"
#include "engine/platform/Platform.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor::Testing {
namespace {

struct StickCase {
    const char* name;
    float h, v;
    float wantH, wantV;
};

class JoystickTest : public ::testing::TestWithParam<StickCase> {};

TEST_P(JoystickTest, ValuesStayInRange) {
    Joystick stick;
    stick.Set(GetParam().h, GetParam().v);
    // Exact comparison works because the expected values are representable as floats. A NaN that
    // leaked through would fail too, since NaN equals nothing.
    EXPECT_EQ(stick.Horizontal(), GetParam().wantH);
    EXPECT_EQ(stick.Vertical(), GetParam().wantV);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Finite values are clamped, so 3 becomes 1 and -7 becomes -1. Non-finite ones turn into 0 instead
// of the nearest limit, and each axis is handled alone: a NaN on h leaves v at 0.5.
INSTANTIATE_TEST_SUITE_P(Rows, JoystickTest,
                         ::testing::Values(StickCase{"Inside", 0.25f, -0.5f, 0.25f, -0.5f},
                                           StickCase{"Beyond", 3.0f, -7.0f, 1.0f, -1.0f},
                                           StickCase{"NotANumber", kNaN, 0.5f, 0.0f, 0.5f},
                                           StickCase{"Infinite", kInf, -kInf, 0.0f, 0.0f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(JoystickReleaseTest, ReleaseCentresTheStick) {
    Joystick stick;
    stick.Set(1.0f, 1.0f);
    stick.Release();
    EXPECT_EQ(stick.Horizontal(), 0.0f);
    EXPECT_EQ(stick.Vertical(), 0.0f);
}

// The start-up glue's pattern: pause game time while the SDK covers the game.
class SocialSdkHolder final : public Component {
public:
    int activations = 0;
    void Start() override {
        SocialSdk& sdk = World::Current().GetPlatform().GetSocialSdk();
        if (sdk.IsInitialised()) {
            sdk.ReportAppActivation();
            return;
        }
        // The SDK can hold these callbacks longer than the holder lives. They capture a Ref, which
        // tests false once the holder is destroyed, where a plain this would dangle.
        Ref<SocialSdkHolder> self(this);
        sdk.Initialise(
            [self] {
                // Asks again whether initialisation worked, so that a failed attempt reports no
                // activation.
                if (self && World::Current().GetPlatform().GetSocialSdk().IsInitialised()) {
                    World::Current().GetPlatform().GetSocialSdk().ReportAppActivation();
                }
            },
            [self](bool shown) {
                if (self)
                    self->GetWorld().GetTime().SetTimeScale(shown ? 1.0f : 0.0f);
            });
    }
};

class SocialSdkTest : public CoreTest {
protected:
    HeadlessSocialSdk& sdk() { return *world.GetPlatform().SocialSdkDriver(); }
};

TEST_F(SocialSdkTest, InitialisesAtOnceAndTheHideGameCallbackPausesTheGame) {
    scene().CreateObject("Social").AddComponent<SocialSdkHolder>();
    Frames(1);
    EXPECT_TRUE(sdk().IsInitialised());
    EXPECT_EQ(sdk().ActivationReports(), 1u) << "the init callback ran inside Initialise";

    sdk().SetGameShown(false);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    // Taken after the pause, so 30 frames at time scale 0 must leave it exactly equal.
    const double paused = world.GetTime().GameTime();
    Frames(30);
    EXPECT_EQ(world.GetTime().GameTime(), paused);
    sdk().SetGameShown(true);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

TEST_F(SocialSdkTest, SecondHolderOnlyReportsActivation) {
    scene().CreateObject("A").AddComponent<SocialSdkHolder>();
    Frames(1);
    scene().CreateObject("B").AddComponent<SocialSdkHolder>();
    Frames(1);
    EXPECT_EQ(sdk().InitialiseCalls(), 1u);
    EXPECT_EQ(sdk().ActivationReports(), 2u);
}

TEST_F(SocialSdkTest, FailedInitialisationSkipsActivationAndTheGameRuns) {
    sdk().SetFailInitialise(true);
    scene().CreateObject("Social").AddComponent<SocialSdkHolder>();
    Frames(1);
    EXPECT_FALSE(sdk().IsInitialised());
    // Called straight on the SDK, past the holder's own check, to show that the SDK itself does
    // not count reports before it is initialised.
    sdk().ReportAppActivation();
    EXPECT_EQ(sdk().ActivationReports(), 0u);
    sdk().SetGameShown(false);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f)
        << "an SDK that never started cannot hide the game";
}

TEST_F(SocialSdkTest, CallbackOfAHolderThatIsGoneDoesNothing) {
    GameObject& go = scene().CreateObject("Social");
    go.AddComponent<SocialSdkHolder>();
    Frames(1);
    scene().Destroy(go);
    // Runs a frame after Destroy, so that the holder is gone before the SDK calls back. The time
    // scale then stays at 1.
    Frames(1);
    sdk().SetGameShown(false);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

TEST_F(CoreTest, TheHostsPlatformOutlivesScenes) {
    world.GetPlatform().GetJoystick().Set(0.5f, 0.0f);
    world.GetPlatform().GetAnalytics().SendDesignEvent("before");
    // The stick position and the first event were set before the reset. Finding both afterwards
    // shows that they belong to the Platform and not to the scene.
    world.ResetScene("Hotel");
    world.GetPlatform().GetAnalytics().SendDesignEvent("after");
    EXPECT_EQ(world.GetPlatform().GetJoystick().Horizontal(), 0.5f);
    EXPECT_EQ(world.GetPlatform().AnalyticsRecorder()->Names(),
              (std::vector<std::string>{"before", "after"}));
}

TEST(PlatformHandover, AWorldWithoutOneSaysSo) {
    MemoryKeyValueStore store;
    World world{store, 1};
    try {
        world.GetPlatform();
        FAIL() << "no Platform was handed over";
    } catch (const std::logic_error& e) {
        // The message has to name SetPlatform, the call the host left out. An exception of another
        // type would escape the catch and fail the test.
        EXPECT_NE(std::string(e.what()).find("SetPlatform"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Velmor::Testing
