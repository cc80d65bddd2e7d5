/*
 * Holds a camera's lens settings and turns them, with the object's transform, into view and
 * projection matrices. WorldToScreenPoint chains the two to place a world point in pixels.
 * Validate reports bad authored values, while the setters clamp or ignore bad input so that the
 * current settings stay usable.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Camera);

void Camera::Describe(TypeBuilder<Camera>& builder) {
    builder.Field("orthographic", &Camera::_orthographic)
        .Field("fieldOfView", &Camera::_fieldOfView)
        .Field("orthographicSize", &Camera::_orthographicSize)
        .Field("nearClip", &Camera::_nearClip)
        .Field("farClip", &Camera::_farClip)
        .Field("backgroundColor", &Camera::_backgroundColor);
}

// Neither matrix below reads this value, so setting it does not move the view by itself.
void Camera::SetDistanceScale(float scale) {
    if (std::isfinite(scale) && scale > 0.0f)
        _distanceScale = scale;
}

// Returns the first problem found, or an empty string when the settings are valid.
std::string Camera::Validate(const Camera& camera) {
    // The comparisons are written as negated passes because NaN fails every comparison; testing
    // for "too small or too large" would let it through.
    if (!(camera._fieldOfView >= kMinFieldOfView && camera._fieldOfView <= kMaxFieldOfView)) {
        return "fieldOfView: give the vertical angle in degrees, from 0.01 to 179";
    }
    if (!(camera._orthographicSize > 0.0f) || !std::isfinite(camera._orthographicSize)) {
        return "orthographicSize: give half the view's height in world units, above 0";
    }
    if (!(camera._nearClip > 0.0f) || !(camera._farClip > camera._nearClip) ||
        !std::isfinite(camera._farClip)) {
        return "nearClip, farClip: need 0 < nearClip < farClip";
    }
    return {};
}

void Camera::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees))
        return;
    _fieldOfView = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::SetOrthographicSize(float halfHeight) {
    if (std::isfinite(halfHeight) && halfHeight > 0.0f)
        _orthographicSize = halfHeight;
}

// The planes change together or not at all, so a rejected pair cannot leave near beyond far.
void Camera::SetClipPlanes(float nearClip, float farClip) {
    if (!(nearClip > 0.0f) || !(farClip > nearClip) || !std::isfinite(farClip))
        return;
    _nearClip = nearClip;
    _farClip = farClip;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The matrix places the camera in the world; its inverse brings world points into the camera's
    // space.
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (!(aspect > 0.0f) || !std::isfinite(aspect))
        aspect = 1.0f;
    if (_orthographic) {
        // This is half the height, so size 5 at aspect 2 shows 20 by 10 world units.
        float h = _orthographicSize;
        float w = h * aspect;
        // LH keeps +z as forward, matching the view matrix, and NO gives OpenGL's depth range of
        // -1 to 1. The perspective call must use the same convention.
        return glm::orthoLH_NO(-w, w, -h, h, _nearClip, _farClip);
    }
    return glm::perspectiveLH_NO(_fieldOfView * kDegToRad, aspect, _nearClip, _farClip);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, const Vector2& screenSize) const {
    Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
    float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    Vector4 clip = ProjectionMatrix(aspect) * view;
    // In perspective, w equals the view depth and is zero on the camera's plane, so tiny values
    // are replaced to avoid dividing by zero. Points behind the camera keep a negative w and come
    // out mirrored, so callers must check the returned z.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vector2 ndc(clip.x / w, clip.y / w);
    // The y term is flipped because clip space points up and the screen down: ndc (0.5, 0.5) on
    // 800 by 600 lands at (600, 150).
    return Vector3((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y,
                   view.z);
}

Camera* Camera::Main(const Scene& scene) {
    return scene.FindFirst<Camera>([](const Camera& camera) { return camera.Enabled(); });
}

}  // namespace Velmor
