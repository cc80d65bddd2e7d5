#pragma once

namespace Velmor {

class ImGuiLayer;

// The small menu Esc opens: Resume, Report (the scene's report panel) and
// Quit, centred over the game.
class PauseMenu {
public:
    enum class Choice { None, Resume, Report, Quit };

    // Draws the menu for this frame (between BeginFrame and EndFrame) and
    // returns what the player chose in it.
    static Choice Draw(const ImGuiLayer& fonts);
};

}  // namespace Velmor
