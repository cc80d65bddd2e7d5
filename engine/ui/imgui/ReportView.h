#pragma once

namespace Velmor {

class ImGuiLayer;
class ReportPanel;

// Draws an open ReportPanel: a window over most of the screen with the
// panel's headline and its charts two to a row, each with a legend of the
// series' newest values. Draw between the UI layer's BeginFrame and EndFrame.
class ReportView {
public:
    // Returns false when the player closed the report in it this frame.
    static bool Draw(const ImGuiLayer& fonts, const ReportPanel& panel);
};

}  // namespace Velmor
