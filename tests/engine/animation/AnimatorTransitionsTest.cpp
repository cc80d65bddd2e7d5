/*
 * Checks when an animator changes state and which rule it follows. A test sets parameters, runs
 * frames and reads the current state, because rules are evaluated once in a frame and not when a
 * parameter is set. Conditions, rule order, any-state rules, exit times, inactive objects and
 * copies are covered in turn. Tests that measure time pass the frame length themselves, so their
 * frame counts translate into seconds.
 */
#include <gtest/gtest.h>

#include "tests/engine/animation/AnimatorFixture.h"

namespace Velmor::Testing {
namespace {

// Passed as the frame length in the exit time tests, where 30 frames then make 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTransitionsTest : public AnimatorTest {
protected:
    // The avatar's walk cycle on a bool and its carry walk on a float.
    Animator& Avatar() {
        // The two pairs of rules share only Idle, so getting from Walk to CarryWalk takes two
        // transitions and therefore two frames.
        return MakeAnimator(
            {.bools = {"Move"},
             .floats = {"MoveCatch"},
             .states = {"Idle", "Walk", "CarryWalk"},
             .transitions = {"Idle -> Walk when Move == true", "Walk -> Idle when Move == false",
                             "Idle -> CarryWalk when MoveCatch > 0.1",
                             "CarryWalk -> Idle when MoveCatch < 0.1"}});
    }
};

TEST_F(AnimatorTransitionsTest, StartsInTheFirstStateOrTheAuthoredEntry) {
    EXPECT_EQ(Avatar().CurrentState(), "Idle") << "readable before the first frame";
    // Sit is second in the list, so only the authored entry can explain starting there.
    Animator& b = MakeAnimator({.states = {"Idle", "Sit"}, .entry = "Sit"}, "Seated");
    Frames(1);
    EXPECT_EQ(b.CurrentState(), "Sit");
}

TEST_F(AnimatorTransitionsTest, BoolAndFloatConditionsMoveBetweenStates) {
    Animator& a = Avatar();
    Frames(1);
    a.SetBool("Move", true);
    EXPECT_EQ(a.CurrentState(), "Idle") << "evaluation waits for the frame";
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
    Frames(5);
    EXPECT_EQ(a.CurrentState(), "Walk") << "stays while the condition holds";

    a.SetBool("Move", false);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Idle");

    // The threshold must be compared at float precision. 0.1f widened to double is slightly above
    // 0.1, so a comparison in double would enter CarryWalk here.
    a.SetFloat("MoveCatch", 0.1f);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Idle") << "> is strict";
    a.SetFloat("MoveCatch", 2.0f);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "CarryWalk");
    a.SetFloat("MoveCatch", 0.0f);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Idle");
}

// A parameter set in Update is seen by the same frame's evaluation.
class SetsMoveInUpdate final : public Component {
public:
    // Must be set before the first frame, since Update dereferences it unchecked.
    Animator* animator = nullptr;
    void Update() override { animator->SetBool("Move", true); }
};

TEST_F(AnimatorTransitionsTest, SeesParametersSetInTheSameFramesUpdate) {
    Animator& a = Avatar();
    scene().CreateObject("Input").AddComponent<SetsMoveInUpdate>().animator = &a;
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
}

TEST_F(AnimatorTransitionsTest, AtMostOneTransitionPerFrameInAuthoredOrder) {
    Animator& a =
        MakeAnimator({.bools = {"Go"},
                      .states = {"A", "B", "C", "D"},
                      .transitions = {"A -> B when Go", "A -> D when Go", "B -> C when Go"}});
    // Go satisfies all three rules at once. The first frame takes A -> B and stops there; B -> C
    // waits for the second frame, and A -> D is never reached.
    a.SetBool("Go", true);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "B") << "the first rule that holds wins";
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "C");
}

TEST_F(AnimatorTransitionsTest, AllConditionsOfARuleMustHold) {
    Animator& a = MakeAnimator({.bools = {"Sit"},
                                .floats = {"Move"},
                                .states = {"Idle", "Sit"},
                                .transitions = {"Idle -> Sit when Sit and Move < 0.5"}});
    a.SetBool("Sit", true);
    // Sit holds but Move is 1, not below 0.5, so the rule must wait until Move drops.
    a.SetFloat("Move", 1.0f);
    Frames(2);
    EXPECT_EQ(a.CurrentState(), "Idle");
    a.SetFloat("Move", 0.0f);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Sit");
}

TEST_F(AnimatorTransitionsTest, AnyStateRuleFiresFromEveryStateButNotIntoItself) {
    Animator& a = MakeAnimator(
        {.bools = {"Sit", "Move"},
         .states = {"Idle", "Walk", "Sit"},
         .transitions = {"* -> Sit when Sit", "Idle -> Walk when Move", "Sit -> Idle when !Sit"}});
    AddBehaviour<StateCallRecorder>(a, "Sit");
    a.SetBool("Move", true);
    Frames(1);
    ASSERT_EQ(a.CurrentState(), "Walk");
    a.SetBool("Sit", true);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Sit");
    // The any-state rule still holds in these frames. Re-entering would add further "enter Sit"
    // calls, which the state name alone could not reveal.
    Frames(3);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "enter Sit"), 1)
        << "an any-state rule that still holds must not re-enter its own target";
    a.SetBool("Sit", false);
    // Move is still true, so a second frame here would go on from Idle to Walk.
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Idle");
}

TEST_F(AnimatorTransitionsTest, ExitTimeCountsScaledGameSecondsInTheState) {
    Animator& a =
        MakeAnimator({.triggers = {"Dance"},
                      .states = {"Idle", "Dance"},
                      .transitions = {"Idle -> Dance when Dance", "Dance -> Idle after 0.5"}});
    a.SetTrigger("Dance");
    Frames(1);
    ASSERT_EQ(a.CurrentState(), "Dance");
    EXPECT_FALSE(a.GetBool("Dance")) << "the transition that used the trigger clears it";

    world.GetTime().SetTimeScale(0.0f);
    Frames(120);
    EXPECT_EQ(a.CurrentState(), "Dance") << "paused game time must not run the exit time";
    // Zero also shows that the frame which entered Dance added nothing to its time.
    EXPECT_EQ(a.StateSeconds(), 0.0f);

    world.GetTime().SetTimeScale(1.0f);
    // 29 frames of 1/60 s are about 0.483 s, just short of the exit time. The next frame brings
    // the total to 0.5 s.
    Frames(29, kFrame);
    EXPECT_EQ(a.CurrentState(), "Dance");
    Frames(1, kFrame);
    EXPECT_EQ(a.CurrentState(), "Idle") << "leaves once the state has lasted 0.5 s";
    Frames(5);
    EXPECT_EQ(a.CurrentState(), "Idle") << "a used trigger does not fire again";
}

TEST_F(AnimatorTransitionsTest, ExitTimeAndConditionTogether) {
    Animator& a = MakeAnimator({.bools = {"Done"},
                                .states = {"Clean", "Idle"},
                                .transitions = {"Clean -> Idle after 1 when Done"}});
    // Done holds from the start, so only the exit time keeps the animator in Clean.
    a.SetBool("Done", true);
    Frames(30, kFrame);
    EXPECT_EQ(a.CurrentState(), "Clean");
    // Makes 61 frames in all, one more than the 60 that add up to 1 s.
    Frames(31, kFrame);
    EXPECT_EQ(a.CurrentState(), "Idle");
}

TEST_F(AnimatorTransitionsTest, InactiveObjectIsNotEvaluatedAndKeepsItsState) {
    Animator& a = Avatar();
    Frames(1);
    a.GetGameObject().SetActive(false);
    // The value is stored although the object is inactive; only the evaluation waits, so the first
    // frame after reactivation moves to Walk.
    a.SetBool("Move", true);
    Frames(3);
    EXPECT_EQ(a.CurrentState(), "Idle");
    a.GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "Walk");
}

TEST_F(AnimatorTransitionsTest, TemplateCopyHasItsOwnGraphAndState) {
    Animator& original = Avatar();
    Frames(1);
    original.SetBool("Move", true);
    // Move is already true on the original but not yet evaluated. If the copy took over that
    // value, it would reach Walk in the next frame as well.
    GameObject& copy = scene().Instantiate(original.GetGameObject());
    Animator* c = copy.GetComponent<Animator>();
    ASSERT_NE(c, nullptr);
    Frames(1);
    EXPECT_EQ(original.CurrentState(), "Walk");
    EXPECT_EQ(c->CurrentState(), "Idle") << "the copy starts from its own defaults";
    c->SetFloat("MoveCatch", 1.0f);
    Frames(1);
    EXPECT_EQ(c->CurrentState(), "CarryWalk");
    EXPECT_EQ(original.GetFloat("MoveCatch"), 0.0f);
}

}  // namespace
}  // namespace Velmor::Testing
