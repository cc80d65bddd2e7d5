/*
 * Gives a circle collider its footprint in the x–z plane and checks its authored radius. SetRadius
 * does not validate, so MakeFootprint handles negative, tiny and non-finite values itself.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

VELMOR_REGISTER_COMPONENT(CircleCollider);

void CircleCollider::Describe(TypeBuilder<CircleCollider>& builder) {
    Collider::Describe(builder);
    builder.Field("radius", &CircleCollider::_radius);
}

std::string CircleCollider::Validate(const CircleCollider& circle) {
    if (!(circle._radius > 0.0f) || !std::isfinite(circle._radius)) {
        return "radius: give the circle's radius in local units, above 0";
    }
    return ValidateCenter(circle);
}

void CircleCollider::SetRadius(float radius) {
    if (radius == _radius)
        return;
    _radius = radius;
    ShapeChanged();
}

Collider::Footprint CircleCollider::MakeFootprint(const Vector3& lossyScale) const {
    constexpr float kMinRadius = 0.005f;
    // A circle cannot stretch, so the larger scale wins: radius 0.5 at x scale 2 and z scale -3
    // becomes 1.5. The center still scales by each axis separately.
    const float scale = std::max(std::abs(lossyScale.x), std::abs(lossyScale.z));
    Footprint footprint;
    footprint.circle = true;
    footprint.center = {Center().x * lossyScale.x, Center().z * lossyScale.z};
    const float radius = std::abs(_radius) * scale;
    footprint.radius = std::isfinite(radius) && radius > kMinRadius ? radius : kMinRadius;
    return footprint;
}

}  // namespace Velmor
