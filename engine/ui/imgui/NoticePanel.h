#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Velmor {

class ImGuiLayer;

// What a notice says: a title, then rows of a name and its value.
struct Notice {
    std::string title;
    std::vector<std::pair<std::string, std::string>> rows;
};

// The window's own screens that are no part of the game: a notice over the
// game (dismissed with its OK button) and the progress screen drawn while the
// host works before the first frame. Draw between ImGuiLayer's BeginFrame and EndFrame.
class NoticePanel {
public:
    // Draws `notice` centred; true when the player pressed OK.
    static bool Draw(const ImGuiLayer& fonts, const Notice& notice);
    // Fills the screen and draws `title` over a bar filled to `share` (0 to 1).
    static void DrawProgress(const ImGuiLayer& fonts, const std::string& title, float share);
};

}  // namespace Velmor
