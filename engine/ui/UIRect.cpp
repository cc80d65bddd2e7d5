/*
 * Turns anchors, pivot, position and size into a pixel rect inside a parent's.
 */
#include "engine/ui/UIRect.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(UIRect);

void UIRect::Describe(TypeBuilder<UIRect>& builder) {
    builder.Field("anchorMin", &UIRect::_anchorMin)
        .Field("anchorMax", &UIRect::_anchorMax)
        .Field("pivot", &UIRect::_pivot)
        .Field("position", &UIRect::_position)
        .Field("size", &UIRect::_size);
}

UIRect::Rect UIRect::Layout(const Rect& parent, float scale) const {
    Vector2 span = parent.Size();
    Vector2 lo = parent.min + span * _anchorMin;
    Vector2 hi = parent.min + span * _anchorMax;
    // Parent 0 to 1000 wide, anchors and pivot 0.5, position 10, size 100, scale 2: size 200, min
    // 500 + 20 - 100 = 420, max 620.
    Vector2 size = (hi - lo) + _size * scale;
    Vector2 anchorPoint = lo + (hi - lo) * _pivot;
    Vector2 min = anchorPoint + _position * scale - size * _pivot;
    return Rect{min, min + size};
}

}  // namespace Velmor
