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
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace Bellhop::Testing
