/*
 * Keeps at most one controller open, with its pointer and instance id set and cleared together.
 * Construction and plug events scan for a device; losing the held one closes it and scans again.
 * Reading the stick and rumbling both check the pointer first, so they can be called at any time.
 */
#include "engine/platform/sdl/SdlController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Velmor {

SdlController::SdlController() {
    OpenFirst();
}

SdlController::~SdlController() {
    Close();
}

void SdlController::OpenFirst() {
    // A device that fails to open leaves the pointer null, so the scan moves on to the next index.
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        _controller = SDL_GameControllerOpen(i);
        if (_controller) {
            // Device indices shift as devices come and go, and removal events carry the instance
            // id, so that is what is kept.
            _id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_controller));
            const char* name = SDL_GameControllerName(_controller);
            Log::Info(std::string("game controller: ") + (name ? name : "unnamed"));
        }
    }
}

void SdlController::Close() {
    if (_controller)
        SDL_GameControllerClose(_controller);
    _controller = nullptr;
    _id = -1;
}

void SdlController::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && !_controller) {
        OpenFirst();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && event.cdevice.which == _id) {
        // Close must come first: OpenFirst does nothing while the pointer is still set.
        Close();
        OpenFirst();
    }
}

Vector2 SdlController::LeftStick() const {
    if (!_controller)
        return Vector2(0.0f);
    // Full negative travel is -32768 / 32767, just below -1, which the clamp brings back to -1.
    auto axis = [this](SDL_GameControllerAxis a) {
        // Axes run -32768..32767; the negative side is one step longer.
        return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(_controller, a)) / 32767.0f,
                          -1.0f, 1.0f);
    };
    return Vector2(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY));
}

void SdlController::Rumble(const RumblePattern& pattern) {
    if (!_controller)
        return;
    SDL_GameControllerRumble(_controller, RumblePattern::MotorLevel(pattern.low),
                             RumblePattern::MotorLevel(pattern.high), pattern.milliseconds);
}

}  // namespace Velmor
