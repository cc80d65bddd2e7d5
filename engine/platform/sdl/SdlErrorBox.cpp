/*
 * Shows a blocking error box and returns nothing on success, or SDL's error text when it could not
 * be shown.
 */
#include "engine/platform/sdl/SdlErrorBox.h"

#include <SDL.h>

namespace Velmor {

std::optional<std::string> SdlErrorBox::Show(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0)
        return std::nullopt;
    return std::string(SDL_GetError());
}

}  // namespace Velmor
