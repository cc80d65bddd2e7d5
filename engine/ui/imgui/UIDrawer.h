#pragma once

#include <set>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/core/Math.h"

namespace Velmor {

class Button;
class Camera;
class ImGuiLayer;
class Scene;
class TouchJoystick;
class UILayout;

// Draws the game's UI with ImGui's draw lists: world labels over the scene,
// then the canvases' images and texts, then the on-screen stick. Call between
// ImGuiLayer::BeginFrame and EndFrame. Main thread only.
class UIDrawer {
public:
    explicit UIDrawer(const ImGuiLayer& fonts) : _fonts(fonts) {}

    // Labels of `scene` seen through `camera` (none: nothing is drawn), far ones first.
    void DrawWorldLabels(const Scene& scene, const Camera* camera, const Vector2& screenSize);
    void DrawCanvases(const UILayout& layout, const Button* held);
    void DrawStick(const TouchJoystick& stick);

    // Text with an optional dark outline; `position` is its top-left.
    static void DrawText(ImDrawList& list, ImFont* font, float size, const ImVec2& position,
                         ImU32 color, const std::string& text, bool outline);
    // A rounded box over [min, max] with a tail of `tail` pixels pointing down from its middle.
    static void DrawBubble(ImDrawList& list, const ImVec2& min, const ImVec2& max, float tail,
                           ImU32 color);

private:
    struct LabelOrder {
        Vector3 at;  // screen pixels; z is the depth
        std::size_t index;
    };
    void WarnPicture(const std::string& picture);

    const ImGuiLayer& _fonts;
    std::vector<LabelOrder> _order;
    std::set<std::string> _warned;
};

}  // namespace Velmor
