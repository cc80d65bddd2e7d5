/*
 * Registers the shadow's authored fields and works out the disc's size and darkness from the
 * object's height above ground.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

VELMOR_REGISTER_COMPONENT(BlobShadow);

void BlobShadow::Describe(TypeBuilder<BlobShadow>& builder) {
    builder.Field("radius", &BlobShadow::_radius)
        .Field("opacity", &BlobShadow::_opacity)
        .Field("groundHeight", &BlobShadow::_groundHeight)
        .Field("fadeHeight", &BlobShadow::_fadeHeight);
}

BlobShadow::Footprint BlobShadow::At(float heightAboveGround) const {
    if (!std::isfinite(heightAboveGround))
        return {0.0f, 0.0f};
    float h = std::max(heightAboveGround, 0.0f);
    // A fade height of zero or less avoids the division: the blob is full on the ground and gone
    // at any height above it.
    float left =
        _fadeHeight > 0.0f ? 1.0f - std::min(h / _fadeHeight, 1.0f) : (h > 0.0f ? 0.0f : 1.0f);
    if (left <= 0.0f)
        return {0.0f, 0.0f};
    // Lifted objects cast a smaller, lighter blob, not a vanishing one at once.
    return {std::max(_radius, 0.0f) * (0.6f + 0.4f * left),
            std::clamp(_opacity, 0.0f, 1.0f) * left};
}

}  // namespace Velmor
