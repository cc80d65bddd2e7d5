/*
 * Checks what a launch does with the avatar and the first-launch event. Launch builds the
 * framework, optionally an avatar, and steps twice; Relaunch between two launches plays a restart.
 * The event recorder lives through a restart, so Sent lists the events of all launches in a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/MemoryAnalyticsSink.h"
#include "services/LoadingSystem.h"
#include "tests/player/GameplayFixture.h"

namespace Bellhop::Testing {
namespace {

class LoadingSystemTest : public GameplayTest {
protected:
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    // Replaces `avatar` on each call, so after a second launch the tests compare with the new
    // avatar, not the old one.
    void Launch(bool withAvatar = true) {
        BuildFramework();
        avatar = withAvatar ? &BuildAvatar() : nullptr;
        Steps(2);
    }
    std::vector<std::string> Sent() { return world.GetPlatform().AnalyticsRecorder()->Names(); }

    PlayerComponent* avatar = nullptr;
};

TEST_F(LoadingSystemTest, FreshSaveHooksTheAvatarAndReportsTheFirstLaunchOnce) {
    Launch();
    EXPECT_EQ(Game()->Player.Get(), avatar);
    EXPECT_TRUE(Progress()->HasEntered);
    Steps(30);
    EXPECT_EQ(Sent(), std::vector<std::string>{"first_game_launch"});
}

TEST_F(LoadingSystemTest, RestartBeforeTheFirstSaveReportsAgain) {
    Launch();
    Relaunch();
    Launch();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"first_game_launch", "first_game_launch"}))
        << "HasEntered reaches the store only with a save";
}

TEST_F(LoadingSystemTest, LaunchAfterASaveReportsNothing) {
    Launch();
    // Has to come before Relaunch: only a save carries HasEntered over to the next launch.
    Quorvel::Bootstrap::SaveGame();
    Relaunch();
    Launch();
    // The single entry is the first launch's; the second added none.
    EXPECT_EQ(Sent(), std::vector<std::string>{"first_game_launch"});
    EXPECT_EQ(Game()->Player.Get(), avatar);
}

TEST_F(LoadingSystemTest, SceneWithoutAnAvatarLeavesThePlayerNone) {
    Launch(false);
    EXPECT_EQ(Game()->Player.Get(), nullptr);
}

}  // namespace
}  // namespace Bellhop::Testing
