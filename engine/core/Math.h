#pragma once

// Vector and rotation types of the engine. Axes: x right, y up, z forward; a
// positive yaw turns +z toward +x (clockwise seen from above). Euler angles are
// degrees, applied z first, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Velmor {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Color = glm::vec4;  // r, g, b, a in [0, 1]

namespace Vectors {
inline constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 kOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
}  // namespace Vectors

inline const Quaternion kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees (z, then x, then y).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3{x, y, z});
}
// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles(q)) == q.
Vector3 EulerAngles(const Quaternion& q);
// Rotation by `degrees` about `axis` (left-handed: positive turns clockwise looking down the axis).
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::kUp);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Angle between two rotations in degrees, in [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);

float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
// Unit vector along v, or zero for a (near) zero vector.
Vector3 Normalized(const Vector3& v);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxDistance);
float Clamp01(float v);
float MoveTowards(float from, float to, float maxDelta);
// Shortest signed difference b - a of two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace Velmor
