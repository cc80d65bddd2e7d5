/*
 * Checks a behaviour that lowers one named animator bool when the animator enters a given state.
 * The fixture builds a guest with a two-state animator and the behaviour beside it; tests then
 * raise bools, step frames and read the animator back. The parameterised suite reuses that guest
 * but runs no frame, handing the behaviour straight to Validate. An error collected during a test
 * fails it at tear-down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "services/AnimationSetBool.h"
#include "tests/engine/core/CoreFixture.h"

namespace Bellhop::Testing {
namespace {

using ::testing::HasSubstr;

// Writes the field through the type's reflection data. The access function hands back an untyped
// pointer, so the cast holds only while the field is a std::string. A failed ASSERT leaves this
// helper alone; the calling test carries on.
void SetState(AnimationSetBool& behaviour, const std::string& state) {
    const Velmor::FieldInfo* field = behaviour.Type()->FindField("state");
    ASSERT_NE(field, nullptr);
    *static_cast<std::string*>(field->access(behaviour)) = state;
}

// A guest that sits when "Sit" is raised and stands up after a second.
class AnimationSetBoolTest : public Velmor::Testing::CoreTest {
protected:
    void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

    AnimationSetBool& Build(const std::string& boolName) {
        Velmor::GameObject& guest = scene().CreateObject("Guest");
        animator = &guest.AddComponent<Velmor::Animator>();
        animator->Define(Velmor::AnimatorDefinition{
            .bools = {"Move", "Sit"},
            .states = {"Idle", "Sitting"},
            .transitions = {"Idle -> Sitting when Sit", "Sitting -> Idle after 1"}});
        auto& behaviour = guest.AddComponent<AnimationSetBool>();
        // Both names are set before the first frame runs, so the behaviour never runs half
        // configured.
        SetState(behaviour, "Sitting");
        behaviour.SetBoolName(boolName);
        return behaviour;
    }

    Velmor::Animator* animator = nullptr;
};

TEST_F(AnimationSetBoolTest, EnteringItsStateClearsTheNamedBoolOnly) {
    Build("Sit");
    Frames(1);
    // Move is the control: no transition reads it, so it would drop only if the behaviour cleared
    // more than its own bool.
    animator->SetBool("Move", true);
    animator->SetBool("Sit", true);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Sitting"));
    EXPECT_FALSE(animator->GetBool("Sit")) << "the state's entry clears its flag";
    EXPECT_TRUE(animator->GetBool("Move"));

    // Sitting ends after 1 s. Were Sit still up, the guest would sit down again at once and stay
    // so until about 2 s, so a look at 1.5 s tells the two cases apart.
    Frames(90);  // 1.5 s: back to Idle, and no flag left to sit down again
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimationSetBoolTest, AuthoredNameIsTheOneScenesUse) {
    const Velmor::TypeInfo* type = Velmor::TypeRegistry::Instance().Find("AnimationSetBool");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("m_boolName"), nullptr);
    EXPECT_NE(type->FindField("state"), nullptr);
}

// An empty `problem` means the bool name is valid; otherwise it is a part of the expected message.
struct ValidateCase {
    const char* name;
    const char* boolName;
    const char* problem;
};

class AnimationSetBoolValidateTest : public AnimationSetBoolTest,
                                     public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(AnimationSetBoolValidateTest, ALoadedBehaviourMustNameABoolOfItsAnimator) {
    const ValidateCase& c = GetParam();
    const AnimationSetBool& behaviour = Build(c.boolName);
    const std::string problem = AnimationSetBool::Validate(behaviour);
    // The valid case needs its own exact comparison, because every string contains the empty one
    // and HasSubstr would accept any message.
    if (*c.problem == '\0') {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_THAT(problem, HasSubstr(c.problem));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, AnimationSetBoolValidateTest,
    ::testing::Values(ValidateCase{"KnownBool", "Sit", ""},
                      ValidateCase{"Empty", "", "m_boolName: name the bool"},
                      ValidateCase{"Misspelt", "Sti", "no bool parameter \"Sti\""}),
    [](const ::testing::TestParamInfo<ValidateCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace Bellhop::Testing
