/*
 * Gives a box collider its footprint in the x–z plane and checks its authored size. Validate
 * reports bad authored values, while SetSize accepts what it is given and leaves HalfSide to keep
 * the footprint usable.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

VELMOR_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Describe(TypeBuilder<BoxCollider>& builder) {
    Collider::Describe(builder);
    builder.Field("size", &BoxCollider::_size);
}

std::string BoxCollider::Validate(const BoxCollider& box) {
    const Vector3& s = box._size;
    // The negated comparisons also catch NaN. Height only has to be finite, as the footprint
    // ignores it.
    if (!(s.x > 0.0f) || !(s.z > 0.0f) || !std::isfinite(s.x) || !std::isfinite(s.z) ||
        !std::isfinite(s.y)) {
        return "size: give the box's width (x) and depth (z) in local units, above 0";
    }
    return ValidateCenter(box);
}

void BoxCollider::SetSize(const Vector3& size) {
    if (size == _size)
        return;
    _size = size;
    ShapeChanged();
}

namespace {

// A side of -3 gives 1.5; 0.004, NaN or infinity gives the minimum, 0.005.
float HalfSide(float side) {
    constexpr float kMinHalfSide = 0.005f;
    const float half = std::abs(side) / 2.0f;
    return std::isfinite(half) && half > kMinHalfSide ? half : kMinHalfSide;
}

}  // namespace

Collider::Footprint BoxCollider::MakeFootprint(const Vector3& lossyScale) const {
    Footprint footprint;
    footprint.center = {Center().x * lossyScale.x, Center().z * lossyScale.z};
    footprint.halfExtents = {HalfSide(_size.x * lossyScale.x), HalfSide(_size.z * lossyScale.z)};
    return footprint;
}

}  // namespace Velmor
