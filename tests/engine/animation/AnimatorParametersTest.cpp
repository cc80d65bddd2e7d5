/*
 * Checks how an animator stores its bools, floats and triggers, with transitions left aside. The
 * tests start from the same animator, built by Guest() without any states, so a value can change
 * only through a test's own calls, even while frames run. Misused names and types are checked
 * twice, through the captured log warnings and through the values that must stay as they were. The
 * last two tests replace the definition while values are held.
 */
#include <gtest/gtest.h>

#include "tests/engine/animation/AnimatorFixture.h"
#include "tests/engine/storage/LogCapture.h"

namespace Velmor::Testing {
namespace {

class AnimatorParametersTest : public AnimatorTest {
protected:
    // Without states or rules nothing can use up a trigger, so Wave stays set across frames until
    // a test resets it.
    Animator& Guest() {
        return MakeAnimator(
            {.bools = {"CarryIdle", "Sit", "Poo"}, .floats = {"Move"}, .triggers = {"Wave"}});
    }
};

TEST_F(AnimatorParametersTest, StartFalseAndZeroAndKeepWhatIsSet) {
    Animator& a = Guest();
    EXPECT_FALSE(a.GetBool("CarryIdle"));
    EXPECT_EQ(a.GetFloat("Move"), 0.0f);

    a.SetBool("CarryIdle", true);
    a.SetFloat("Move", 3.5f);
    Frames(3);
    EXPECT_TRUE(a.GetBool("CarryIdle"));
    EXPECT_FALSE(a.GetBool("Sit")) << "setting one bool must not touch another";
    EXPECT_EQ(a.GetFloat("Move"), 3.5f);

    a.SetBool("CarryIdle", false);
    EXPECT_FALSE(a.GetBool("CarryIdle"));
}

TEST_F(AnimatorParametersTest, TriggerStaysSetWithoutATransitionUntilReset) {
    Animator& a = Guest();
    a.SetTrigger("Wave");
    Frames(2);
    // GetBool also answers for a trigger, although SetBool refuses to write one.
    EXPECT_TRUE(a.GetBool("Wave"));
    a.ResetTrigger("Wave");
    EXPECT_FALSE(a.GetBool("Wave"));
}

TEST_F(AnimatorParametersTest, UnknownNameIsOneWarningAndChangesNothing) {
    Animator& a = Guest();
    LogCapture capture;
    for (int i = 0; i < 5; ++i)
        a.SetFloat("Mvoe", 1.0f);
    // Reading the unknown name gives 0 and must add no warning of its own, since the count below
    // is taken after this read.
    EXPECT_EQ(a.GetFloat("Mvoe"), 0.0f);
    EXPECT_EQ(a.GetFloat("Move"), 0.0f);

    const auto warnings = capture.AtLeast(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 1u)
        << "a typo in a name set every frame must warn once, not flood the log";
    EXPECT_NE(warnings[0].text.find("\"Mvoe\""), std::string::npos) << warnings[0].text;
    EXPECT_NE(warnings[0].text.find("Guest"), std::string::npos)
        << "the warning should name the object";
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorParametersTest, WrongTypeIsAWarningAndChangesNothing) {
    Animator& a = Guest();
    LogCapture capture;
    a.SetFloat("Sit", 1.0f);
    a.SetBool("Move", true);
    a.SetBool("Wave", true);
    EXPECT_FALSE(a.GetBool("Sit"));
    EXPECT_EQ(a.GetFloat("Move"), 0.0f);
    EXPECT_FALSE(a.GetBool("Wave"));
    // Three names were misused once each, so three warnings are due. A limit of one warning per
    // animator would fail here.
    EXPECT_EQ(capture.AtLeast(spdlog::level::warn).size(), 3u);
}

TEST_F(AnimatorParametersTest, AnimatorWithoutStatesServesParametersOnly) {
    Animator& a = Guest();
    Frames(2);
    EXPECT_EQ(a.CurrentState(), "");
    EXPECT_FALSE(a.IsInState(""));
    EXPECT_TRUE(a.HasParameter("Poo"));
    EXPECT_FALSE(a.HasParameter("Lay"));
}

TEST_F(AnimatorParametersTest, RedefiningKeepsTheValuesOfSurvivingNames) {
    Animator& a = Guest();
    a.SetBool("Sit", true);
    a.SetFloat("Move", 2.0f);
    // Sit and Move carry over, Lay starts false, and Idle is entered at once, because no frame
    // runs before the checks.
    a.Define({.bools = {"Sit", "Lay"}, .floats = {"Move"}, .states = {"Idle"}});
    EXPECT_TRUE(a.GetBool("Sit"));
    EXPECT_FALSE(a.GetBool("Lay"));
    EXPECT_EQ(a.GetFloat("Move"), 2.0f);
    EXPECT_EQ(a.CurrentState(), "Idle");
}

TEST_F(AnimatorParametersTest, UnsoundRedefinitionThrowsAndKeepsTheOldOne) {
    Animator& a = Guest();
    a.SetFloat("Move", 2.0f);
    // Walk is not in the states list, so the whole definition is refused. The new lists also lack
    // CarryIdle, so finding it afterwards shows that the old definition survived.
    EXPECT_THROW(a.Define({.floats = {"Move"},
                           .states = {"Idle"},
                           .transitions = {"Idle -> Walk when Move > 1"}}),
                 AnimatorGraphError);
    EXPECT_TRUE(a.HasParameter("CarryIdle"));
    EXPECT_EQ(a.GetFloat("Move"), 2.0f);
}

}  // namespace
}  // namespace Velmor::Testing
