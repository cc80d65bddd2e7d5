#include "engine/ui/imgui/PauseMenu.h"

#include <imgui.h>

#include "engine/ui/imgui/ImGuiLayer.h"

namespace Velmor {

PauseMenu::Choice PauseMenu::Draw(const ImGuiLayer& fonts) {
    Choice choice = Choice::None;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), io.DisplaySize,
                                                  IM_COL32(10, 10, 20, 110));
    const float scale = io.DisplaySize.y / 720.0f;
    const ImVec2 button(260.0f * scale, 56.0f * scale);
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::PushFont(fonts.Bold());
    ImGui::SetNextWindowBgAlpha(0.92f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::Begin("Paused", nullptr, flags)) {
        ImGui::SetWindowFontScale(scale * 1.4f);
        ImGui::TextUnformatted("Paused");
        ImGui::SetWindowFontScale(scale);
        ImGui::Spacing();
        if (ImGui::Button("Resume", button))
            choice = Choice::Resume;
        if (ImGui::Button("Report", button))
            choice = Choice::Report;
        if (ImGui::Button("Quit", button))
            choice = Choice::Quit;
    }
    ImGui::End();
    ImGui::PopFont();
    return choice;
}

}  // namespace Velmor
