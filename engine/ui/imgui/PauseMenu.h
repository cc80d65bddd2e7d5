#pragma once

#include <optional>
#include <string>

#include "engine/platform/Key.h"
#include "engine/platform/Settings.h"

namespace Velmor {

class ImGuiLayer;

// The menu Esc opens, centred over the game: Resume, Report (the scene's
// report panel) and Quit, and what a player sets (volumes, mute, UI scale, full screen, vsync, the
// movement keys, colour-safe rooms, game speed, earning while away), changed in place in the
// Settings it is given. Its own size ignores the UI scale, so it always fits to set the scale back.
class PauseMenu {
public:
    enum class Choice { None, Resume, Report, Quit, Changed };

    // Draws the menu for this frame (between BeginFrame and EndFrame) and
    // returns what the player did in it.
    Choice Draw(const ImGuiLayer& fonts, Settings& settings);

    // A movement key's button was clicked: the next key pressed is bound
    // there (Escape cancels). Returns true when the key was taken by the menu.
    bool Listening() const { return _listening.has_value(); }
    bool TakeKey(Key key, Settings& settings);
    // Closing the menu forgets a key it was waiting for.
    void Close();

private:
    struct Slot {
        MoveDirection direction;
        int slot;
    };
    std::optional<Slot> _listening;
    std::string _refusal;
};

}  // namespace Velmor
