/*
 * Checks how pose weights move the parts of a small hand-built figure, and which poses an animator
 * asks for. The geometry tests set a pose at once and measure where part centres, hands and feet
 * end up. The blending test advances the weights through time instead. The animator tests run in a
 * world and compare the wanted poses as bool parameters, float parameters and the current state
 * change.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/ModelPose.h"
#include "tests/engine/core/CoreFixture.h"

namespace Velmor {
namespace {

// A stick figure: a body, one arm and one leg hanging from their joints.
Model Figure() {
    Model m;
    m.name = "Figure";
    // The pivots passed below sit at the top of each part, at offset plus half the height: 1.1 +
    // 0.3 = 1.4 for the arm and 0.4 + 0.4 = 0.8 for a leg. The tests index the parts in the order
    // they are added: body, left arm, left leg, right leg.
    auto part = [](Model::Role role, Vector3 offset, Vector3 size, Vector3 pivot) {
        Model::Part p;
        p.role = role;
        p.offset = offset;
        p.size = size;
        p.pivot = pivot;
        return p;
    };
    m.parts.push_back(part(Model::Role::Body, {0, 1.1f, 0}, {0.6f, 0.8f, 0.4f}, {0, 1.5f, 0}));
    m.parts.push_back(
        part(Model::Role::ArmLeft, {-0.4f, 1.1f, 0}, {0.2f, 0.6f, 0.2f}, {-0.4f, 1.4f, 0}));
    m.parts.push_back(
        part(Model::Role::LegLeft, {-0.1f, 0.4f, 0}, {0.2f, 0.8f, 0.2f}, {-0.1f, 0.8f, 0}));
    m.parts.push_back(
        part(Model::Role::LegRight, {0.1f, 0.4f, 0}, {0.2f, 0.8f, 0.2f}, {0.1f, 0.8f, 0}));
    // The strings are matched against animator parameters and state names alike. "Seated" is used
    // as a state in the tests below, the others as parameters.
    m.poses = {{Model::Pose::Walk, {"Move"}},
               {Model::Pose::Carry, {"Carry"}},
               {Model::Pose::Sit, {"Seated"}}};
    return m;
}

// Where the bottom end of a part (a hand or a foot) is.
Vector3 LowEnd(const ModelPose& pose, const Model& model, size_t part) {
    // The point is given in the part's real measure, half its height below the centre. At rest the
    // hand is therefore at 1.1 - 0.3 = 0.8.
    return Vector3(pose.PartMatrix(model, part) *
                   Vector4(0, -model.parts[part].size.y * 0.5f, 0, 1));
}

// The braces start each entry as false, so a single pose is asked for.
std::array<bool, Model::kPoseCount> Only(Model::Pose pose) {
    std::array<bool, Model::kPoseCount> wanted{};
    wanted[static_cast<int>(pose)] = true;
    return wanted;
}

TEST(ModelPoseTest, RestPoseLeavesPartsWhereAuthored) {
    Model model = Figure();
    ModelPose pose;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        Vector3 centre(pose.PartMatrix(model, i) * Vector4(0, 0, 0, 1));
        // Compared exactly: a pose with no weights must not shift a centre, not even by rounding.
        EXPECT_EQ(centre, model.parts[i].offset) << "part " << i;
    }
}

TEST(ModelPoseTest, WalkingSwingsTheLegsOppositeWays) {
    Model model = Figure();
    ModelPose pose;
    pose.Snap(Only(Model::Pose::Walk));
    pose.SetWalkPhase(0.25f);  // a full stride
    float left = LowEnd(pose, model, 2).z;
    float right = LowEnd(pose, model, 3).z;
    // The product is negative when the two feet have opposite signs. It would also be so for a
    // tiny swing, hence the minimum distance in the next check.
    EXPECT_LT(left * right, 0.0f) << "one foot ahead, one behind";
    EXPECT_GT(std::abs(left - right), 0.2f);
    float handZ = LowEnd(pose, model, 1).z;
    EXPECT_LT(handZ * left, 0.0f) << "the arm swings against its own side's leg";
    Vector3 bodyCentre(pose.PartMatrix(model, 0) * Vector4(0, 0, 0, 1));
    EXPECT_GT(bodyCentre.y, model.parts[0].offset.y) << "a step lifts the figure";
}

TEST(ModelPoseTest, CarryingHoldsTheArmsForward) {
    Model model = Figure();
    ModelPose pose;
    pose.Snap(Only(Model::Pose::Carry));
    Vector3 hand = LowEnd(pose, model, 1);
    // At rest the hand hangs at z = 0 and y = 0.8, so both limits need the arm to have turned well
    // up about its shoulder at 1.4.
    EXPECT_GT(hand.z, 0.4f) << "the hand reaches forward (+z)";
    EXPECT_GT(hand.y, 1.2f) << "and comes up to about shoulder height";
}

TEST(ModelPoseTest, SittingLowersTheBodyAndRaisesTheThighs) {
    Model model = Figure();
    ModelPose pose;
    pose.Snap(Only(Model::Pose::Sit));
    Vector3 body(pose.PartMatrix(model, 0) * Vector4(0, 0, 0, 1));
    EXPECT_NEAR(body.y, model.parts[0].offset.y - model.sitDrop, 1e-4f);
    // The leg is 0.8 long and hangs from the hip at z = 0, so its foot gets past 0.5 once it has
    // swung most of the way to level.
    EXPECT_GT(LowEnd(pose, model, 2).z, 0.5f) << "the legs point forward";
}

TEST(ModelPoseTest, PosesBlendInOverTimeAndFreezeWithoutIt) {
    Model model = Figure();
    ModelPose pose;
    auto walk = Only(Model::Pose::Walk);
    pose.Advance(model, walk, 0.0f);
    EXPECT_EQ(pose.Weight(Model::Pose::Walk), 0.0f) << "no game time, no change";
    pose.Advance(model, walk, 0.05f);
    EXPECT_GT(pose.Weight(Model::Pose::Walk), 0.0f);
    EXPECT_LT(pose.Weight(Model::Pose::Walk), 1.0f);
    // Another 20 * 0.05 = 1 s. The weight must then equal 1 exactly, so the blend has to arrive at
    // its end and not merely draw near to it.
    for (int i = 0; i < 20; ++i)
        pose.Advance(model, walk, 0.05f);
    EXPECT_EQ(pose.Weight(Model::Pose::Walk), 1.0f);
    // The phase wraps within a stride: 0 is allowed, 1 is not.
    EXPECT_GE(pose.WalkPhase(), 0.0f);
    EXPECT_LT(pose.WalkPhase(), 1.0f);
}

class ModelPoseAnimatorTest : public Testing::CoreTest {};

TEST_F(ModelPoseAnimatorTest, ReadsBoolParametersAndStateNames) {
    Model model = Figure();
    GameObject& object = scene().CreateObject("Figure");
    Animator& animator = object.AddComponent<Animator>();
    AnimatorDefinition definition;
    definition.bools = {"Move", "Carry"};
    definition.states = {"Idle", "Seated"};
    definition.transitions = {"Idle -> Seated after 0.5"};
    animator.Define(definition);
    Frames(1);
    const std::array<bool, Model::kPoseCount> none{};
    // The animator is in "Idle" with both bools off, and no pose of the figure lists that state.
    EXPECT_EQ(ModelPose::Wanted(model, &animator), none);
    animator.SetBool("Move", true);
    auto wanted = ModelPose::Wanted(model, &animator);
    EXPECT_TRUE(wanted[static_cast<int>(Model::Pose::Walk)]);
    EXPECT_FALSE(wanted[static_cast<int>(Model::Pose::Carry)]);
    // 30 * 0.02 = 0.6 s, which is past the 0.5 s after which "Idle" gives way to "Seated".
    Frames(30, 0.02f);
    ASSERT_TRUE(animator.IsInState("Seated"));
    EXPECT_TRUE(ModelPose::Wanted(model, &animator)[static_cast<int>(Model::Pose::Sit)])
        << "the current state's name asks for its pose";
    // A figure without an animator asks for no pose, so null is a valid argument here.
    EXPECT_EQ(ModelPose::Wanted(model, nullptr), none);
}

// The avatar drives its walk with speeds: "Move" runs 0..1 with the stick.
TEST_F(ModelPoseAnimatorTest, FloatParametersAskAboveTheirThreshold) {
    Model model = Figure();
    GameObject& object = scene().CreateObject("Figure");
    Animator& animator = object.AddComponent<Animator>();
    AnimatorDefinition definition;
    definition.floats = {"Move"};
    animator.Define(definition);
    Frames(1);
    const int walk = static_cast<int>(Model::Pose::Walk);
    EXPECT_FALSE(ModelPose::Wanted(model, &animator)[walk]);
    // Half the threshold, so the check holds if the constant is tuned. The 0.6 used below does
    // rely on the threshold staying under that value.
    animator.SetFloat("Move", ModelPose::kFloatOn * 0.5f);
    EXPECT_FALSE(ModelPose::Wanted(model, &animator)[walk]) << "a stick resting off centre";
    animator.SetFloat("Move", 0.6f);
    EXPECT_TRUE(ModelPose::Wanted(model, &animator)[walk]);
    // The sign counts: a negative value does not ask for the walk, however large it is.
    animator.SetFloat("Move", -0.6f);
    EXPECT_FALSE(ModelPose::Wanted(model, &animator)[walk]);
}

}  // namespace
}  // namespace Velmor
