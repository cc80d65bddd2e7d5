/*
 * Draws two centred panels in immediate mode: a notice with rows and an OK button, and a progress
 * bar over a filled screen. Nothing is kept between calls, so the caller draws the panel again
 * each frame for as long as it should show. Both go between ImGuiLayer's BeginFrame and EndFrame.
 */
#include "engine/ui/imgui/NoticePanel.h"

#include <imgui.h>

#include <algorithm>

#include "engine/ui/imgui/ImGuiLayer.h"

namespace Velmor {
namespace {

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration |
                                         ImGuiWindowFlags_AlwaysAutoResize |
                                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;

// Panels are laid out for a 720-pixel-high screen and scaled to the real one.
float ScreenScale() {
    return ImGui::GetIO().DisplaySize.y / 720.0f;
}

void CentreNextWindow() {
    const ImGuiIO& io = ImGui::GetIO();
    // The pivot of 0.5 puts the window's middle on the screen's middle. Applied every frame, so
    // the panel stays centred as its automatic size changes.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
}

}  // namespace

bool NoticePanel::Draw(const ImGuiLayer& fonts, const Notice& notice) {
    bool dismissed = false;
    const float scale = ScreenScale();
    CentreNextWindow();
    ImGui::PushFont(fonts.Bold());
    ImGui::SetNextWindowBgAlpha(0.92f);
    // End and PopFont run whatever Begin returns, as ImGui needs each Begin and PushFont matched.
    // The title also serves as the window's ID.
    if (ImGui::Begin(notice.title.c_str(), nullptr, kPanelFlags)) {
        ImGui::SetWindowFontScale(scale * 1.4f);
        ImGui::TextUnformatted(notice.title.c_str());
        ImGui::SetWindowFontScale(scale);
        ImGui::Spacing();
        // Fixes the table's width, which the button shares: on a 1440-pixel-high screen the scale
        // is 2 and both are 640 pixels wide.
        const float width = 320.0f * scale;
        if (ImGui::BeginTable("rows", 2, ImGuiTableFlags_SizingStretchProp, ImVec2(width, 0.0f))) {
            for (const auto& [name, value] : notice.rows) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(name.c_str());
                ImGui::TableNextColumn();
                // Amounts line up on the right.
                const float text = ImGui::CalcTextSize(value.c_str()).x;
                // In a 150-pixel column a 40-pixel text moves right by 110. One wider than the
                // column would give a negative shift, so it is held at 0 and starts at the
                // column's left.
                ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                                     std::max(0.0f, ImGui::GetColumnWidth() - text));
                ImGui::TextUnformatted(value.c_str());
            }
            ImGui::EndTable();
        }
        ImGui::Spacing();
        // True only in the frame the click lands, so the caller must act on the result at once.
        if (ImGui::Button("OK", ImVec2(width, 56.0f * scale)))
            dismissed = true;
    }
    ImGui::End();
    ImGui::PopFont();
    return dismissed;
}

void NoticePanel::DrawProgress(const ImGuiLayer& fonts, const std::string& title, float share) {
    const ImGuiIO& io = ImGui::GetIO();
    // The background list is drawn behind all windows, so this opaque fill hides the scene but not
    // the panel.
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), io.DisplaySize,
                                                  IM_COL32(24, 28, 40, 255));
    const float scale = ScreenScale();
    CentreNextWindow();
    ImGui::PushFont(fonts.Bold());
    ImGui::SetNextWindowBgAlpha(0.0f);
    if (ImGui::Begin("progress", nullptr, kPanelFlags)) {
        ImGui::SetWindowFontScale(scale * 1.2f);
        ImGui::TextUnformatted(title.c_str());
        ImGui::SetWindowFontScale(scale);
        ImGui::Spacing();
        // A share outside 0 to 1 shows as an empty or full bar.
        ImGui::ProgressBar(std::clamp(share, 0.0f, 1.0f), ImVec2(480.0f * scale, 40.0f * scale));
    }
    ImGui::End();
    ImGui::PopFont();
}

}  // namespace Velmor
