/*
 * Builds the engine's rotation and interpolation helpers on glm, taking and returning degrees
 * while glm works in radians. Euler and EulerAngles share one rotation order, so a change to
 * either must be matched in the other. LookRotation depends on Normalized returning exactly zero
 * for a very short vector.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

Quaternion Euler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * kDegToRad, Vector3{1, 0, 0});
    const Quaternion qy = glm::angleAxis(degrees.y * kDegToRad, Vector3{0, 1, 0});
    const Quaternion qz = glm::angleAxis(degrees.z * kDegToRad, Vector3{0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float degrees) {
    // fmod keeps the sign of its input: -30 stays -30 and then becomes 330, while 750 becomes 30.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // fmod can land on 360 after the add for tiny negatives.
    if (d >= 360.0f)
        d -= 360.0f;
    return d;
}

Vector3 EulerAngles(const Quaternion& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // For R = Ry * Rx * Rz: R[1][2] (row 1, column 2) = -sin(x). glm is column-major: m[col][row].
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Near 90 degrees of pitch both atan2 arguments shrink towards zero and yaw and roll cannot be
    // told apart. The limit is about 89.2 degrees.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDegToRad, Normalized(axis));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (SqrMagnitude(f) == 0.0f)
        return kIdentityRotation;
    Vector3 r = glm::cross(Normalized(up), f);
    // Up parallel to forward gives no right vector. For forward (0,1,0), crossing with the x axis
    // gives (0,0,1) instead.
    if (SqrMagnitude(r) < 1e-12f)
        r = glm::cross(Vector3{1, 0, 0}, f);
    r = Normalized(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    // The columns are where the x, y and z axes end up.
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence abs; min keeps rounding from pushing acos out of its
    // domain.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
float Magnitude(const Vector3& v) {
    return glm::length(v);
}
float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}

Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3{0.0f};
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxDistance) {
    const Vector3 d = to - from;
    const float len = glm::length(d);
    // Returns the target itself, so a step never overshoots. The zero test prevents a division by
    // zero when maxDistance is negative.
    if (len <= maxDistance || len == 0.0f)
        return to;
    return from + d / len * maxDistance;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float MoveTowards(float from, float to, float maxDelta) {
    if (std::abs(to - from) <= maxDelta)
        return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

float DeltaAngle(float a, float b) {
    // From 350 to 10 the difference is -340, which becomes 20; from 10 to 350 it is 340, which
    // becomes -20. Exactly -180 becomes 180.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d <= -180.0f)
        d += 360.0f;
    return d;
}

}  // namespace Velmor
