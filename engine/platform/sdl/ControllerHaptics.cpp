/*
 * Translates a haptic kind into motor strengths for the controller, then hands the unchanged kind
 * to the second sink if there is one.
 */
#include "engine/platform/sdl/ControllerHaptics.h"

#include "engine/platform/sdl/RumblePattern.h"
#include "engine/platform/sdl/SdlController.h"

namespace Velmor {

void ControllerHaptics::Pulse(HapticKind kind) {
    _controller.Rumble(RumblePattern::For(kind));
    if (_also)
        _also->Pulse(kind);
}

}  // namespace Velmor
