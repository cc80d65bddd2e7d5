#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AwayRun.h"
#include "engine/content/ContentRoot.h"
#include "engine/platform/Settings.h"

namespace Velmor {
class AnalyticsSink;
class InputRecorder;
class SoundLibrary;
class InputReplayer;
class SceneManager;
class SqliteKeyValueStore;
class World;
}  // namespace Velmor

namespace Bellhop {

// The running game as every mode builds it: the progress store in the data
// folder, the World (seeded) with the engine modules and the Platform built
// here (analytics into the data folder's file), and the SceneManager over the
// content folder with every content file checked.
// A mode then loads the first scene and runs frames: Frame (World::Frame with
// the input recorded or replayed), its own rendering (window only),
// World::EndFrame (which commits the store's writes).
// With --record the input of every frame goes to the replay file; with
// --replay the file's seed, scene, developer mode and starting store replace
// the command line's and the store's, and its input that of the player.
// A player's launch (a window, or AppOptions::Away) stamps "LastRun" with the
// wall-clock second every frame (recorded, and a replay writes the recorded
// stamps). Such a launch that finds time away to pay for
// (AwayPlan) runs it in a World of its own with RunAway before the first scene
// loads; a recording keeps how many frames that ran, and its replay runs them again.
// The Platform's settings come from the settings file (window runs; headless
// ones use the defaults, so a seeded run repeats anywhere) with the --set
// overrides on top; the game speed setting multiplies each frame's time.
class GameHost {
public:
    // Gives a world one engine service (physics, navigation...).
    using ModuleInstaller = void (*)(Velmor::World& world);
    // The services every world gets, in the order they hook into the frame.
    static const std::vector<ModuleInstaller>& ModuleInstallers();

    // The seed of a run given none, so that headless runs repeat by default.
    static constexpr std::uint32_t kDefaultSeed = 0;
    // The music loop of content/sounds.json, playing from the first scene on.
    static constexpr const char* kMusic = "music";

    // `options.Paths` must be filled and created. Throws Velmor::StorageError
    // when the store cannot be opened, Velmor::ContentError when the content
    // folder or any file in it is unusable (content/sounds.json included when
    // there is one), ReplayError when the replay file cannot be played here or
    // the recording cannot be started (nothing has run then), Velmor::SettingsError
    // when a --set movement key clashes with the settings file's keys.
    explicit GameHost(const AppOptions& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Velmor::World& GetWorld() { return *_world; }
    // True when the store still holds writes that did not commit (the last
    // commit failed): the run ends with progress lost and exits 1.
    bool ProgressUnsaved() const;
    Velmor::SceneManager& Scenes() { return *_scenes; }

    // Runs one frame of `deltaSeconds` real seconds; a replay supplies the
    // frame time and the input itself (the argument is ignored), a recording
    // writes the input as the frame begins. Illegal once ReplayFinished.
    void Frame(float deltaSeconds);
    // A replay ran out of frames (--frames may end it sooner); false without one.
    bool ReplayFinished() const;
    // Ends the recording (its end line). Empty when there is none or it is
    // whole; else one line saying why the file is incomplete (the run exits 1).
    std::string FinishRecording();
    // The run for the time away this launch makes before its first frame
    // (from the store and the clock, or from the replay); nullopt for none.
    const std::optional<AwayFrames>& PlannedAway() const { return _away; }
    // Runs the hotel for PlannedAway() in a World of its own over the same
    // store, as a headless run of as many frames of kAwayFrameSeconds with the
    // same seed would, calling `progress` with the share done now and then,
    // and returns what it earned; nullopt when nothing was planned. Call once,
    // before LoadFirstScene. Throws Velmor::ContentError when its scene cannot start.
    std::optional<AwayEarnings> RunAway(const std::function<void(double share)>& progress = {});

    // Starts the music and loads the --scene file when one was given, else
    // the build list's start-up scene. Throws Velmor::ContentError (also when an Awake threw).
    void LoadFirstScene();

    // Window: writes the settings file when the player changed a setting since
    // the last write (the pause menu); a failed write is said once and tried
    // again at the next change. Headless runs never touch the file.
    void SaveSettingsIfChanged();

    // Call after each frame: throws Velmor::ContentError naming the scene file
    // when a scene loaded so far failed to start (an Awake or Start threw in
    // its first frame), since the game cannot run from it.
    void CheckSceneStarted() const;

private:
    // A World as every mode runs it: platform, engine modules, the scenes of
    // the content folder. Analytics go to `analytics`, or are kept in memory.
    std::unique_ptr<Velmor::World> MakeWorld(std::unique_ptr<Velmor::AnalyticsSink> analytics,
                                             Velmor::SceneManager*& scenes) const;
    void StampLastRun(std::int64_t wallClockSeconds);

    std::unique_ptr<Velmor::SqliteKeyValueStore> _store;  // outlives the world
    std::optional<Velmor::ContentRoot> _content;
    std::shared_ptr<const Velmor::SoundLibrary> _sounds;
    std::uint32_t _seed = kDefaultSeed;
    bool _developerMode = false;
    std::optional<AwayFrames> _away;
    std::int64_t _lastRunStamped = 0;
    bool _wallClock = false;  // a player's launch (AppOptions::Away), not a replay
    std::unique_ptr<Velmor::World> _world;
    Velmor::SceneManager* _scenes = nullptr;  // owned by the world
    std::optional<std::filesystem::path> _sceneFile;
    std::unique_ptr<Velmor::InputRecorder> _recorder;
    std::unique_ptr<Velmor::InputReplayer> _replayer;
    // Empty for headless runs: they play with the defaults and --set only.
    std::filesystem::path _settingsFile;
    Velmor::Settings _settingsOnFile;
    Velmor::Settings _settingsStarted;
    Velmor::Settings _settingsWritten;
    bool _settingsWriteFailed = false;
};

// A replay file that cannot be played here (damaged, cut off, from another
// version, into a store holding other progress) or a recording that cannot be
// started; one line that says what to do.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Bellhop
