#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

// Where a UI element sits, relative to the rect of the nearest UIRect above it
// (or the whole screen under a canvas). Coordinates run x right and y down;
// anchors and the pivot are fractions of a rect, (0, 0) its top-left.
//   anchorMin, anchorMax  the part of the parent the element spans (equal
//                         anchors: a point, the usual case);
//   pivot                 the point of the element that `position` places;
//   position              canvas units from the anchors' pivot point;
//   size                  canvas units added to the anchors' span.
class UIRect final : public Component {
public:
    struct Rect {
        Vector2 min;  // top-left, pixels
        Vector2 max;  // bottom-right, pixels
        Vector2 Size() const { return max - min; }
        Vector2 Centre() const { return (min + max) * 0.5f; }
        bool Contains(const Vector2& p) const {
            return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
        }
    };

    const Vector2& AnchorMin() const { return _anchorMin; }
    const Vector2& AnchorMax() const { return _anchorMax; }
    const Vector2& Pivot() const { return _pivot; }
    const Vector2& Position() const { return _position; }
    const Vector2& Size() const { return _size; }
    void SetAnchors(const Vector2& min, const Vector2& max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(const Vector2& pivot) { _pivot = pivot; }
    void SetPosition(const Vector2& position) { _position = position; }
    void SetSize(const Vector2& size) { _size = size; }

    // This element's rect in pixels inside `parent`, at `scale` pixels per unit.
    Rect Layout(const Rect& parent, float scale) const;

    static void Describe(TypeBuilder<UIRect>& builder);

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _position{0.0f, 0.0f};
    Vector2 _size{100.0f, 100.0f};
};

}  // namespace Velmor
