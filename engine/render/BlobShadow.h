#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

// A soft dark disc on the ground under a character or prop. It stays at
// `groundHeight` (world y) below the object's position and fades and shrinks
// as the object rises above the ground, up to `fadeHeight` where it is gone.
class BlobShadow final : public Component {
public:
    float Radius() const { return _radius; }
    float Opacity() const { return _opacity; }
    float GroundHeight() const { return _groundHeight; }
    float FadeHeight() const { return _fadeHeight; }
    void SetRadius(float radius) { _radius = radius; }

    // Radius and opacity for an object whose origin is `heightAboveGround`
    // over the ground (negative counts as 0); both 0 once fully faded.
    struct Footprint {
        float radius;
        float opacity;
    };
    Footprint At(float heightAboveGround) const;

    static void Describe(TypeBuilder<BlobShadow>& builder);

private:
    float _radius = 0.45f;
    float _opacity = 0.4f;
    float _groundHeight = 0.0f;
    float _fadeHeight = 4.0f;
};

}  // namespace Velmor
