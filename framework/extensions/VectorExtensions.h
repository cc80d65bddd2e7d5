#pragma once

#include "engine/core/Math.h"

namespace Quorvel::Extensions {

// Vector helpers; each returns a new vector.
class VectorExtensions {
public:
    static Velmor::Vector3 XY(const Velmor::Vector3& v) { return {v.x, v.y, 0.0f}; }
    static Velmor::Vector3 XZ(const Velmor::Vector3& v) { return {v.x, 0.0f, v.z}; }
    static Velmor::Vector3 YZ(const Velmor::Vector3& v) { return {0.0f, v.y, v.z}; }
    static Velmor::Vector3 Abs(const Velmor::Vector3& v);
    // Each component within the matching components of `min` and `max`.
    static Velmor::Vector3 Clamp(const Velmor::Vector3& v, const Velmor::Vector3& min,
                                 const Velmor::Vector3& max);
    static Velmor::Vector3 Clamp(const Velmor::Vector3& v, float min, float max);
    // `v` scaled down to length `max` when it is longer.
    static Velmor::Vector3 ClampLength(const Velmor::Vector3& v, float max);
};

}  // namespace Quorvel::Extensions
