#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/FrameTimings.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/RunState.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace Velmor {

class GameObject;
class KeyValueStore;
class Platform;
class Scene;

// An engine service that takes part in the frame (physics, navigation...).
// Hooks run in the order modules were added.
class WorldModule {
public:
    virtual ~WorldModule() = default;
    // After a scene was loaded (all objects awoken) and before its first frame.
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    // Before a scene's objects are freed. Objects kept across loads (the
    // persistent scene) are not in it and go on living.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    // At the top of each fixed step, before the components' FixedUpdate.
    virtual void BeforeFixedStep() {}
    // In each fixed step, after the components' FixedUpdate.
    virtual void FixedStep(float /*fixedDeltaSeconds*/) {}
    // Each frame after Update, before routines and tweens (scaled seconds).
    virtual void AfterUpdate(float /*deltaSeconds*/) {}
};

// The running game: time, random source, store, routines, tweens, deferred
// work, modules, the loaded scene and the persistent scene. One World is
// current at a time (the last one constructed and not yet destroyed); engine
// code and components reach it through World::Current().
//
// The persistent scene holds the objects kept across scene loads
// (DontDestroyOnLoad). Every pass of a frame runs it first, then the loaded
// scene; Scene lookups (FindAll, Find, FindObject) see both, persistent
// objects first.
//
// One frame (Frame()):
//   1. input is polled by the host before calling Frame;
//   2. fixed steps for the elapsed game time: Start for new components,
//      FixedUpdate, module fixed steps (physics and its trigger events);
//   3. scene by scene, Start for new components, then Update; module
//      AfterUpdate (navigation);
//   4. routines resume; tweens advance;
//   5. LateUpdate;
//   6. deferred work (what it defers runs next frame); delayed destroys;
//      objects marked DontDestroyOnLoad move to the persistent scene; a
//      requested scene load;
//   7. the host renders (window mode only);
//   8. the host commits the store's writes (EndFrame()).
class World {
public:
    explicit World(KeyValueStore& store, std::uint32_t seed = 0);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The current world; calling it with none is a bug (asserts/throws).
    static World& Current();
    static World* TryCurrent();

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return _random; }
    // The seed the World was made with (a look derived from it repeats with the run).
    std::uint32_t Seed() const { return _seed; }
    Screen& GetScreen() { return _screen; }
    const Screen& GetScreen() const { return _screen; }
    KeyValueStore& Store() { return *_store; }
    // Analytics, haptics, keyboard, joystick and social SDK, as the host built
    // them and handed them over (SetPlatform). Throws std::logic_error when the
    // host gave none.
    Platform& GetPlatform();
    // The host builds the Platform (on GetTime()) and hands it over; the World
    // keeps it until its scenes are freed. Null takes it back.
    void SetPlatform(std::shared_ptr<Platform> platform) { _platform = std::move(platform); }
    bool HasPlatform() const { return _platform != nullptr; }
    TweenManager& Tweens() { return _tweens; }
    RoutineRunner& Routines() { return _routines; }

    // The loaded scene; an empty one until a scene is loaded.
    Scene& GetScene() { return *_scene; }
    // The objects kept across loads; lives as long as the World and is freed
    // after the loaded scene when the World goes. What is created in it is
    // kept too: a kept component that makes per-level objects makes them in
    // GetScene(), not in its own scene.
    Scene& GetPersistentScene() { return *_persistent; }
    // The scenes that run, in frame and lookup order: persistent, then loaded.
    std::span<Scene* const> Scenes() const { return {_scenes.data(), _sceneCount}; }
    // Replaces the scene at once with a new empty one (tests, loaders): the old
    // scene is unloaded, the signal bus reset, the deferred work dropped
    // (persistent objects lose their signal listeners and deferred work too)
    // and the run state replaced by what it carries over.
    // Routines and tweens of persistent objects go on. While the old scene's
    // objects are freed, GetScene() is already the new one.
    Scene& ResetScene(std::string name = "Scene");
    // Keeps `root`, a root object of the loaded scene, with its subtree and
    // components, routines and tweens across LoadScene and ResetScene: it moves
    // into the persistent scene at the next safe point (this frame's destroy
    // step, or before the loaded scene is replaced, whichever comes first);
    // until then it stays where it is. Physics bodies and navigation agents
    // on it go on working. Kept objects stay until destroyed. A kept object or
    // one already being destroyed is left alone. Throws std::logic_error for an
    // object with a parent (detach it first) or one that is in no scene of
    // this World.
    void DontDestroyOnLoad(GameObject& root);
    // The game's state for the run of the loaded scene (see RunState); nullptr
    // while the game has set none. Replaced after the loaded scene is, dropped
    // when the World goes. The World holds the lasting reference; the game may
    // hold another for the length of a call that can replace the scene.
    RunState* GetRunState() const { return _runState.get(); }
    void SetRunState(std::shared_ptr<RunState> state) { _runState = std::move(state); }
    // Tells the modules the current scene is complete (loaders call it).
    void SceneLoaded();
    // How build indices become scenes; set by the content layer.
    void SetSceneLoader(std::function<void(World&, int buildIndex)> loader) {
        _sceneLoader = std::move(loader);
    }
    // Requests the scene with this build index; it replaces the current one at
    // the end of this frame's destroy step (at once when no frame is running).
    void LoadScene(int buildIndex);

    // Queues `work` for the next deferred-work step (after the updates).
    void Defer(std::function<void()> work);
    // Runs the queued work now (tests; the frame calls it in step 6).
    void RunDeferred();

    // Runs steps 2 to 6 of one frame with `deltaSeconds` of real time.
    void Frame(float deltaSeconds);
    // Step 8: commits the store's writes of this frame.
    void EndFrame();
    // What each step of Frame and EndFrame has cost so far (wall clock).
    const FrameTimings& Timings() const { return _timings; }
    // Inside Frame (steps 2 to 6); false between frames, where input is polled.
    bool InFrame() const { return _inFrame; }
    void ResetTimings() { _timings.Reset(); }

    // Errors thrown by component callbacks are caught per call and handed here;
    // the default logs them. Tests may install a recorder.
    void SetErrorHandler(std::function<void(const std::string&)> handler) {
        _errorHandler = std::move(handler);
    }
    void ReportError(const std::string& where, const std::exception& error);

    // A scene whose start-up fails cannot run. When the host asks for it, the
    // first error thrown by an Awake or Start of a freshly loaded scene (from
    // ResetScene to the end of the scene's first frame) is kept here instead
    // of going to the error handler ("Start: ..."), and later ones of that
    // scene are dropped; the host ends the run with it. Off by default (tests
    // and tools see every error). The first such error stays for the World's
    // life: a start-up scene may fail in the frame that loads the next one.
    struct SceneStartFailure {
        int buildIndex = -1;  // of the scene that failed (-1: not from the build list)
        std::string message;  // "Start: ..."; empty while none failed
    };
    void SetStopOnSceneStartErrors(bool stop) { _stopOnStartErrors = stop; }
    const SceneStartFailure& SceneStartError() const { return _sceneStartError; }
    // Runs `call`, reporting (not propagating) what it throws.
    template <class F>
    void Guarded(const char* where, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            ReportError(where, e);
        }
    }

    template <class M, class... Args>
    M& AddModule(Args&&... args) {
        auto m = std::make_unique<M>(std::forward<Args>(args)...);
        M& ref = *m;
        _modules.push_back({std::type_index(typeid(M)), std::move(m)});
        return ref;
    }
    template <class M>
    M* GetModule() const {
        for (const auto& [type, m] : _modules) {
            if (type == std::type_index(typeid(M)))
                return static_cast<M*>(m.get());
        }
        return nullptr;
    }

    // Fixed steps run for at most this much game time per frame, so a slow
    // frame does not snowball.
    static constexpr int kMaxFixedStepsPerFrame = 8;

private:
    void ApplySceneLoad();
    void ApplyPersistentMoves();
    // Tells the modules the scene in `slot` goes and takes it out of Scenes().
    std::unique_ptr<Scene> TakeScene(std::unique_ptr<Scene>& slot);
    void FreeScene(std::unique_ptr<Scene> scene);
    void RefreshScenes();
    template <class F>
    void ForEachScene(F&& pass);

    KeyValueStore* _store;
    Time _time;
    Random _random;
    std::uint32_t _seed = 0;
    Screen _screen;
    std::shared_ptr<Platform> _platform;
    TweenManager _tweens;
    RoutineRunner _routines;
    std::vector<std::function<void()>> _deferred;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldModule>>> _modules;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<Scene> _persistent;
    std::array<Scene*, 2> _scenes{};
    std::size_t _sceneCount = 0;
    std::vector<Ref<GameObject>> _keepOnLoad;
    std::function<void(World&, int)> _sceneLoader;
    std::function<void(const std::string&)> _errorHandler;
    std::shared_ptr<RunState> _runState;
    FrameTimings _timings;
    SceneStartFailure _sceneStartError;
    enum class StartWatch { Off, Loading, FirstFrame } _startWatch = StartWatch::Off;
    bool _stopOnStartErrors = false;
    int _pendingLoad = -1;
    bool _inFrame = false;
    World* _previous = nullptr;
};

}  // namespace Velmor
