/*
 * Gives each press to either a button or the stick, and clicks on release only if the held button
 * is still the topmost one there.
 */
#include "engine/ui/UIPointer.h"

#include "engine/ui/Button.h"
#include "engine/ui/UILayout.h"

namespace Velmor {

void UIPointer::Press(const Vector2& point, const UILayout& layout) {
    Cancel();
    if (Button* button = layout.ButtonAt(point)) {
        _held = Ref<Button>(button);
        return;
    }
    _stick.Press(point);
}

void UIPointer::Move(const Vector2& point) {
    _stick.Drag(point);
}

bool UIPointer::Release(const Vector2& point, const UILayout& layout) {
    _stick.Release();
    Button* held = _held.Get();
    // Cleared before Click, so code the click runs finds nothing held.
    _held.Reset();
    return held && layout.ButtonAt(point) == held && held->Click();
}

void UIPointer::Cancel() {
    _stick.Release();
    _held.Reset();
}

}  // namespace Velmor
