#include "engine/ui/imgui/DebugView.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/DebugPanel.h"
#include "engine/ui/imgui/ImGuiLayer.h"

namespace Velmor {
namespace {

// Sizes in pixels at a 720-pixel-high screen.
constexpr float kMargin = 12.0f;
constexpr float kGap = 8.0f;
// The UI font is rasterised large and drawn at half size; debug rows are smaller still.
constexpr float kFontScale = 0.62f;

// Draws one panel window with its top-right corner at `topRight`; returns the
// height it took (0 on the frame it first measures itself).
float Window(const ImGuiLayer& fonts, const std::string& title, const std::vector<DebugRow>& rows,
             ImVec2 topRight, float scale) {
    ImGui::SetNextWindowPos(topRight, ImGuiCond_Always, ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.82f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    float height = 0.0f;
    // The title is the window's ID too: two panels on objects of one name share a window.
    if (ImGui::Begin(title.c_str(), nullptr, flags)) {
        ImGui::SetWindowFontScale(scale * kFontScale);
        if (rows.empty())
            ImGui::TextDisabled("(nothing)");
        if (!rows.empty() && ImGui::BeginTable("rows", 2, ImGuiTableFlags_SizingFixedFit)) {
            for (const DebugRow& row : rows) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextDisabled("%s", row.name.c_str());
                ImGui::TableNextColumn();
                ImGui::PushFont(fonts.Bold());
                ImGui::TextUnformatted(row.value.c_str());
                ImGui::PopFont();
            }
            ImGui::EndTable();
        }
        height = ImGui::GetWindowSize().y;
    }
    ImGui::End();
    return height;
}

}  // namespace

void DebugView::Draw(const ImGuiLayer& fonts, const Scene& scene, const KeyValueStore& store) {
    const ImGuiIO& io = ImGui::GetIO();
    const float scale = io.DisplaySize.y / 720.0f;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10.0f * scale, 6.0f * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f * scale, 2.0f * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f * scale, 1.0f * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f * scale);
    ImVec2 at(io.DisplaySize.x - kMargin * scale, kMargin * scale);
    for (const DebugPanel* panel : scene.FindAll<DebugPanel>())
        at.y += Window(fonts, panel->Title(), panel->Rows(), at, scale) + kGap * scale;
    Window(fonts, "Store", StoreRows(store), at, scale);
    ImGui::PopStyleVar(4);
}

}  // namespace Velmor
