/*
 * Checks the avatar's stack counter: how it grows up to a maximum, shrinks to zero, is kept in the
 * store and reports changes through a UI update. Launch builds the avatar and starts counting
 * those updates, and the tests then call the container directly. The maximum is taken from the
 * store at the time of the call, so tests change it there in mid-run. The last test covers the
 * progress bar over the avatar instead.
 */
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "tests/player/GameplayFixture.h"

namespace Bellhop::Testing {
namespace {

class StackContainerTest : public GameplayTest {
protected:
    void SetUp() override { Launch(); }
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    // Also called after Relaunch, to point avatar and stack at the new objects. The count is reset
    // after the start-up step, so updates sent while starting do not weigh in.
    void Launch() {
        avatar = &BuildAvatar();
        stack = avatar->StackContainer();
        Steps(1);
        updateUICount = 0;
        CountUpdateUI();
    }

    PlayerComponent* avatar = nullptr;
    StackContainer* stack = nullptr;
};

TEST_F(StackContainerTest, FirstLaunchCarriesOneAndRefusesTheSecondSilently) {
    EXPECT_EQ(stack->GetStackMaximum(), 1);
    EXPECT_EQ(stack->GetCurrentStackCount(), 0);
    EXPECT_FALSE(stack->IsMaximum());

    stack->AddStackCount();
    EXPECT_EQ(stack->GetCurrentStackCount(), 1);
    EXPECT_TRUE(stack->IsMaximum());
    EXPECT_EQ(updateUICount, 1);

    stack->AddStackCount();
    EXPECT_EQ(stack->GetCurrentStackCount(), 1);
    EXPECT_EQ(updateUICount, 1) << "a refused pickup must not redraw the HUD";
    EXPECT_EQ(store.GetInt("StackCount"), 1);
}

TEST_F(StackContainerTest, DecreaseAtZeroChangesAndDispatchesNothing) {
    stack->DecreaseStackCount();
    EXPECT_EQ(stack->GetCurrentStackCount(), 0);
    EXPECT_EQ(updateUICount, 0);

    stack->AddStackCount();
    stack->DecreaseStackCount();
    EXPECT_EQ(stack->GetCurrentStackCount(), 0);
    // One update for the add and one for the decrease; the refused decrease at zero added none.
    EXPECT_EQ(updateUICount, 2);
}

TEST_F(StackContainerTest, RelaunchKeepsTheMaximumAndEmptiesTheStack) {
    store.SetInt("StackMaximum", 3);
    stack->AddStackCount();
    stack->AddStackCount();
    ASSERT_EQ(store.GetInt("StackCount"), 2);

    Relaunch();
    Launch();
    EXPECT_EQ(stack->GetStackMaximum(), 3);
    EXPECT_EQ(stack->GetCurrentStackCount(), 0);
}

TEST_F(StackContainerTest, MaximumLoweredBelowTheCountRefusesUntilItFalls) {
    store.SetInt("StackMaximum", 5);
    for (int i = 0; i < 5; ++i)
        stack->AddStackCount();
    // Lowering the maximum does not cut the count: it stays at 5, three decreases bring it to 2,
    // and one add then reaches the new limit of 3.
    store.SetInt("StackMaximum", 3);
    EXPECT_TRUE(stack->IsMaximum());
    stack->AddStackCount();
    EXPECT_EQ(stack->GetCurrentStackCount(), 5);
    stack->DecreaseStackCount();
    stack->DecreaseStackCount();
    stack->DecreaseStackCount();
    EXPECT_FALSE(stack->IsMaximum());
    stack->AddStackCount();
    EXPECT_EQ(stack->GetCurrentStackCount(), 3);
}

TEST_F(StackContainerTest, PeopleBarKeepsItsWorldRotationWhileTheAvatarTurns) {
    for (float yaw : {0.0f, 70.0f, -135.0f, 180.0f}) {
        avatar->GetTransform().SetEulerAngles({0, yaw, 0});
        // Gives the bar one step to be set back after the turn before its world rotation is read.
        Steps(1);
        EXPECT_LT(Velmor::Angle(avatar->PeopleProgressBar()->GetTransform().Rotation(),
                                Velmor::Euler(45, 0, 0)),
                  1e-3f)
            << "avatar yaw " << yaw;
    }
}

}  // namespace
}  // namespace Bellhop::Testing
