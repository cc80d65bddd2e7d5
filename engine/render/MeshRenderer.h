#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ModelPose.h"
#include "engine/render/PrimitiveKind.h"

namespace Velmor {

// Draws one primitive, or a model from the content's model files, at its
// object's transform. Authored:
//   primitive  the shape when `model` is empty;
//   model      name of a model (content/models); its parts keep their own
//              colours except the tinted ones;
//   material   name of a material of the model files' palette; when set it
//              gives the colour instead of `color`;
//   color      the primitive's colour, or the tint of a model's tinted parts;
//   offset, rotation, size   placement in the object's local space: the
//              primitive's extent, or the model's scale.
// A model renderer on or under an object with an Animator is posed by it
// (walk, carry, sit...; see Model::PoseRule). Rendering happens only in window
// runs; headless runs keep these as plain data.
class MeshRenderer final : public Component {
public:
    PrimitiveKind Primitive() const { return _primitive; }
    void SetPrimitive(PrimitiveKind kind) { _primitive = kind; }
    const std::string& ModelName() const { return _model; }
    void SetModel(std::string name) { _model = std::move(name); }
    const std::string& Material() const { return _material; }
    // Switches the look to another palette material ("" goes back to `color`).
    void SetMaterial(std::string name) { _material = std::move(name); }
    const Color& GetColor() const { return _color; }
    // Sets the colour and clears the material so the colour shows.
    void SetColor(const Color& color) {
        _color = color;
        _material.clear();
    }
    const Vector3& Offset() const { return _offset; }
    void SetOffset(const Vector3& offset) { _offset = offset; }
    const Quaternion& Rotation() const { return _rotation; }
    void SetRotation(const Quaternion& rotation) { _rotation = rotation; }
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size) { _size = size; }

    // The renderer's pose state of a model; not authored, not copied.
    ModelPose& Pose() { return _pose; }
    bool PoseStarted() const { return _poseStarted; }
    void SetPoseStarted() { _poseStarted = true; }

    static void Describe(TypeBuilder<MeshRenderer>& builder);

private:
    PrimitiveKind _primitive = PrimitiveKind::Box;
    std::string _model;
    std::string _material;
    Color _color{1.0f};
    Vector3 _offset{0.0f};
    Quaternion _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _size{1.0f};

    ModelPose _pose;
    bool _poseStarted = false;
};

}  // namespace Velmor
