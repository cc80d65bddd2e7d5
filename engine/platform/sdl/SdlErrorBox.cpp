#include "engine/platform/sdl/SdlErrorBox.h"

#include <SDL.h>

namespace Velmor {

bool SdlErrorBox::Show(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

}  // namespace Velmor
