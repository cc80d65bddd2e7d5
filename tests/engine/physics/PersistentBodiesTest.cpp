/*
 * Checks which bodies and trigger contacts outlive a scene change. Objects marked with
 * DontDestroyOnLoad before ResetScene stay in the simulation and the others leave it. BodyCount
 * shows the bodies directly, while the recorders' logs show which trigger calls were heard once
 * some steps have run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace Velmor::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

using PersistentBodiesTest = PhysicsTest;

// The avatar stands in a trigger it keeps (a carried vacuum's range) and in a
// room of the scene that is replaced.
TEST_F(PersistentBodiesTest, KeptBodiesGoOnTouchingAndMeetTheNextScenesTriggers) {
    GameObject& avatar = Avatar({0, 0, 0});
    GameObject& range = Zone("Range", {0, 0, 0});
    Zone("OldRoom", {0, 0, 0});
    world.SceneLoaded();
    world.DontDestroyOnLoad(avatar);
    world.DontDestroyOnLoad(range);
    Steps(2);
    ASSERT_THAT(Log(avatar), UnorderedElementsAre("enter Range", "enter OldRoom"));

    world.ResetScene("Next");
    EXPECT_EQ(physics.BodyCount(), 2u) << "the kept bodies went with the old scene";
    Zone("NewRoom", {10, 0, 0});
    world.SceneLoaded();
    Steps(2);
    EXPECT_EQ(Log(avatar).size(), 2u) << "the old scene's room went without a call";

    // At x = 10 the avatar is clear of Range, which reaches only to x = 1, and inside NewRoom. The
    // exit can be heard only if the contact with Range was remembered across the reset.
    avatar.GetTransform().SetPosition({10, 0, 0});
    Steps(2);
    const std::vector<std::string> heard = Log(avatar);
    ASSERT_EQ(heard.size(), 4u);
    // Skips the two calls from the first scene. The matcher ignores order because an exit and an
    // enter from the same move may come either way round.
    EXPECT_THAT(std::vector<std::string>(heard.begin() + 2, heard.end()),
                UnorderedElementsAre("exit Range", "enter NewRoom"))
        << "the kept pair's contact was forgotten, or the new room not met";
    EXPECT_THAT(Log(range), ElementsAre("enter Avatar", "exit Avatar"));
}

TEST_F(PersistentBodiesTest, UnloadingTheLoadedSceneLeavesOnlyTheKeptBodies) {
    GameObject& avatar = Avatar({0, 0, 0});
    for (int i = 0; i < 5; ++i)
        Zone("Room" + std::to_string(i), {3.0f * i, 0, 0});
    world.SceneLoaded();
    world.DontDestroyOnLoad(avatar);
    Steps(1);
    ASSERT_EQ(physics.BodyCount(), 6u);
    world.ResetScene("Next");
    EXPECT_EQ(physics.BodyCount(), 1u);
    // A second reset finds nothing but the kept body and must leave it alone; being kept is not
    // used up by the first one.
    world.ResetScene("Again");
    EXPECT_EQ(physics.BodyCount(), 1u);
    // A kept object can still be destroyed through the current scene, and its body is gone after
    // the next step.
    scene().Destroy(avatar);
    Steps(1);
    EXPECT_EQ(physics.BodyCount(), 0u);
}

}  // namespace
}  // namespace Velmor::Testing
