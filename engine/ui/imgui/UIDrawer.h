#pragma once

#include <set>
#include <string>
#include <vector>

#include <imgui.h>

#include "engine/core/Math.h"
#include "engine/ui/LabelLayout.h"

namespace Velmor {

class Button;
class Camera;
class ImGuiLayer;
class Scene;
class TouchJoystick;
class UILayout;
class WorldHints;
class WorldLabel;

// Draws the game's UI with ImGui's draw lists: world labels over the scene,
// then the canvases' images and texts, then the on-screen stick. Call between
// ImGuiLayer::BeginFrame and EndFrame. Main thread only.
class UIDrawer {
public:
    explicit UIDrawer(const ImGuiLayer& fonts) : _fonts(fonts) {}

    // Labels of `scene` seen through `camera` (none: nothing is drawn), laid
    // out together (LabelLayout) clear of the drawn elements of `hud`, far
    // ones first. `deltaSeconds` (real time) fades labels in.
    void DrawWorldLabels(const Scene& scene, const Camera* camera, const UILayout& hud,
                         const Vector2& screenSize, float deltaSeconds);
    // Pixels per label unit: labels are authored for a 720-pixel short side,
    // then grown by the player's UI scale.
    float LabelScale(const Vector2& screenSize) const;
    // The player's UI scale (1 = 100 %) for labels and hints.
    void SetUiScale(float scale) { _uiScale = scale; }

    // The labels of the last DrawWorldLabels with where they went (valid
    // until the scene changes), and the HUD rects they kept clear of.
    std::vector<LabelLayout::Report> LastLabels() const;
    const std::vector<UIRect::Rect>& LastPanels() const { return _panels; }
    // Refusals held over their thing, gains rising from theirs (below the HUD).
    void DrawHints(const WorldHints& hints, const Camera* camera, const Vector2& screenSize);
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
    // One label's geometry at one size, hung at a screen point.
    struct LabelShape {
        float fontSize = 0, gauge = 0, gaugeWidth = 0, icon = 0, gap = 0, width = 0, height = 0;
        float tail = 0;
        bool hasIcon = false, background = false, empty = true;
        ImVec2 textSize{0, 0}, min{0, 0}, boxMin{0, 0}, boxMax{0, 0};
        Vector2 extentMin{0.0f}, extentMax{0.0f};  // all it draws
    };
    LabelShape Measure(const WorldLabel& label, const Vector2& at, float scale) const;
    static LabelShape Moved(LabelShape shape, const Vector2& by);
    void DrawLabel(ImDrawList& list, const WorldLabel& label, const LabelShape& shape, float alpha);
    void WarnPicture(const std::string& picture);

    const ImGuiLayer& _fonts;
    float _uiScale = 1.0f;
    std::vector<LabelOrder> _order;
    std::vector<WorldLabel*> _labels;
    std::vector<LabelShape> _shapes;
    std::vector<LabelLayout::Candidate> _candidates;
    std::vector<UIRect::Rect> _panels;
    LabelLayout _solver;
    std::set<std::string> _warned;
};

}  // namespace Velmor
