#pragma once

#include "engine/platform/ErrorBox.h"

namespace Velmor {

// SDL's simple message box: modal, with one OK button. Needs no open window
// and no SDL_Init, so it also serves errors met before the game's window.
class SdlErrorBox final : public ErrorBox {
public:
    std::optional<std::string> Show(const std::string& title, const std::string& text) override;
};

}  // namespace Velmor
