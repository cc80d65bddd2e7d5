#pragma once

#include <stdexcept>
#include <string>

#include <SDL.h>

namespace Velmor {

// The window could not be opened (no display, no OpenGL 3.3); the message says
// what is missing.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An SDL window with a current OpenGL 3.3 core context. Owns SDL's video and
// game-controller subsystems for its lifetime; one at a time. Main thread only.
class SdlWindow {
public:
    struct Settings {
        std::string title;  // the game names itself
        int width = 1280;
        int height = 720;
        bool vsync = true;
        bool resizable = true;
        bool multisample = true;
    };

    // Throws WindowError.
    explicit SdlWindow(const Settings& settings);
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    SDL_Window* Handle() const { return _window; }
    SDL_GLContext Context() const { return _context; }
    // The drawable size in pixels.
    void DrawableSize(int& width, int& height) const;
    bool Fullscreen() const;
    // Borderless full screen on the current display, or a window.
    void SetFullscreen(bool on);
    // Whether each swap waits for the display's refresh.
    void SetVsync(bool on);
    void Swap() { SDL_GL_SwapWindow(_window); }
    const std::string& Renderer() const { return _rendererName; }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::string _rendererName;
};

}  // namespace Velmor
