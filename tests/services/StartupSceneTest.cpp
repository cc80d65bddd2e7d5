/*
 * Loads the shipped start-up scene into a test world and runs it frame by frame, checking that it
 * starts analytics and the social SDK and moves on to the hotel scene. The same world then takes
 * simulated shown and hidden changes through the SDK driver, and the effect is read from the time
 * scale and the game clock. The stages build on each other: the pause checks need the hotel
 * already loaded, and the speed checks need the time scale back at 1.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/Platform.h"
#include "services/Init.h"
#include "services/SocialSdkSingleton.h"
#include "tests/engine/core/CoreFixture.h"

namespace Bellhop::Testing {
namespace {

// The shipped start-up scene over the shipped content folder.
class StartupSceneTest : public Velmor::Testing::CoreTest {};

TEST_F(StartupSceneTest, StartsTheServicesAndGoesOnToTheHotel) {
    auto& scenes = world.AddModule<Velmor::SceneManager>(
        world, Velmor::ContentRoot(std::filesystem::path(BELLHOP_SOURCE_DIR) / "content"));
    scenes.LoadFile(scenes.ScenePath(Velmor::SceneManager::kStartupScene));
    ASSERT_NE(scene().Find<Init>(), nullptr);
    SocialSdkSingleton* social = scene().Find<SocialSdkSingleton>();
    ASSERT_NE(social, nullptr);
    // Taken before the frame that changes scenes: the Ref turns false if the component is
    // destroyed, which a raw pointer could not show.
    Velmor::Ref<SocialSdkSingleton> kept(social);

    Frames(1);

    EXPECT_EQ(scene().BuildIndex(), Init::kGameScene)
        << "the start-up scene asks for the hotel in its first frame";
    EXPECT_EQ(Init::kGameScene, Velmor::SceneManager::kHotelScene);
    EXPECT_TRUE(world.GetPlatform().GetAnalytics().IsInitialised());
    Velmor::HeadlessSocialSdk& sdk = *world.GetPlatform().SocialSdkDriver();
    EXPECT_TRUE(sdk.IsInitialised());
    EXPECT_EQ(sdk.ActivationReports(), 1u);
    ASSERT_TRUE(kept) << "the social SDK's holder is kept across the load";
    EXPECT_EQ(&kept->GetScene(), &world.GetPersistentScene());
    EXPECT_EQ(SocialSdkSingleton::Instance(), kept.Get());

    Frames(2);
    sdk.SetGameShown(false);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.0f) << "losing focus in the hotel pauses it";
    sdk.SetGameShown(true);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);

    // The game speed runs three times the game time per frame; the focus-loss pause still wins.
    Velmor::Settings& settings = world.GetPlatform().GetSettings();
    settings.gameSpeed = 3;
    const double before = world.GetTime().GameTime();
    // Thirty frames of 1/60 s at speed 3 make 0.5 s * 3 = 1.5 s of game time.
    Frames(30, settings.GameFrameSeconds(1.0f / 60.0f));
    EXPECT_NEAR(world.GetTime().GameTime() - before, 1.5, 1e-4);
    sdk.SetGameShown(false);
    // Serves as the baseline twice: the clock must still read this after thirty hidden frames, and
    // exactly 1.5 s more after thirty shown ones, so hidden time is not made up later.
    const double hidden = world.GetTime().GameTime();
    Frames(30, settings.GameFrameSeconds(1.0f / 60.0f));
    EXPECT_EQ(world.GetTime().GameTime(), hidden) << "hidden, no game time runs at any speed";
    sdk.SetGameShown(true);
    Frames(30, settings.GameFrameSeconds(1.0f / 60.0f));
    EXPECT_NEAR(world.GetTime().GameTime() - hidden, 1.5, 1e-4);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace Bellhop::Testing
