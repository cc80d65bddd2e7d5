#pragma once

#include "engine/physics/Collider.h"

namespace Velmor {

// A circle footprint of `radius` (local units) around Collider::Center, scaled
// by the larger of the object's x and z scale. Kept at 5 mm at the least.
class CircleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    Footprint MakeFootprint(const Vector3& lossyScale) const override;

    static void Describe(TypeBuilder<CircleCollider>& builder);
    static std::string Validate(const CircleCollider& circle);

private:
    float _radius = 0.5f;
};

}  // namespace Velmor
