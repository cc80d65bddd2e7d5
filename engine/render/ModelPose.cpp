#include "engine/render/ModelPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Velmor {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kLegSwingDegrees = 28.0f;
constexpr float kArmSwingDegrees = 22.0f;
constexpr float kCarryArmDegrees = -80.0f;  // forward and up, holding a load
constexpr float kSitLegDegrees = -85.0f;
constexpr float kLayDegrees = -90.0f;
constexpr float kDanceSwayDegrees = 9.0f;
constexpr float kDanceArmDegrees = 130.0f;
constexpr float kDanceBounce = 0.08f;      // model units, knees bending to the beat
constexpr float kHeldLegDegrees = -35.0f;  // knees drawn up while carried
constexpr float kHeldArmDegrees = 25.0f;   // arms hang back a little
constexpr float kLayLift = 0.12f;          // a lying body rests on its back, not its middle
constexpr float kEatArmDegrees = -125.0f;  // a hand raised to the mouth
constexpr float kEatNodDegrees = 8.0f;
constexpr float kSquatLeanDegrees = 8.0f;
constexpr float kSquatArmDegrees = -45.0f;  // forearms toward the knees
constexpr float kSillyHop = 0.22f;          // model units at the top of a hop
constexpr float kSillyArmDegrees = 75.0f;   // flapping out to the sides
constexpr float kNeckOverMiddle = 1.55f;
constexpr char kShownPrefix[] = "shown:";

bool IsArm(Model::Role role) {
    return role == Model::Role::ArmLeft || role == Model::Role::ArmRight;
}
bool IsLeg(Model::Role role) {
    return role == Model::Role::LegLeft || role == Model::Role::LegRight;
}
bool IsLeft(Model::Role role) {
    return role == Model::Role::ArmLeft || role == Model::Role::LegLeft;
}

bool Asks(const Animator& animator, const std::string& name) {
    if (name.starts_with(kShownPrefix)) {
        const Transform* child = animator.GetTransform().Find(name.substr(sizeof kShownPrefix - 1));
        return child && child->GetGameObject().ActiveSelf();
    }
    if (auto index = animator.Graph().FindParameter(name)) {
        const float value = animator.ParameterValue(*index);
        if (animator.Graph().Parameters()[*index].type == AnimatorParameterType::Float)
            return value > ModelPose::kFloatOn;
        return value != 0.0f;
    }
    return animator.IsInState(name);
}

glm::mat4 TurnAbout(const Vector3& pivot, const Vector3& axis, float degrees) {
    if (degrees == 0.0f)
        return glm::mat4(1.0f);
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pivot);
    m = m * glm::mat4_cast(AngleAxis(degrees, axis));
    return glm::translate(m, -pivot);
}

}  // namespace

std::array<bool, Model::kPoseCount> ModelPose::Wanted(const Model& model,
                                                      const Animator* animator) {
    std::array<bool, Model::kPoseCount> wanted{};
    if (!animator)
        return wanted;
    for (const Model::PoseRule& rule : model.poses) {
        bool& on = wanted[static_cast<int>(rule.pose)];
        for (const std::string& name : rule.when)
            on = on || Asks(*animator, name);
    }
    return wanted;
}

void ModelPose::Advance(const Model& model, const std::array<bool, Model::kPoseCount>& wanted,
                        float deltaSeconds) {
    if (!(deltaSeconds > 0.0f))
        return;
    float step = kBlendPerSecond * deltaSeconds;
    for (int i = 0; i < Model::kPoseCount; ++i) {
        _weights[i] = MoveTowards(_weights[i], wanted[i] ? 1.0f : 0.0f, step);
    }
    float cycling = Weight(Model::Pose::Walk) + Weight(Model::Pose::Dance) +
                    Weight(Model::Pose::Eat) + Weight(Model::Pose::Silly);
    // The cycle holds while nothing moves to it (every swing scales with a
    // weight, so a figure at rest stands still); a queue that starts walking
    // together then does not step in lockstep.
    if (cycling > 0.0f)
        _walkPhase = std::fmod(_walkPhase + model.walkCyclesPerSecond * deltaSeconds, 1.0f);
}

void ModelPose::Snap(const std::array<bool, Model::kPoseCount>& wanted) {
    for (int i = 0; i < Model::kPoseCount; ++i)
        _weights[i] = wanted[i] ? 1.0f : 0.0f;
}

glm::mat4 ModelPose::PartMatrix(const Model& model, std::size_t index) const {
    const Model::Part& part = model.parts[index];
    const float walk = Weight(Model::Pose::Walk);
    const float carry = Weight(Model::Pose::Carry);
    const float held = Weight(Model::Pose::Held);
    const float squat = Weight(Model::Pose::Squat);
    const float sit = std::min(Weight(Model::Pose::Sit) + squat, 1.0f);
    const float lay = Weight(Model::Pose::Lay);
    const float dance = Weight(Model::Pose::Dance);
    const float silly = Weight(Model::Pose::Silly);
    // Hands to the mouth only while standing: an unfed guest walking off keeps its icon.
    const float eat = Weight(Model::Pose::Eat) * (1.0f - walk) * (1.0f - held);
    const float wave = std::sin(_walkPhase * kTwoPi);
    const float beat = std::abs(std::sin(_walkPhase * kTwoPi * 2.0f));
    const float hop = std::abs(wave);

    // The whole figure: a step bob, sinking onto a seat, bouncing or hopping to
    // the music, then lying back or being held, both about the body's middle.
    float lift = std::abs(wave) * model.bobHeight * walk * (1.0f - sit) - model.sitDrop * sit -
                 kDanceBounce * beat * dance + kSillyHop * hop * silly;
    glm::mat4 whole = glm::translate(glm::mat4(1.0f), Vector3(0.0f, lift, 0.0f));
    const Vector3 middle(0.0f, model.middleHeight, 0.0f);
    const float lying = std::min(lay + held, 1.0f);
    if (lying > 0.0f) {
        // Lay rests the back on the point; Held centres the body on it.
        float drop = model.middleHeight * lying - kLayLift * lay;
        whole = glm::translate(whole, Vector3(0.0f, -drop, 0.0f)) *
                TurnAbout(middle, Vectors::kRight, kLayDegrees * lying);
    }
    if (dance > 0.0f)
        whole =
            whole * TurnAbout(Vectors::kZero, Vectors::kForward, kDanceSwayDegrees * wave * dance);
    if (silly > 0.0f)
        whole = whole * TurnAbout(Vectors::kZero, Vectors::kForward,
                                  kDanceSwayDegrees * 1.5f * wave * silly);
    if (squat > 0.0f)
        whole = whole * TurnAbout(middle, Vectors::kRight, kSquatLeanDegrees * squat);

    glm::mat4 limb(1.0f);
    const float side = IsLeft(part.role) ? 1.0f : -1.0f;
    if (IsLeg(part.role)) {
        float still = (1.0f - sit) * (1.0f - held);
        float swing = kLegSwingDegrees * wave * side * walk * still;
        float kick = kLegSwingDegrees * 0.6f * wave * side * silly * still;
        limb = TurnAbout(part.pivot, Vectors::kRight,
                         swing + kick + kSitLegDegrees * sit + kHeldLegDegrees * held);
    } else if (IsArm(part.role)) {
        float free = (1.0f - carry) * (1.0f - dance) * (1.0f - silly) * (1.0f - held);
        float swing = -kArmSwingDegrees * wave * side * walk * free;
        // Eating: one hand at the mouth, the other waiting, swapping each cycle.
        float bite = eat * (side * wave > 0.0f ? 1.0f : 0.35f);
        limb = TurnAbout(part.pivot, Vectors::kRight,
                         swing + kCarryArmDegrees * carry + kHeldArmDegrees * held +
                             kEatArmDegrees * bite + kSquatArmDegrees * squat);
        if (dance > 0.0f) {
            float raise = kDanceArmDegrees * dance * (0.75f + 0.25f * wave * side);
            limb = TurnAbout(part.pivot, Vectors::kForward, raise * side) * limb;
        }
        if (silly > 0.0f) {
            float flap = kSillyArmDegrees * silly * (0.55f + 0.45f * wave);
            limb = TurnAbout(part.pivot, Vectors::kForward, flap * side) * limb;
        }
    } else if (part.role == Model::Role::Head && eat > 0.0f) {
        // One pivot for every head part (hair, eyes), about where a neck would be.
        Vector3 neck(0.0f, model.middleHeight * kNeckOverMiddle, 0.0f);
        limb = TurnAbout(neck, Vectors::kRight, kEatNodDegrees * beat * eat);
    }
    glm::mat4 place = glm::translate(glm::mat4(1.0f), part.offset) * glm::mat4_cast(part.rotation);
    return whole * limb * place;
}

}  // namespace Velmor
