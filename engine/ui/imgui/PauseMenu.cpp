/*
 * Draws the pause menu in immediate mode: each frame the widgets read the given settings, write
 * edits straight back, and one choice is returned for the caller to act on. Rebinding a movement
 * key spans several frames through _listening: a click on a key button in Draw fills it, and a
 * later TakeKey empties it, tries the binding and leaves its answer in _refusal for the next Draw
 * to show. Close drops both, so a half-finished rebind does not outlive the menu.
 */
#include "engine/ui/imgui/PauseMenu.h"

#include <imgui.h>

#include <string>

#include "engine/platform/SettingsFile.h"
#include "engine/ui/imgui/ImGuiLayer.h"

namespace Velmor {
namespace {

// Indexed by the numeric value of MoveDirection, so the order must follow that enum, with a name
// for each value below Count.
constexpr const char* kDirectionNames[] = {"Up", "Down", "Left", "Right"};

}  // namespace

PauseMenu::Choice PauseMenu::Draw(const ImGuiLayer& fonts, Settings& settings) {
    Choice choice = Choice::None;
    ImGuiIO& io = ImGui::GetIO();
    // The background list lies behind every ImGui window, so this dims what is already drawn there
    // and leaves the menu bright.
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), io.DisplaySize,
                                                  IM_COL32(10, 10, 20, 110));
    // Height alone sets the size: 1 on a 720-pixel-high screen, 1.5 at 1080.
    const float scale = io.DisplaySize.y / 720.0f;
    // Resume, Report and Quit share one row as wide as the sliders below.
    const ImVec2 button(174.0f * scale, 44.0f * scale);
    // The half pivot puts the window's middle on the screen's middle, and repeating it each frame
    // keeps it there as the contents resize the window.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::PushFont(fonts.Bold());
    ImGui::SetNextWindowBgAlpha(0.92f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings;
    // An edit only fills a choice that is still None, while the three buttons assign theirs
    // outright. A press of Quit is therefore never hidden by an edit in the same frame.
    auto changed = [&choice](bool edited) {
        if (edited && choice == Choice::None)
            choice = Choice::Changed;
    };
    if (ImGui::Begin("Paused", nullptr, flags)) {
        ImGui::SetWindowFontScale(scale * 1.4f);
        ImGui::TextUnformatted("Paused");
        ImGui::SetWindowFontScale(scale * 0.8f);
        ImGui::Spacing();
        if (ImGui::Button("Resume", button))
            choice = Choice::Resume;
        ImGui::SameLine();
        if (ImGui::Button("Report", button))
            choice = Choice::Report;
        ImGui::SameLine();
        if (ImGui::Button("Quit", button))
            choice = Choice::Quit;
        ImGui::Separator();
        // Side by side on a landscape screen, one above the other on an upright one.
        const bool wide = io.DisplaySize.x >= io.DisplaySize.y;
        // Grouping makes the whole column one item, so the SameLine after it sets the key column
        // beside all of it and not beside the last checkbox.
        ImGui::BeginGroup();
        ImGui::PushItemWidth(260.0f * scale);

        // Volumes are stored from 0 to 1 and shown as percent, so 0.35 reads 35. Writing back only
        // on an edit keeps an untouched volume free of rounding drift.
        float music = settings.musicVolume * 100.0f;
        if (ImGui::SliderFloat("Music", &music, 0.0f, 100.0f, "%.0f %%")) {
            settings.musicVolume = music / 100.0f;
            changed(true);
        }
        float effects = settings.effectsVolume * 100.0f;
        if (ImGui::SliderFloat("Effects", &effects, 0.0f, 100.0f, "%.0f %%")) {
            settings.effectsVolume = effects / 100.0f;
            changed(true);
        }
        changed(ImGui::Checkbox("Mute", &settings.muted));
        // AlwaysClamp also holds a number typed into the slider within 75 to 200; without it ImGui
        // limits only dragging.
        changed(ImGui::SliderInt("UI scale", &settings.uiScalePercent, 75, 200, "%d %%",
                                 ImGuiSliderFlags_AlwaysClamp));
        changed(ImGui::Checkbox("Full screen", &settings.fullscreen));
        ImGui::SameLine();
        changed(ImGui::Checkbox("Vsync", &settings.vsync));
        changed(ImGui::Checkbox("Colour-safe rooms", &settings.colourSafe));
        ImGui::TextUnformatted("Game speed");
        for (int speed = 1; speed <= 3; ++speed) {
            ImGui::SameLine();
            const std::string label = std::to_string(speed) + "x";
            changed(ImGui::RadioButton(label.c_str(), &settings.gameSpeed, speed));
        }
        changed(ImGui::Checkbox("Earn while away", &settings.earnWhileAway));
        ImGui::PopItemWidth();
        ImGui::EndGroup();

        if (wide)
            ImGui::SameLine(0.0f, 30.0f * scale);
        else
            ImGui::Separator();
        ImGui::BeginGroup();
        ImGui::TextUnformatted("Movement keys");
        ImGui::TextUnformatted("(click one, then press a key)");
        const ImVec2 keyButton(120.0f * scale, 0.0f);
        for (int d = 0; d < static_cast<int>(MoveDirection::Count); ++d) {
            // Several buttons can carry the same text, such as "-", and ImGui derives identity
            // from the label. The direction and slot ids keep their clicks apart.
            ImGui::PushID(d);
            ImGui::TextUnformatted(kDirectionNames[d]);
            for (int slot = 0; slot < 2; ++slot) {
                // Measured from the group's left edge.
                ImGui::SameLine((80.0f + static_cast<float>(slot) * 130.0f) * scale);
                ImGui::PushID(slot);
                const bool waiting = _listening && static_cast<int>(_listening->direction) == d &&
                                     _listening->slot == slot;
                const Key key =
                    settings.moveKeys[static_cast<std::size_t>(d)][static_cast<std::size_t>(slot)];
                const std::string text = waiting
                                             ? std::string("press a key")
                                             : std::string(key == Key::None ? "-" : KeyName(key));
                // A click while another slot waits simply moves the wait here. This frame's label
                // is already chosen, so "press a key" appears on the next one.
                if (ImGui::Button(text.c_str(), keyButton)) {
                    _listening = Slot{static_cast<MoveDirection>(d), slot};
                    _refusal.clear();
                    changed(true);
                }
                ImGui::PopID();
            }
            ImGui::PopID();
        }
        if (_listening)
            ImGui::TextUnformatted("Escape keeps the key as it was");
        if (!_refusal.empty()) {
            // The window sizes itself to its contents, so an unwrapped message would stretch it
            // sideways.
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 300.0f * scale);
            ImGui::TextColored(ImVec4(1.0f, 0.75f, 0.35f, 1.0f), "%s", _refusal.c_str());
            ImGui::PopTextWrapPos();
        }
        ImGui::EndGroup();
    }
    // End must follow Begin even when Begin returned false, which is why it stands outside the
    // branch.
    ImGui::End();
    ImGui::PopFont();
    return choice;
}

// False means no slot was waiting and the key is still the caller's to use. Otherwise the wait
// ends with this one key, whether it is bound, refused or Escape.
bool PauseMenu::TakeKey(Key key, Settings& settings) {
    if (!_listening)
        return false;
    // Copied out first, because the reset destroys the stored slot.
    const Slot slot = *_listening;
    _listening.reset();
    if (key == Key::Escape)
        return true;
    // An empty answer wipes an older message, since Draw shows only a non-empty one.
    _refusal = SettingsFile::BindMoveKey(settings, slot.direction, slot.slot, key);
    return true;
}

void PauseMenu::Close() {
    _listening.reset();
    _refusal.clear();
}

}  // namespace Velmor
