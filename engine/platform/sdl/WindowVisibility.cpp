/*
 * Both setters read Shown() before changing their flag, then let Notify compare it with the new
 * state. An empty callback is skipped.
 */
#include "engine/platform/sdl/WindowVisibility.h"

namespace Velmor {

void WindowVisibility::SetFocused(bool focused) {
    bool was = Shown();
    _focused = focused;
    Notify(was);
}

void WindowVisibility::SetMinimised(bool minimised) {
    bool was = Shown();
    _minimised = minimised;
    Notify(was);
}

void WindowVisibility::Notify(bool wasShown) {
    if (Shown() != wasShown && _onShownChanged)
        _onShownChanged(Shown());
}

}  // namespace Velmor
