#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIRect.h"

namespace Velmor {

class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
class UICanvas;

// The screen-space UI of a scene laid out for one screen size: every active
// object under an active UICanvas that carries an Image, Text or Button, with
// its rect in pixels, in draw order (canvases by sort order, then depth first
// through the hierarchy, so later siblings draw on top). An object without a
// UIRect fills its parent's rect. A canvas below another is laid out on its
// own, not twice. Pointers stay valid until the scene changes; rebuild each
// frame. Main thread only.
class UILayout {
public:
    struct Element {
        GameObject* object;
        UIRect::Rect rect;
        float scale;  // pixels per canvas unit
        Image* image;
        Text* text;
        Button* button;
    };

    // `uiScale` is the player's UI scale (1 = 100 %), on top of each canvas's own.
    void Build(const Scene& scene, const Vector2& screenSize, float uiScale = 1.0f);
    const std::vector<Element>& Elements() const { return _elements; }
    // The topmost button that takes clicks and whose rect holds `point`.
    Button* ButtonAt(const Vector2& point) const;

private:
    void Visit(Transform& transform, const UIRect::Rect& parent, float scale, bool isCanvasRoot);

    std::vector<Element> _elements;
    std::vector<UICanvas*> _canvases;  // kept to spare a per-frame allocation
};

}  // namespace Velmor
