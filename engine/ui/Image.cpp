/*
 * Describes an image's fields to the type builder and bounds the fill amount.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Image);

void Image::Describe(TypeBuilder<Image>& builder) {
    builder.Field("picture", &Image::_picture)
        .Field("color", &Image::_color)
        .Field("fill", &Image::_fill)
        .Field("fillAmount", &Image::_fillAmount)
        .Field("fillClockwise", &Image::_fillClockwise);
}

void Image::SetFillAmount(float amount) {
    // Infinity is dropped, not clamped: after 0.4 it leaves 0.4, while 1.7 becomes 1.
    if (std::isfinite(amount))
        _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace Velmor
