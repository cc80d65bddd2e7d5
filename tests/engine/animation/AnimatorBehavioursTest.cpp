/*
 * Checks when an animator calls the behaviours attached to its states, and that a faulty behaviour
 * cannot upset the rest. Tests build a small graph, attach behaviours to states by name, change a
 * bool and run frames. Recorders append to one shared call list, which the tests compare with the
 * exact order expected, while problems are collected in errors. Two behaviours defined here
 * misbehave on entering a state: one throws, the other tries to replace the running graph.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/animation/AnimatorFixture.h"

namespace Velmor::Testing {
namespace {

using Calls = std::vector<std::string>;

class AnimatorBehavioursTest : public AnimatorTest {
protected:
    // No entry is given, so the first state listed, Idle, is where it starts. The two conditions
    // are opposites, so the state follows Move, one transition at a time.
    Animator& Walker() {
        return MakeAnimator({.bools = {"Move"},
                             .states = {"Idle", "Walk"},
                             .transitions = {"Idle -> Walk when Move", "Walk -> Idle when !Move"}});
    }
};

TEST_F(AnimatorBehavioursTest, EnterUpdateAndExitFollowTheStates) {
    Animator& a = Walker();
    AddBehaviour<StateCallRecorder>(a, "Idle");
    AddBehaviour<StateCallRecorder>(a, "Walk");
    Frames(2);
    // The first frame both enters and updates Idle; the second only updates it.
    EXPECT_EQ(calls(), (Calls{"enter Idle", "update Idle", "update Idle"}))
        << "the entry state is entered at Start";

    calls().clear();
    a.SetBool("Move", true);
    // The first of these frames exits Idle and enters Walk, the second updates Walk, and the
    // single frame further down moves back.
    Frames(2);
    a.SetBool("Move", false);
    Frames(1);
    EXPECT_EQ(calls(), (Calls{"exit Idle", "enter Walk", "update Walk", "exit Walk", "enter Idle"}))
        << "exit runs in the old state before the new one is entered, with no update in a frame "
           "that moved";
}

TEST_F(AnimatorBehavioursTest, BehaviourClearingItsBoolOnEnterPlaysTheStateOnce) {
    // How the game plays a one-off pose: the pose state clears the bool that led into it.
    Animator& a = MakeAnimator({.bools = {"Poo"},
                                .states = {"Idle", "Poo"},
                                .transitions = {"Idle -> Poo when Poo", "Poo -> Idle after 1"}});
    auto& clear = AddBehaviour<ClearBoolOnEnter>(a, "Poo");
    Author(clear, "boolName", std::string("Poo"));
    a.SetBool("Poo", true);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Poo");
    EXPECT_FALSE(a.GetBool("Poo"))
        << "the behaviour's OnStateEnter cleared it in the same evaluation";
    // Long enough for the exit time of 1 to pass. The next 60 frames would show the pose starting
    // again if Poo were still set.
    Frames(60);
    EXPECT_EQ(a.CurrentState(), "Idle");
    Frames(60);
    EXPECT_EQ(a.CurrentState(), "Idle") << "the cleared bool does not lead back in";
}

TEST_F(AnimatorBehavioursTest, SeveralOnOneStateRunInCreationOrderAndDisabledOnesAreSkipped) {
    Animator& a = Walker();
    AddBehaviour<StateCallRecorder>(a, "Walk");
    auto& second = AddBehaviour<StateCallRecorder>(a, "Walk");
    auto& third = AddBehaviour<ClearBoolOnEnter>(a, "Walk");
    Author(third, "boolName", std::string("Move"));
    // Spent in Idle, which has no recorder, so the call list is still empty when Walk is entered.
    Frames(1);
    second.SetEnabled(false);
    a.SetBool("Move", true);
    Frames(1);
    // Move is already false again, yet there is no "exit Walk": the way back waits for a later
    // frame.
    EXPECT_EQ(calls(), (Calls{"enter Walk"})) << "the disabled recorder must not be called";
    EXPECT_FALSE(a.GetBool("Move")) << "the third behaviour ran after the first";
}

TEST_F(AnimatorBehavioursTest, BehaviourAddedDuringPlayIsPickedUpAndARemovedOneIsDropped) {
    Animator& a = Walker();
    Frames(2);
    auto& late = AddBehaviour<StateCallRecorder>(a, "Walk");
    a.SetBool("Move", true);
    Frames(1);
    EXPECT_EQ(calls(), (Calls{"enter Walk"}));

    calls().clear();
    scene().Destroy(late);
    // Leads out of Walk, where the destroyed recorder would have logged "exit Walk".
    a.SetBool("Move", false);
    Frames(1);
    EXPECT_TRUE(calls().empty()) << "a destroyed behaviour must not be called";
}

TEST_F(AnimatorBehavioursTest, BehaviourNamingAMissingStateIsReportedAndNeverCalled) {
    Animator& a = Walker();
    AddBehaviour<StateCallRecorder>(a, "Run");
    Frames(2);
    // Two frames but one entry: the fault is reported once and not on every frame.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("StateCallRecorder on 'Guest'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"Run\""), std::string::npos) << errors[0];
    EXPECT_TRUE(calls().empty());
}

class ThrowingOnEnter final : public AnimatorStateBehaviour {
public:
    // Describing the base first gives this type the "state" field, which ties a behaviour to its
    // state.
    static void Describe(TypeBuilder<ThrowingOnEnter>& builder) {
        AnimatorStateBehaviour::Describe(builder);
    }
    void OnStateEnter(Animator&) override { throw std::runtime_error("broken pose"); }
};
VELMOR_REGISTER_COMPONENT(ThrowingOnEnter);

class RedefinesOnEnter final : public AnimatorStateBehaviour {
public:
    static void Describe(TypeBuilder<RedefinesOnEnter>& builder) {
        AnimatorStateBehaviour::Describe(builder);
    }
    // The new graph has neither Walk nor Move, so a replacement that went through would show in
    // both checks of the test that uses it.
    void OnStateEnter(Animator& a) override { a.Define({.states = {"Other"}}); }
};
VELMOR_REGISTER_COMPONENT(RedefinesOnEnter);

TEST_F(AnimatorBehavioursTest, AFailingBehaviourIsReportedAndTheOthersStillRun) {
    Animator& a = Walker();
    // Added before the recorder, so it throws first. The recorder still has to get its enter call
    // and the update that follows.
    AddBehaviour<ThrowingOnEnter>(a, "Idle");
    AddBehaviour<StateCallRecorder>(a, "Idle");
    Frames(1);
    EXPECT_EQ(calls(), (Calls{"enter Idle", "update Idle"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken pose"), std::string::npos) << errors[0];
}

TEST_F(AnimatorBehavioursTest, ChangingTheGraphFromABehaviourIsRefused) {
    Animator& a = Walker();
    AddBehaviour<RedefinesOnEnter>(a, "Walk");
    // Set before the first frame, so that one frame starts in Idle and already moves to Walk,
    // where the behaviour calls Define().
    a.SetBool("Move", true);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
    EXPECT_TRUE(a.HasParameter("Move"))
        << "the graph must survive a behaviour's attempt to replace it";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("state behaviour"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace Velmor::Testing
