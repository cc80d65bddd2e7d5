#pragma once

#include <array>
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
    // Poses the renderer applies while an animator asks for them. Carry holds
    // a load in front; Held is being carried (lying on the back, the body's
    // middle at the model origin, so carried figures stack by their
    // thickness); Squat is a low seat leaning forward; Dance sways with
    // alternating raised arms, Silly hops and flaps; Eat brings the hands to
    // the mouth and nods (only while standing still).
    enum class Pose { Walk, Carry, Sit, Lay, Dance, Held, Eat, Squat, Silly };
    static constexpr int kPoseCount = 9;
    // Which colour a part takes: its own, the renderer's (a shirt), or a slot a
    // ModelVariant fills (its own colour without one).
    enum class Tint { Own, Main, Hair, Skin, Legs };

    struct Part {
        std::string name;
        PrimitiveKind primitive = PrimitiveKind::Box;
        Vector3 offset{0.0f};  // centre, model units
        Vector3 size{1.0f};    // extent along each local axis, model units
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Color color{1.0f};
        Tint tint = Tint::Own;
        // Unlit at full brightness (a lamp).
        bool glow = false;
        Role role = Role::None;
        // Model-space point a limb turns about (default: the top of the part).
        Vector3 pivot{0.0f};
    };
    // A pose is on while any of these names is a true bool (or trigger)
    // parameter of the animator, a float parameter above ModelPose::kFloatOn
    // (a movement speed), or the animator's current state; "shown:NAME" is on
    // while the animator's object has an active child NAME (an icon the
    // gameplay shows, for a look no parameter marks).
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
    // Height of the body's middle: lying and being carried turn about it.
    float middleHeight = 0.9f;
};

// Looks to choose from for one kind of figure (the guests), authored under
// "variants" in a model file: body models, and colours for the tint slots.
// An empty list leaves that choice to the renderer (its model, its colour,
// the parts' own colours).
struct ModelVariantSet {
    static constexpr int kSlotCount = 5;  // one per Model::Tint; Own stays empty
    std::string name;
    std::vector<std::string> models;
    std::array<std::vector<Color>, kSlotCount> tints;
};

}  // namespace Velmor
