#include "engine/render/ModelPose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/Animator.h"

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
    float walk = Weight(Model::Pose::Walk) + Weight(Model::Pose::Dance);
    if (walk > 0.0f) {
        _walkPhase = std::fmod(_walkPhase + model.walkCyclesPerSecond * deltaSeconds, 1.0f);
    } else {
        _walkPhase = 0.0f;
    }
}

void ModelPose::Snap(const std::array<bool, Model::kPoseCount>& wanted) {
    for (int i = 0; i < Model::kPoseCount; ++i)
        _weights[i] = wanted[i] ? 1.0f : 0.0f;
}

glm::mat4 ModelPose::PartMatrix(const Model& model, std::size_t index) const {
    const Model::Part& part = model.parts[index];
    const float walk = Weight(Model::Pose::Walk);
    const float carry = Weight(Model::Pose::Carry);
    const float sit = Weight(Model::Pose::Sit);
    const float lay = Weight(Model::Pose::Lay);
    const float dance = Weight(Model::Pose::Dance);
    const float wave = std::sin(_walkPhase * kTwoPi);

    // The whole figure: a step bob, sinking onto a seat, lying back, swaying.
    float lift = std::abs(wave) * model.bobHeight * walk * (1.0f - sit) - model.sitDrop * sit;
    glm::mat4 whole = glm::translate(glm::mat4(1.0f), Vector3(0.0f, lift, 0.0f));
    if (lay > 0.0f)
        whole = whole * TurnAbout(Vectors::kZero, Vectors::kRight, kLayDegrees * lay);
    if (dance > 0.0f)
        whole =
            whole * TurnAbout(Vectors::kZero, Vectors::kForward, kDanceSwayDegrees * wave * dance);

    glm::mat4 limb(1.0f);
    const float side = IsLeft(part.role) ? 1.0f : -1.0f;
    if (IsLeg(part.role)) {
        float swing = kLegSwingDegrees * wave * side * walk * (1.0f - sit);
        limb = TurnAbout(part.pivot, Vectors::kRight, swing + kSitLegDegrees * sit);
    } else if (IsArm(part.role)) {
        float swing = -kArmSwingDegrees * wave * side * walk * (1.0f - carry) * (1.0f - dance);
        limb = TurnAbout(part.pivot, Vectors::kRight, swing + kCarryArmDegrees * carry);
        if (dance > 0.0f) {
            float raise = kDanceArmDegrees * dance * (0.75f + 0.25f * wave * side);
            limb = TurnAbout(part.pivot, Vectors::kForward, raise * side) * limb;
        }
    }
    glm::mat4 place = glm::translate(glm::mat4(1.0f), part.offset) * glm::mat4_cast(part.rotation);
    return whole * limb * place;
}

}  // namespace Velmor
