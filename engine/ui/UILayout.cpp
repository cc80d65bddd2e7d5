/*
 * Flattens the object trees under the enabled canvases into one list of elements with pixel rects,
 * then answers hit tests from it. Build gathers and sorts the canvases and Visit walks each tree,
 * handing every object's rect down as its children's parent. ButtonAt reads the list the last
 * Build left, and counts on its order being the draw order.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICanvas.h"

namespace Velmor {
namespace {

template <class T>
T* Usable(const GameObject& object) {
    T* c = object.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

}  // namespace

void UILayout::Build(const Scene& scene, const Vector2& screenSize, float uiScale) {
    _elements.clear();
    _canvases.clear();
    for (UICanvas* canvas : scene.FindAll<UICanvas>()) {
        if (canvas->Enabled())
            _canvases.push_back(canvas);
    }
    // Stable, so canvases with equal sort orders keep the order FindAll gave them.
    std::stable_sort(_canvases.begin(), _canvases.end(), [](const UICanvas* a, const UICanvas* b) {
        return a->SortOrder() < b->SortOrder();
    });
    const UIRect::Rect screen{Vector2(0.0f), screenSize};
    for (UICanvas* canvas : _canvases) {
        Visit(canvas->GetTransform(), screen, canvas->ScaleFor(screenSize) * uiScale, true);
    }
}

void UILayout::Visit(Transform& transform, const UIRect::Rect& parent, float scale,
                     bool isCanvasRoot) {
    GameObject& object = transform.GetGameObject();
    if (!object.ActiveSelf())
        return;
    // Presence alone counts, so a disabled nested canvas still keeps its subtree out of the outer
    // one.
    if (!isCanvasRoot && object.GetComponent<UICanvas>())
        return;
    UIRect::Rect rect = parent;
    if (const UIRect* r = Usable<UIRect>(object))
        rect = r->Layout(parent, scale);
    Image* image = Usable<Image>(object);
    Text* text = Usable<Text>(object);
    Button* button = Usable<Button>(object);
    if (image || text || button)
        _elements.push_back({&object, rect, scale, image, text, button});
    for (Transform* child : transform.Children())
        Visit(*child, rect, scale, false);
}

Button* UILayout::ButtonAt(const Vector2& point) const {
    // Walks backwards because the last element drawn is on top. A button that is not interactable
    // is passed over, so one beneath it can still be hit.
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
        if (it->button && it->button->Interactable() && it->rect.Contains(point))
            return it->button;
    }
    return nullptr;
}

}  // namespace Velmor
