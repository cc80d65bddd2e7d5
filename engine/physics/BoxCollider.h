#pragma once

#include "engine/physics/Collider.h"

namespace Velmor {

// A box footprint: `size` (local units, scaled by the object's scale) around
// Collider::Center, turned with the object's yaw. Only size.x and size.z count;
// a side shorter than 1 cm is kept at 1 cm.
class BoxCollider final : public Collider {
public:
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);

    Footprint MakeFootprint(const Vector3& lossyScale) const override;

    static void Describe(TypeBuilder<BoxCollider>& builder);
    static std::string Validate(const BoxCollider& box);

private:
    Vector3 _size{1.0f};
};

}  // namespace Velmor
