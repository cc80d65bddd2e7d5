#pragma once

#include "engine/core/Object.h"
#include "engine/ui/TouchJoystick.h"

namespace Velmor {

class Button;
class UILayout;

// Routes one pointer (the mouse, or a finger) between the UI and the stick: a
// press on a button holds that button and clicks it when released over it; a
// press anywhere else brings up the on-screen stick there. Main thread only.
class UIPointer {
public:
    TouchJoystick& Stick() { return _stick; }
    const TouchJoystick& Stick() const { return _stick; }

    void Press(const Vector2& point, const UILayout& layout);
    void Move(const Vector2& point);
    // Returns whether a button was clicked.
    bool Release(const Vector2& point, const UILayout& layout);
    // Drops the press without clicking (focus lost, pause).
    void Cancel();
    // The button being held down, if any (drawn pressed).
    Button* Held() const { return _held.Get(); }

private:
    TouchJoystick _stick;
    Ref<Button> _held;
};

}  // namespace Velmor
