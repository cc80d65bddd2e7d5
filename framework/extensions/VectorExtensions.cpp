/*
 * Computes component-wise and length-based limits on vectors without changing the input.
 */
#include "framework/extensions/VectorExtensions.h"

#include <algorithm>
#include <cmath>

namespace Quorvel::Extensions {

Velmor::Vector3 VectorExtensions::Abs(const Velmor::Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Velmor::Vector3 VectorExtensions::Clamp(const Velmor::Vector3& v, const Velmor::Vector3& min,
                                        const Velmor::Vector3& max) {
    // Not std::clamp: crossed bounds are the caller's business, not undefined.
    auto one = [](float x, float lo, float hi) { return std::max(lo, std::min(x, hi)); };
    // With crossed bounds the lower one wins: x = 5, lo = 10, hi = 0 gives min 0, then max 10.
    return {one(v.x, min.x, max.x), one(v.y, min.y, max.y), one(v.z, min.z, max.z)};
}

Velmor::Vector3 VectorExtensions::Clamp(const Velmor::Vector3& v, float min, float max) {
    return Clamp(v, Velmor::Vector3{min}, Velmor::Vector3{max});
}

Velmor::Vector3 VectorExtensions::ClampLength(const Velmor::Vector3& v, float max) {
    const float length = Velmor::Magnitude(v);
    // Also returns a zero vector before the division when `max` is 0.
    if (length <= max)
        return v;
    // Length 10 with `max` 5 divides by 2, leaving length 5.
    return v / (length / max);
}

}  // namespace Quorvel::Extensions
