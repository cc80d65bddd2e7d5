#pragma once

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

class Scene;

// A view of the scene from its object's transform, looking along the object's
// forward (+z) with its up. Perspective cameras use `fieldOfView` (vertical,
// degrees); orthographic ones `orthographicSize` (half the view's height in
// world units). The window draws from the main camera (Camera::Main).
class Camera final : public Component {
public:
    static constexpr float kMinFieldOfView = 0.01f;
    static constexpr float kMaxFieldOfView = 179.0f;

    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool orthographic) { _orthographic = orthographic; }
    float FieldOfView() const { return _fieldOfView; }
    // Clamped to [kMinFieldOfView, kMaxFieldOfView]; a non-finite value is ignored.
    void SetFieldOfView(float degrees);
    float OrthographicSize() const { return _orthographicSize; }
    // A non-finite or non-positive size is ignored.
    void SetOrthographicSize(float halfHeight);
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip);
    const Color& BackgroundColor() const { return _backgroundColor; }
    // How far whatever follows a target keeps this camera from it, as a
    // multiple of the distance it was authored with: the fitting to the
    // screen pulls a camera back where it narrows its view. Not authored;
    // 1 unless something fitted it. A non-finite or non-positive value is ignored.
    float DistanceScale() const { return _distanceScale; }
    void SetDistanceScale(float scale);
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }

    // World to view space (x right, y up, z forward along the view); ignores
    // the object's scale.
    glm::mat4 ViewMatrix() const;
    // View to OpenGL clip space for a surface of `aspect` width / height (a
    // non-positive or non-finite aspect counts as 1).
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point on a surface of `screenSize` pixels: x right and y down
    // from the top-left corner, z the distance in front of the camera along its
    // forward (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world, const Vector2& screenSize) const;

    // The first active and enabled camera of the scene, or nullptr.
    static Camera* Main(const Scene& scene);

    static void Describe(TypeBuilder<Camera>& builder);
    static std::string Validate(const Camera& camera);

private:
    bool _orthographic = false;
    float _fieldOfView = 60.0f;
    float _orthographicSize = 5.0f;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    Color _backgroundColor{0.53f, 0.74f, 0.87f, 1.0f};
    float _distanceScale = 1.0f;
};

}  // namespace Velmor
