#pragma once

#include <array>

#include <glm/mat4x4.hpp>

#include "engine/render/Model.h"

namespace Velmor {

class Animator;

// How far a model is into each of its poses, and its walk cycle. A renderer
// keeps one per drawn model: Advance each frame, then ask for part matrices.
// Poses blend in and out over about a fifth of a second so a change of state
// does not snap.
class ModelPose {
public:
    static constexpr float kBlendPerSecond = 6.0f;
    // A float parameter asks for its pose above this (a walk speed of 0..1),
    // so a stick resting a hair off centre does not start a walk.
    static constexpr float kFloatOn = 0.05f;

    // Which poses the animator asks for now (see Model::PoseRule); none without one.
    static std::array<bool, Model::kPoseCount> Wanted(const Model& model, const Animator* animator);

    // Moves toward `wanted` over `deltaSeconds` (game time; 0 freezes the pose).
    void Advance(const Model& model, const std::array<bool, Model::kPoseCount>& wanted,
                 float deltaSeconds);
    // Jumps straight to `wanted` (a model seen for the first time).
    void Snap(const std::array<bool, Model::kPoseCount>& wanted);

    float Weight(Model::Pose pose) const { return _weights[static_cast<int>(pose)]; }
    // Walk cycle in turns (one left and one right step per turn); it runs
    // while the model walks, dances or eats and holds otherwise.
    float WalkPhase() const { return _walkPhase; }
    void SetWalkPhase(float turns) { _walkPhase = turns; }

    // Model-space matrix of part `index` without its size: the renderer scales
    // the primitive (PrimitiveShape) after it.
    glm::mat4 PartMatrix(const Model& model, std::size_t index) const;

private:
    std::array<float, Model::kPoseCount> _weights{};
    float _walkPhase = 0.0f;
};

}  // namespace Velmor
