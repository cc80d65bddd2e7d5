/*
 * Works out the pixels in one canvas unit from the screen's size and the reference's.
 */
#include "engine/ui/UICanvas.h"

#include <algorithm>
#include <cmath>

namespace Velmor {

VELMOR_REGISTER_COMPONENT(UICanvas);

void UICanvas::Describe(TypeBuilder<UICanvas>& builder) {
    builder.Field("referenceResolution", &UICanvas::_referenceResolution)
        .Field("matchHeight", &UICanvas::_matchHeight)
        .Field("sortOrder", &UICanvas::_sortOrder)
        .Field("matchShortSide", &UICanvas::_matchShortSide);
}

float UICanvas::ScaleFor(const Vector2& screenSize) const {
    // The negated test also catches NaN.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f))
        return 1.0f;
    if (!(_referenceResolution.x > 0.0f && _referenceResolution.y > 0.0f))
        return 1.0f;
    if (_matchShortSide) {
        // With a 1280 by 720 reference, screens of 720 by 1280 and 1280 by 720 both give 1.
        return std::min(screenSize.x, screenSize.y) /
               std::min(_referenceResolution.x, _referenceResolution.y);
    }
    float match = std::isfinite(_matchHeight) ? std::clamp(_matchHeight, 0.0f, 1.0f) : 1.0f;
    // Blending in log space keeps a 2x wider and 2x taller screen symmetric.
    float byWidth = std::log2(screenSize.x / _referenceResolution.x);
    float byHeight = std::log2(screenSize.y / _referenceResolution.y);
    // Against that reference, a 2560 by 720 screen has logs 1 and 0, so a match of 0.5 gives about
    // 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace Velmor
