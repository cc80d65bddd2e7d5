/*
 * Checks the component that starts the social SDK and keeps a single instance across scenes. The
 * tests drive a headless SDK: they count its initialise calls and activation reports, and hide or
 * show the game through it. Hiding must silence effects and stop game time, and showing must undo
 * both. Components act only once a frame has run, so most steps add or destroy an object and then
 * run one frame before looking.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/Platform.h"
#include "guests/TimerComponent.h"
#include "services/SocialSdkSingleton.h"
#include "tests/engine/core/CoreFixture.h"

namespace Bellhop::Testing {
namespace {

// Quarter-second frames: exact in binary, so countdown ends land on frames.
constexpr float kFrame = 0.25f;

class SocialSdkSingletonTest : public Velmor::Testing::CoreTest {
protected:
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    Velmor::HeadlessSocialSdk& Sdk() { return *world.GetPlatform().SocialSdkDriver(); }
    SocialSdkSingleton& AddSingleton(const char* name = "SocialSdk") {
        return scene().CreateObject(name).AddComponent<SocialSdkSingleton>();
    }
    // The cast drops any part frame, so pass multiples of 0.25: Run(1.0f) is 4 frames.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame), kFrame); }
};

TEST_F(SocialSdkSingletonTest, InitialisesTheSdkOnceAndReportsEachActivation) {
    SocialSdkSingleton& kept = AddSingleton();
    Frames(1);
    EXPECT_TRUE(Sdk().IsInitialised());
    EXPECT_EQ(Sdk().InitialiseCalls(), 1u);
    EXPECT_EQ(Sdk().ActivationReports(), 1u) << "the init-complete callback reports the activation";

    // Plays a scene load. The kept component must outlive it, or the reference `kept` would dangle
    // in the checks below.
    world.ResetScene("Hotel");
    ASSERT_EQ(SocialSdkSingleton::Instance(), &kept) << "the instance is kept across scene loads";
    AddSingleton("HotelCopy");
    Frames(1);
    EXPECT_EQ(SocialSdkSingleton::Instance(), &kept);
    EXPECT_EQ(Sdk().ActivationReports(), 1u) << "the next scene's copy destroys itself unstarted";

    // Should the kept one be destroyed, the next one finds the SDK initialised.
    scene().Destroy(kept.GetGameObject());
    // The old instance has to be gone before the replacement is added, otherwise the replacement
    // would count as a copy and destroy itself.
    Frames(1);
    AddSingleton("Replacement");
    Frames(1);
    EXPECT_EQ(Sdk().InitialiseCalls(), 1u) << "an initialised SDK is not initialised again";
    EXPECT_EQ(Sdk().ActivationReports(), 2u);
}

TEST_F(SocialSdkSingletonTest, AFailedStartOnlySkipsTheActivationReport) {
    // Set before the first frame, since that is when the component initialises the SDK.
    Sdk().SetFailInitialise(true);
    AddSingleton();
    Frames(3);
    EXPECT_FALSE(Sdk().IsInitialised());
    EXPECT_EQ(Sdk().ActivationReports(), 0u);
    // A failed start must not leave the game paused.
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
}

TEST_F(SocialSdkSingletonTest, ASecondInstanceDestroysItsOwnObject) {
    SocialSdkSingleton& first = AddSingleton("First");
    SocialSdkSingleton& second = AddSingleton("Second");
    // A Ref turns false once its object is destroyed, so it can still be asked after the frame,
    // when the plain reference `second` no longer can.
    Velmor::Ref<Velmor::GameObject> secondObject(second.GetGameObject());
    Frames(1);
    EXPECT_EQ(SocialSdkSingleton::Instance(), &first);
    EXPECT_FALSE(secondObject) << "the copy is gone";
    EXPECT_EQ(Sdk().InitialiseCalls(), 1u);
}

TEST_F(SocialSdkSingletonTest, WhileTheGameIsHiddenNoEffectIsHeard) {
    AddSingleton();
    Frames(1);
    Velmor::RecordingAudio& audio = *world.GetPlatform().AudioRecorder();
    Sdk().SetGameShown(false);
    EXPECT_TRUE(audio.Hushed());
    // The effect is dropped, not put off: after the game is shown again the list holds just the
    // second clink.
    audio.Play({"clink"});
    EXPECT_EQ(audio.Dropped(), 1u);
    EXPECT_TRUE(audio.Effects().empty());
    Sdk().SetGameShown(true);
    EXPECT_FALSE(audio.Hushed());
    audio.Play({"clink"});
    EXPECT_EQ(audio.Effects().size(), 1u);
}

// The countdown of a guest's stay while the SDK covers the game. The SDK keeps
// its callbacks for the whole run, longer than any component: the pause must
// work even once the singleton's object is gone.
TEST_F(SocialSdkSingletonTest, WhileTheGameIsHiddenGameTimeStandsStill) {
    SocialSdkSingleton& holder = AddSingleton();
    Frames(1);
    world.ResetScene("Hotel");
    ASSERT_EQ(SocialSdkSingleton::Instance(), &holder);
    // Takes the singleton away while the SDK still holds its callbacks, so the hiding and showing
    // below run without it.
    scene().Destroy(holder.GetGameObject());
    Frames(1);
    ASSERT_EQ(SocialSdkSingleton::Instance(), nullptr);

    auto& timer = scene().CreateObject("StayTimer").AddComponent<TimerComponent>();
    timer.SetTimerLength(4.0f);
    std::vector<double> endings;
    timer.TimeIsOver.Subscribe([&] { endings.push_back(world.GetTime().GameTime()); });
    const double start = world.GetTime().GameTime();
    timer.StartTimer();
    Run(1.0f);
    // One of four seconds has passed, so 1 - 1/4 = 0.75 is left.
    const float fillBefore = timer.FillAmount();
    EXPECT_NEAR(fillBefore, 0.75f, 1e-5f);

    Sdk().SetGameShown(false);
    // Ten seconds is well over the three still to run, so a countdown that kept going would have
    // ended here.
    Run(10.0f);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(timer.FillAmount(), fillBefore) << "the countdown advanced while the game was hidden";
    EXPECT_TRUE(endings.empty());

    Sdk().SetGameShown(true);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
    // The remaining 3 s complete the 4 s stay. Counting the hidden time would put the end at 14 s
    // instead.
    Run(3.0f);
    ASSERT_EQ(endings.size(), 1u) << "the countdown did not resume";
    EXPECT_DOUBLE_EQ(endings[0] - start, 4.0) << "hidden time must not count towards the stay";
}

}  // namespace
}  // namespace Bellhop::Testing
