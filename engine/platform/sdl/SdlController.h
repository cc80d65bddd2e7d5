#pragma once

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/platform/sdl/RumblePattern.h"

namespace Velmor {

// The game controller in use: the first one plugged in, replaced by another
// when it is unplugged. Needs SDL's game-controller subsystem (SdlWindow).
// Main thread only.
class SdlController {
public:
    SdlController();
    SdlController(const SdlController&) = delete;
    SdlController& operator=(const SdlController&) = delete;
    ~SdlController();

    // Handles controller plug and unplug events; ignores the rest.
    void Handle(const SDL_Event& event);
    bool Connected() const { return _controller != nullptr; }
    // The left stick, each axis in [-1, 1], +y down; zero without a controller.
    Vector2 LeftStick() const;
    // Runs the motors; does nothing without a controller or without rumble.
    void Rumble(const RumblePattern& pattern);

private:
    void OpenFirst();
    void Close();

    SDL_GameController* _controller = nullptr;
    SDL_JoystickID _id = -1;
};

}  // namespace Velmor
