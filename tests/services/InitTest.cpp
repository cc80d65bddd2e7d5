/*
 * Checks the start-up component: on its first frame it initialises analytics and asks for scene 1,
 * which replaces the start-up scene when that frame ends. A scene loader set by the test notes
 * each index and creates one object to recognise the new scene by.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "services/Init.h"
#include "tests/engine/core/CoreFixture.h"

namespace Bellhop::Testing {
namespace {

class InitTest : public Velmor::Testing::CoreTest {
protected:
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }
};

TEST_F(InitTest, StartsAnalyticsThenReplacesTheStartUpSceneWithTheGame) {
    std::vector<int> loaded;
    world.SetSceneLoader([&](Velmor::World& w, int index) {
        loaded.push_back(index);
        w.GetScene().CreateObject("Hotel");
    });
    scene().CreateObject("Init").AddComponent<Init>();
    // Adding the component does nothing yet; the work waits for the first frame.
    EXPECT_FALSE(world.GetPlatform().GetAnalytics().IsInitialised());

    Frames(1);

    EXPECT_TRUE(world.GetPlatform().GetAnalytics().IsInitialised());
    EXPECT_EQ(loaded, std::vector<int>{1});
    EXPECT_EQ(scene().BuildIndex(), 1);
    EXPECT_NE(scene().FindObject("Hotel"), nullptr)
        << "the load takes effect at the end of the first frame";
    // Further frames would add to `loaded` if the request were repeated.
    Frames(5);
    EXPECT_EQ(loaded.size(), 1u) << "the game scene is loaded once";
}

}  // namespace
}  // namespace Bellhop::Testing
