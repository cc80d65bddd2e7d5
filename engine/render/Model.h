#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PrimitiveKind.h"

namespace Velmor {

// A look made of primitives, authored in content/models/*.json. Model space
// has the same axes as the world (y up, z forward); a character model stands
// on y = 0 and faces +z.
struct Model {
    // What a part plays in a pose; limbs turn about their pivot.
    enum class Role { None, Body, Head, ArmLeft, ArmRight, LegLeft, LegRight };
    // Poses the renderer applies while an animator asks for them.
    enum class Pose { Walk, Carry, Sit, Lay, Dance };
    static constexpr int kPoseCount = 5;

    struct Part {
        std::string name;
        PrimitiveKind primitive = PrimitiveKind::Box;
        Vector3 offset{0.0f};  // centre, model units
        Vector3 size{1.0f};    // extent along each local axis, model units
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Color color{1.0f};
        // Takes the renderer's colour instead of its own (a guest's shirt).
        bool tinted = false;
        Role role = Role::None;
        // Model-space point a limb turns about (default: the top of the part).
        Vector3 pivot{0.0f};
    };
    // A pose is on while any of these names is a true bool (or trigger)
    // parameter of the animator, a float parameter above ModelPose::kFloatOn
    // (a movement speed), or the animator's current state.
    struct PoseRule {
        Pose pose = Pose::Walk;
        std::vector<std::string> when;
    };

    std::string name;
    std::vector<Part> parts;
    std::vector<PoseRule> poses;
    float walkCyclesPerSecond = 2.0f;
    float bobHeight = 0.06f;  // model units, at the top of a walk step
    float sitDrop = 0.35f;    // model units the body sinks when seated
};

}  // namespace Velmor
