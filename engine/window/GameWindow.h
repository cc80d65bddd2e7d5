#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/ui/LabelLayout.h"
#include "engine/ui/imgui/NoticePanel.h"
#include "engine/ui/imgui/PauseMenu.h"

namespace Velmor {

class DrawInterpolation;
class GlRenderer;
class ImGuiLayer;
class ModelLibrary;
class RenderList;
class SdlController;
class UIDrawer;
class UILayout;
class UIPointer;
class WindowVisibility;
class World;
struct Screenshot;

// The window half of the engine for one World: an SDL window with OpenGL,
// the scene renderer, the UI (canvases, world labels, the on-screen stick and
// the pause menu) and input. It writes into the world's Platform: keys into
// its keyboard driver, the two stick values into its joystick (the on-screen
// stick, a controller's left stick or WASD/arrows), focus changes into the
// social SDK driver (its hide-game callback fires on focus loss or
// minimising, and again on return) and installs controller rumble as its
// haptics, and the sound device as its audio (hushed while the pause menu
// is open; its buttons click). The player's settings (the Platform's) hold
// each frame: volumes, full screen, vsync, the UI scale of the HUD, labels and
// hints, the movement keys. F11 toggles full screen; Esc opens and closes the pause menu;
// Tab opens and closes the scene's report panel (ReportPanel), drawn over the running game; in
// developer mode only, F3 opens and closes the debug view (the scene's debug
// panels and the store's keys).
// The World must outlive this window. Main thread only.
class GameWindow {
public:
    struct Settings {
        SdlWindow::Settings window;
        // ImGui's settings file goes here (the state folder).
        std::filesystem::path stateFolder;
        // content/models of the content folder; a missing folder means no models.
        std::filesystem::path modelsFolder;
        // False while something else holds the joystick (the autopilot).
        bool driveJoystick = true;
        // False for scripted captures: losing the focus does not hide the game.
        bool followFocus = true;
        // Open the sound device (the Platform's sound library plays there);
        // false keeps the recorded sounds of headless runs.
        bool sound = true;
    };
    struct FrameStats {
        int drawCalls = 0;
        std::size_t instances = 0;
        // Wall time of each part of Render. The engine's own work is
        // gathering the scene and building the UI; submitting either to
        // OpenGL is the driver's (with a software driver, its vertex and
        // triangle work runs here too), and the UI backends' queries of
        // mouse and window state are the display server's.
        double gatherMs = 0.0;
        double sceneSubmitMs = 0.0;
        double uiBuildMs = 0.0;  // without uiBackendMs
        double uiBackendMs = 0.0;
        double uiSubmitMs = 0.0;
    };

    // Throws WindowError (no display, no OpenGL 3.3) or ModelFileError.
    GameWindow(World& world, const Settings& settings);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    // Gives the world its headless haptics back.
    ~GameWindow();

    // Handles the pending events and sets the joystick. Returns false once
    // the player closed the window or chose Quit.
    bool PumpEvents();
    // The pause menu is open: the host should not run game frames.
    bool Paused() const { return _paused; }
    void SetPaused(bool paused);

    // Draws the world's scene and UI into the back buffer, with bodies and
    // cameras between their last two physics steps (DrawInterpolation). Model
    // poses move by `poseDeltaSeconds` (game time; 0 while paused).
    FrameStats Render(float poseDeltaSeconds);
    // Draws, instead of the game, `title` over a bar filled to `share` (0 to
    // 1) and presents it, handling the window's events as PumpEvents does (a
    // close is kept: the next PumpEvents returns false). For work the host
    // does before the first frame.
    void ShowProgress(const std::string& title, float share);
    // Shows `notice` over the game from the next Render until the player
    // presses its OK button, Enter or Esc (which then does not pause).
    void ShowNotice(Notice notice) { _notice = std::move(notice); }
    bool NoticeShown() const { return _notice.has_value(); }

    // The world labels of the last Render and the HUD rects they kept clear of.
    std::vector<LabelLayout::Report> LastLabels() const;
    std::vector<UIRect::Rect> LastPanels() const;
    // Reads what Render drew (call before Present).
    Screenshot Capture() const;
    void Present();

    // Whether the window writes the joystick (Settings::driveJoystick). The
    // host turns it on when the player takes the stick back from the autopilot.
    void SetDriveJoystick(bool drive) { _settings.driveJoystick = drive; }
    // True once the player has pressed a key or a mouse or controller button,
    // or moved a controller's stick out of its dead zone, since the window opened.
    bool PlayerTouched() const { return _playerTouched; }

    // Minimised: nothing shows, so the host may idle instead of drawing.
    bool Minimised() const { return _minimised; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& RendererName() const { return _window->Renderer(); }

private:
    void HandleKey(int scancode, bool down, bool repeat);
    void UpdateStick();
    void ReleaseInput();
    // Puts the Platform's settings into effect: volumes, full screen, vsync, UI scale.
    void ApplySettings();

    World& _world;
    Settings _settings;
    std::unique_ptr<SdlWindow> _window;
    std::unique_ptr<SdlController> _controller;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<ImGuiLayer> _imgui;
    std::unique_ptr<UIDrawer> _drawer;
    std::unique_ptr<ModelLibrary> _models;
    std::unique_ptr<RenderList> _list;
    std::unique_ptr<UILayout> _layout;
    std::unique_ptr<UIPointer> _pointer;
    std::unique_ptr<WindowVisibility> _visibility;
    DrawInterpolation* _interpolation = nullptr;  // a module of the world
    PauseMenu _menu;
    std::optional<bool> _appliedFullscreen;
    std::optional<bool> _appliedVsync;
    int _width = 0;
    int _height = 0;
    bool _paused = false;
    bool _quit = false;
    bool _minimised = false;
    bool _debugView = false;
    std::optional<Notice> _notice;
    bool _playerTouched = false;
};

}  // namespace Velmor
