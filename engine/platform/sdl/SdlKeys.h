#pragma once

#include <SDL.h>

#include "engine/platform/Key.h"

namespace Velmor {

// The engine key at a physical key position; Key::None for keys the engine
// does not name.
Key KeyFromScancode(SDL_Scancode scancode);

}  // namespace Velmor
