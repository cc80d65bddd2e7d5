/*
 * Connects a World to a desktop window: SDL events go in as keys, pointer and joystick input, and
 * the scene and its UI come out as a picture. A frame runs through PumpEvents, Render and Present,
 * and Capture belongs between the last two. Render builds the layout that the next PumpEvents
 * tests clicks against, and the pause menu it draws edits the settings that ApplySettings later
 * carries to the window. The pause flag decides on both sides what gets through: it holds back
 * game input and hides the report and the notice. Quitting is only noted in a flag, which
 * PumpEvents reports through its result.
 */
#include "engine/window/GameWindow.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Sounds.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessKeyboard.h"
#include "engine/platform/HeadlessSocialSdk.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/ControllerHaptics.h"
#include "engine/platform/sdl/SdlController.h"
#include "engine/platform/sdl/SdlKeys.h"
#include "engine/platform/sdl/WindowVisibility.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawInterpolation.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderList.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/ReportPanel.h"
#include "engine/ui/StickInput.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/WorldHints.h"
#include "engine/ui/imgui/DebugView.h"
#include "engine/ui/imgui/ImGuiLayer.h"
#include "engine/ui/imgui/NoticePanel.h"
#include "engine/ui/imgui/PauseMenu.h"
#include "engine/ui/imgui/ReportView.h"
#include "engine/ui/imgui/UIDrawer.h"

namespace Velmor {
namespace {

// The on-screen stick's reach, as a share of the window's height.
constexpr float kStickRadiusShare = 0.1f;
constexpr char kButtonSound[] = "button";

}  // namespace

// The order of construction matters: ImGui takes the window's handle and GL context, and the
// drawer takes the ImGui layer. The devices handed to the platform near the end are taken back by
// the destructor.
GameWindow::GameWindow(World& world, const Settings& settings)
    : _world(world), _settings(settings) {
    _models = std::make_unique<ModelLibrary>();
    std::error_code error;
    // With the error_code overload a folder that is missing or cannot be read gives false instead
    // of an exception, and the library simply loads nothing.
    if (!settings.modelsFolder.empty() &&
        std::filesystem::is_directory(settings.modelsFolder, error)) {
        _models->LoadFolder(settings.modelsFolder);
    }
    SdlWindow::Settings window = settings.window;
    // The player's saved choice replaces the vsync value in the caller's window settings.
    // Remembering it keeps the first ApplySettings from setting it again.
    window.vsync = _world.GetPlatform().GetSettings().vsync;
    _appliedVsync = window.vsync;
    _window = std::make_unique<SdlWindow>(window);
    _controller = std::make_unique<SdlController>();
    _renderer = std::make_unique<GlRenderer>();
    std::filesystem::path ini =
        settings.stateFolder.empty() ? std::filesystem::path() : settings.stateFolder / "imgui.ini";
    _imgui = std::make_unique<ImGuiLayer>(_window->Handle(), _window->Context(), ini);
    _drawer = std::make_unique<UIDrawer>(*_imgui);
    _list = std::make_unique<RenderList>();
    _layout = std::make_unique<UILayout>();
    _pointer = std::make_unique<UIPointer>();
    // Added after the physics module, so its step sees where physics put the bodies.
    _interpolation = _world.GetModule<DrawInterpolation>();
    // A world that already has the module keeps it, so the poses are not blended twice.
    if (!_interpolation)
        _interpolation = &_world.AddModule<DrawInterpolation>(_world);
    _visibility = std::make_unique<WindowVisibility>([this](bool shown) {
        if (HeadlessSocialSdk* sdk = _world.GetPlatform().SocialSdkDriver())
            sdk->SetGameShown(shown);
    });
    // Gives the world a real screen size before the first Render, for code that reads it earlier.
    _window->DrawableSize(_width, _height);
    _world.GetScreen().SetSize(_width, _height);
    _world.GetPlatform().SetHaptics(std::make_unique<ControllerHaptics>(*_controller));
    if (const SoundLibrary* sounds = _world.GetPlatform().Sounds(); sounds && settings.sound) {
        // A device that fails with AudioError costs the sound, not the game: the platform keeps
        // the audio it had. Other exceptions still leave the constructor.
        try {
            _world.GetPlatform().SetAudio(std::make_unique<SdlAudio>(*sounds));
        } catch (const AudioError& e) {
            Log::Info(std::string(e.what()) + "; the game plays without sound");
        }
    }
}

GameWindow::~GameWindow() {
    // The world outlives the controller the rumble needs and the device.
    _world.GetPlatform().SetHaptics(nullptr);
    _world.GetPlatform().SetAudio(nullptr);
    // Without this the last direction would stay set in a world that has lost its window.
    _world.GetPlatform().GetJoystick().Release();
    _world.GetScreen().SetSize(0, 0);
}

// Asking for the state already in force does nothing, so it neither closes the menu nor drops held
// input. A real change closes the menu both ways, which makes the next pause begin from a closed
// one.
void GameWindow::SetPaused(bool paused) {
    if (_paused == paused)
        return;
    _paused = paused;
    _menu.Close();
    _world.GetPlatform().GetAudio().Hush(HushReason::PauseMenu, paused);
    // Keys held at the switch would otherwise stay pressed in the world, and the player would keep
    // walking.
    ReleaseInput();
}

// Also used when focus is lost or the window is minimised, because the matching key-up may then go
// to another window. The joystick is let go only if this window drives it.
void GameWindow::ReleaseInput() {
    _pointer->Cancel();
    if (HeadlessKeyboard* keys = _world.GetPlatform().KeyboardDriver())
        keys->ReleaseAll();
    if (_settings.driveJoystick)
        _world.GetPlatform().GetJoystick().Release();
}

// The order of the checks is the priority: an open menu first, then fullscreen, the notice, pause,
// report and debug view, and last the game's keys. Commands act on the first press, not on
// repeats. With a notice open while playing, Escape closes the notice and a second Escape pauses.
void GameWindow::HandleKey(int scancode, bool down, bool repeat) {
    Key key = KeyFromScancode(static_cast<SDL_Scancode>(scancode));
    Velmor::Settings& settings = _world.GetPlatform().GetSettings();
    if (down && !repeat && _paused && _menu.TakeKey(key, settings))
        return;
    if (down && !repeat && key == Key::F11) {
        settings.fullscreen = !settings.fullscreen;
        ApplySettings();
        return;
    }
    if (down && !repeat && _notice && (key == Key::Escape || key == Key::Return)) {
        _notice.reset();
        return;
    }
    if (down && !repeat && key == Key::Escape) {
        SetPaused(!_paused);
        return;
    }
    // A player who bound Tab to walking keeps it for walking.
    const bool tabWalks =
        std::any_of(settings.moveKeys.begin(), settings.moveKeys.end(), [](const auto& keys) {
            return std::find(keys.begin(), keys.end(), Key::Tab) != keys.end();
        });
    if (down && !repeat && key == Key::Tab && !_paused && !tabWalks) {
        if (ReportPanel* report = _world.GetScene().Find<ReportPanel>())
            report->Toggle();
        return;
    }
    // Outside developer mode F3 falls through and reaches the game like an ordinary key.
    if (down && !repeat && key == Key::F3 && _world.GetPlatform().DeveloperMode()) {
        _debugView = !_debugView;
        return;
    }
    HeadlessKeyboard* keys = _world.GetPlatform().KeyboardDriver();
    if (!keys || key == Key::None || repeat)
        return;
    // Releases pass even while paused, presses do not. As repeats were dropped above, a key held
    // through a pause has to be pressed again before it counts.
    if (!down)
        keys->Release(key);
    else if (!_paused)
        keys->Press(key);
}

// Drains the whole queue, then applies settings and the stick once, so several events in a frame
// add up to one result. A Quit chosen in the menu during Render shows up in the next call's return
// value.
bool GameWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // ImGui and the controller see each event first, whatever is done with it below.
        bool uiWantsMouse = _imgui->ProcessEvent(event);
        _controller->Handle(event);
        // Mere mouse movement and key releases do not count as the player taking part; a moved pad
        // stick is noticed in UpdateStick.
        if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
            event.type == SDL_CONTROLLERBUTTONDOWN) {
            _playerTouched = true;
        }
        switch (event.type) {
            case SDL_QUIT:
                _quit = true;
                break;
            case SDL_WINDOWEVENT:
                // The minimised flag is kept up to date even when followFocus is off; that setting
                // governs just the input release and the visibility reports below.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    _minimised = true;
                if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                    event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    _minimised = false;
                }
                if (!_settings.followFocus)
                    break;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        ReleaseInput();
                        _visibility->SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        _visibility->SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        ReleaseInput();
                        _visibility->SetMinimised(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        _visibility->SetMinimised(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                HandleKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN,
                          event.key.repeat != 0);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Only a new press is held back by the pause or by ImGui. Moves and releases
                // always go on, so a press that began on the layout can end wherever the mouse is
                // by then.
                if (event.button.button == SDL_BUTTON_LEFT && !_paused && !uiWantsMouse) {
                    _pointer->Press(Vector2(event.button.x, event.button.y), *_layout);
                }
                break;
            case SDL_MOUSEMOTION:
                _pointer->Move(Vector2(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    _pointer->Release(Vector2(event.button.x, event.button.y), *_layout);
                }
                break;
            default:
                break;
        }
    }
    ApplySettings();
    UpdateStick();
    return !_quit;
}

// Runs on each pump, so the window is touched only where a setting differs from the value last
// applied. Audio and UI scale are passed on each time; 125 percent becomes 1.25.
void GameWindow::ApplySettings() {
    Platform& platform = _world.GetPlatform();
    const Velmor::Settings& settings = platform.GetSettings();
    platform.ApplyAudioSettings();
    if (_appliedFullscreen != settings.fullscreen) {
        _window->SetFullscreen(settings.fullscreen);
        _appliedFullscreen = settings.fullscreen;
    }
    if (_appliedVsync != settings.vsync) {
        _window->SetVsync(settings.vsync);
        _appliedVsync = settings.vsync;
    }
    _drawer->SetUiScale(static_cast<float>(settings.uiScalePercent) / 100.0f);
}

void GameWindow::UpdateStick() {
    // The reach is 72 pixels in a window 720 high. Below a height of 240 the floor of 24 takes
    // over, which also covers a height of 0.
    _pointer->Stick().SetRadius(std::max(static_cast<float>(_height) * kStickRadiusShare, 24.0f));
    Joystick& joystick = _world.GetPlatform().GetJoystick();
    if (_paused) {
        if (_settings.driveJoystick)
            joystick.Release();
        return;
    }
    Vector2 keys(0.0f);
    if (const HeadlessKeyboard* keyboard = _world.GetPlatform().KeyboardDriver())
        keys = StickInput::FromKeys(*keyboard, _world.GetPlatform().GetSettings().moveKeys);
    Vector2 stick = _controller->LeftStick();
    const Vector2 pad = StickInput::FromPad(stick.x, stick.y);
    // Stands before the driveJoystick test, so a pad counts as the player's touch even where this
    // window leaves the joystick alone.
    if (pad.x != 0.0f || pad.y != 0.0f)
        _playerTouched = true;
    if (!_settings.driveJoystick)
        return;
    Vector2 value = StickInput::Combine(_pointer->Stick().Active(), _pointer->Stick().Value(),
                                        StickInput::FromPad(stick.x, stick.y), keys);
    joystick.Set(value.x, value.y);
}

GameWindow::FrameStats GameWindow::Render(float poseDeltaSeconds) {
    FrameStats stats;
    // Measured anew each frame, so a resize needs no event of its own.
    _window->DrawableSize(_width, _height);
    _world.GetScreen().SetSize(_width, _height);
    // A window without area has nothing to show, and going on would divide by a zero height for
    // the aspect ratio.
    if (_width <= 0 || _height <= 0)
        return stats;
    const Vector2 screen(static_cast<float>(_width), static_cast<float>(_height));
    Scene& scene = _world.GetScene();
    // Bodies and the camera are drawn between their last two physics steps.
    _interpolation->Apply(_world.GetTime().FixedStepFraction());
    // The guard puts the true poses back on each way out, exceptions included, so the simulation
    // never continues from blended ones. It lasts to the end of the function, so labels and hints
    // are placed on the same poses as the drawn models.
    struct Restore {
        DrawInterpolation& interpolation;
        ~Restore() { interpolation.Restore(); }
    } restore{*_interpolation};

    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    auto start = Clock::now();
    _list->Build(scene, *_models, screen.x / screen.y, poseDeltaSeconds, _height);
    stats.gatherMs = since(start);
    start = Clock::now();
    // The time around this is what the CPU spends issuing the commands; the GPU may finish them
    // later.
    stats.drawCalls += _renderer->Draw(*_list, _width, _height);
    stats.instances = _list->InstanceCount();
    stats.sceneSubmitMs = since(start);
    start = Clock::now();

    stats.uiBackendMs = _imgui->BeginFrame();
    // Must come before the world labels, which keep clear of its elements. Clicks in the next
    // PumpEvents are tested against this same layout.
    _layout->Build(scene, screen,
                   static_cast<float>(_world.GetPlatform().GetSettings().uiScalePercent) / 100.0f);
    const Camera* camera = Camera::Main(scene);
    // The host's frame time (fixed for captures), so a capture fades labels in as play does.
    _drawer->DrawWorldLabels(scene, camera, *_layout, screen, _world.GetTime().UnscaledDeltaTime());
    if (const WorldHints* hints = _world.GetModule<WorldHints>())
        _drawer->DrawHints(*hints, camera, screen);
    // Later calls cover earlier ones: labels and hints lie under the canvases, and the stick lies
    // on top.
    _drawer->DrawCanvases(*_layout, _pointer->Held());
    _drawer->DrawStick(_pointer->Stick());
    if (const std::string problem = _world.Store().SaveProblem(); !problem.empty()) {
        // At a height of 1080 the text is about 30 pixels high and starts about 48 above the
        // bottom edge; under a height of 500 it stays at 14. The foreground list puts it above
        // ImGui's windows.
        const float size = std::max(14.0f, screen.y * 0.028f);
        UIDrawer::DrawText(*ImGui::GetForegroundDrawList(), _imgui->Bold(), size,
                           ImVec2(size * 0.6f, screen.y - size * 1.6f), IM_COL32(255, 210, 90, 255),
                           problem, true);
    }
    if (_debugView)
        DebugView::Draw(*_imgui, scene, _world.Store());
    // A pause hides the report without closing it, so it is back after resuming.
    if (ReportPanel* report = scene.Find<ReportPanel>(); report && report->IsOpen() && !_paused) {
        if (!ReportView::Draw(*_imgui, *report))
            report->SetOpen(false);
    }
    // The pause test comes before Draw, so a notice waits undrawn behind the menu and cannot be
    // dismissed there.
    if (_notice && !_paused && NoticePanel::Draw(*_imgui, *_notice)) {
        _notice.reset();
        Sounds::Play(_world, kButtonSound);
    }
    if (_paused) {
        // The menu edits the settings in place. Changed therefore needs nothing here: the next
        // PumpEvents applies them.
        switch (_menu.Draw(*_imgui, _world.GetPlatform().GetSettings())) {
            case PauseMenu::Choice::Resume:
                // Unpausing first lifts the pause menu's hush before the click sound is played.
                SetPaused(false);
                Sounds::Play(_world, kButtonSound);
                break;
            case PauseMenu::Choice::Report:
                SetPaused(false);
                Sounds::Play(_world, kButtonSound);
                // The report's turn in this frame has passed, so it appears with the next one.
                if (ReportPanel* report = scene.Find<ReportPanel>())
                    report->SetOpen(true);
                break;
            case PauseMenu::Choice::Quit:
                Sounds::Play(_world, kButtonSound);
                // The frame is still finished, which keeps BeginFrame paired with EndFrame.
                _quit = true;
                break;
            case PauseMenu::Choice::Changed:
            case PauseMenu::Choice::None:
                break;
        }
    }
    _imgui->EndFrame();
    // The clock started before BeginFrame, so its share is taken out: 5 ms in all with 2 ms in the
    // backend leaves 3 ms of building.
    stats.uiBuildMs = since(start) - stats.uiBackendMs;
    start = Clock::now();
    stats.drawCalls += _imgui->Submit();
    stats.uiSubmitMs = since(start);
    return stats;
}

// Draws and presents a complete frame of its own, so it must not be called between Render's
// BeginFrame and EndFrame. Pumping events keeps the window responsive during long work; a quit
// request is not returned here but stays in the flag for the caller's next PumpEvents.
void GameWindow::ShowProgress(const std::string& title, float share) {
    PumpEvents();
    _window->DrawableSize(_width, _height);
    if (_width > 0 && _height > 0) {
        _imgui->BeginFrame();
        NoticePanel::DrawProgress(*_imgui, title, share);
        _imgui->EndFrame();
        _imgui->Submit();
        Present();
    }
}

std::vector<LabelLayout::Report> GameWindow::LastLabels() const {
    return _drawer->LastLabels();
}

// Returns a copy, so the caller's list stays as it is when the drawer fills its own again.
std::vector<UIRect::Rect> GameWindow::LastPanels() const {
    return _drawer->LastPanels();
}

// Call after Render and before Present, since the back buffer's content is undefined once swapped.
// The size is the one last measured.
Screenshot GameWindow::Capture() const {
    return Screenshot::ReadBackBuffer(_width, _height);
}

void GameWindow::Present() {
    _window->Swap();
}

}  // namespace Velmor
