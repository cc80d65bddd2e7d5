#include "engine/platform/sdl/SdlWindow.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace Velmor {
namespace {

// SDL's own messages go to the game's log at their real weight, not to stderr
// under SDL's labels.
void LogFromSdl(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_ERROR)
        Log::Error(std::string("SDL: ") + message);
    else if (priority == SDL_LOG_PRIORITY_WARN)
        Log::Warning(std::string("SDL: ") + message);
    else if (priority == SDL_LOG_PRIORITY_INFO)
        Log::Info(std::string("SDL: ") + message);
}

// The Wayland client library cannot connect without an absolute runtime folder
// (or an absolute display path), and says so on stderr as an "error:" although
// the next video driver then serves well. When it cannot connect, SDL is asked
// for its other drivers, in its own order, so the probe never runs. A driver
// chosen in SDL_VIDEODRIVER is left alone.
void SkipUnreachableWayland() {
    auto absolute = [](const char* name) {
        const char* value = std::getenv(name);
        return value && value[0] == '/';
    };
    if (std::getenv("SDL_VIDEODRIVER") || absolute("XDG_RUNTIME_DIR") ||
        absolute("WAYLAND_DISPLAY")) {
        return;
    }
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (name == "wayland" || name == "dummy")
            continue;
        if (!drivers.empty())
            drivers += ',';
        drivers += name;
    }
    if (!drivers.empty())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

SDL_Window* Create(const SdlWindow::Settings& settings, bool multisample) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
    return SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            settings.width, settings.height, flags);
}

}  // namespace

SdlWindow::SdlWindow(const Settings& settings) {
    // Keep the desktop's compositor running and let a press on an unfocused
    // window act at once.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_LogSetOutputFunction(LogFromSdl, nullptr);
    SkipUnreachableWayland();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        throw WindowError(
            std::string("cannot open a window: ") + SDL_GetError() +
            " (is a display available? for a run without one use --headless, or xvfb-run)");
    }
    bool multisample = settings.multisample;
    _window = Create(settings, multisample);
    if (_window)
        _context = SDL_GL_CreateContext(_window);
    if (!_context && multisample) {
        // Some drivers refuse multisampled default framebuffers: retry without.
        if (_window)
            SDL_DestroyWindow(_window);
        multisample = false;
        _window = Create(settings, multisample);
        if (_window)
            _context = SDL_GL_CreateContext(_window);
    }
    if (!_window || !_context) {
        std::string why = SDL_GetError();
        if (_window)
            SDL_DestroyWindow(_window);
        SDL_Quit();
        throw WindowError("cannot create an OpenGL 3.3 core context: " + why +
                          " (install the Mesa drivers, e.g. libgl1-mesa-dri)");
    }
    SDL_GL_MakeCurrent(_window, _context);
    if (epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        SDL_Quit();
        throw WindowError("the OpenGL driver offers less than version 3.3");
    }
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync) {
        Log::Info(std::string("vsync is not available here: ") + SDL_GetError());
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    _rendererName =
        std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
    if (multisample)
        glEnable(GL_MULTISAMPLE);
}

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_Quit();
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

bool SdlWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == Fullscreen())
        return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
    }
}

void SdlWindow::SetVsync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
        Log::Info(std::string("vsync is not available here: ") + SDL_GetError());
}

}  // namespace Velmor
