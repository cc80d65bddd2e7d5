#pragma once

#include <filesystem>
#include <string>

#include <SDL.h>
#include <imgui.h>

namespace Velmor {

// Dear ImGui over an SDL window's OpenGL context: the context, the backends
// and the fonts (DejaVu Sans regular and bold when found, else the built-in
// font). Its settings file lives at `iniFile` (the state folder), never the
// working folder; it is created 0600 and a link in its place is refused.
// One at a time; needs the window's context current.
class ImGuiLayer {
public:
    // Glyphs are rasterised at this size and scaled for smaller text.
    static constexpr float kFontPixels = 48.0f;

    ImGuiLayer(SDL_Window* window, SDL_GLContext context, const std::filesystem::path& iniFile);
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
    ~ImGuiLayer();

    // Feeds one event to the UI; true when the UI keeps the mouse for itself
    // (a menu window is under it).
    bool ProcessEvent(const SDL_Event& event);
    // Starts the frame's UI; returns the milliseconds spent in the window
    // backends (the display server's round trips for mouse and window state).
    double BeginFrame();
    // Ends the frame's UI (the CPU side: ImGui's own work).
    void EndFrame();
    // Submits the ended frame to OpenGL; returns the draw calls it made.
    int Submit();

    ImFont* Regular() const { return _regular; }
    ImFont* Bold() const { return _bold; }
    bool WantsMouse() const;
    // Whether a system font was found (else the built-in one is used).
    bool HasSystemFont() const { return _systemFont; }

private:
    void LoadSettings();
    void SaveSettings();
    void WarnSettings(const std::string& message);

    std::filesystem::path _iniFile;
    std::string _iniSaved;  // the file's contents as last read or written
    bool _iniWarned = false;
    ImFont* _regular = nullptr;
    ImFont* _bold = nullptr;
    bool _systemFont = false;
};

}  // namespace Velmor
