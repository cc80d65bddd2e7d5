#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/FrameTimings.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace Velmor {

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
    // Before a scene's objects are freed.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    // In each fixed step, after the components' FixedUpdate.
    virtual void FixedStep(float /*fixedDeltaSeconds*/) {}
    // Each frame after Update, before routines and tweens (scaled seconds).
    virtual void AfterUpdate(float /*deltaSeconds*/) {}
};

// The running game: time, random source, store, routines, tweens, deferred
// work, modules and the current scene. One World is current at a time (the
// last one constructed and not yet destroyed); engine code and components reach
// it through World::Current().
//
// One frame (Frame()):
//   1. input is polled by the host before calling Frame;
//   2. fixed steps for the elapsed game time: Start for new components,
//      FixedUpdate, module fixed steps (physics and its trigger events);
//   3. Start for new components, then Update; module AfterUpdate (navigation);
//   4. routines resume; tweens advance;
//   5. LateUpdate;
//   6. deferred work (what it defers runs next frame); delayed destroys; a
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
    KeyValueStore& Store() { return *_store; }
    // Analytics, haptics, keyboard, joystick and social SDK; headless forms
    // until the host replaces them. Lives as long as the World.
    Platform& GetPlatform() { return *_platform; }
    TweenManager& Tweens() { return _tweens; }
    RoutineRunner& Routines() { return _routines; }

    // The loaded scene; an empty one until a scene is loaded.
    Scene& GetScene() { return *_scene; }
    // Replaces the scene at once with a new empty one (tests, loaders): the old
    // scene is unloaded and the signal bus reset.
    Scene& ResetScene(std::string name = "Scene");
    // Tells the modules the current scene is complete (loaders call it).
    void SceneLoaded();
    // How build indices become scenes; set by the content layer.
    void SetSceneLoader(std::function<void(World&, int buildIndex)> loader) { _sceneLoader = std::move(loader); }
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
    void ResetTimings() { _timings.Reset(); }

    // Errors thrown by component callbacks are caught per call and handed here;
    // the default logs them. Tests may install a recorder.
    void SetErrorHandler(std::function<void(const std::string&)> handler) { _errorHandler = std::move(handler); }
    void ReportError(const std::string& where, const std::exception& error);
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
            if (type == std::type_index(typeid(M))) return static_cast<M*>(m.get());
        }
        return nullptr;
    }

    // Fixed steps run for at most this much game time per frame, so a slow
    // frame does not snowball.
    static constexpr int kMaxFixedStepsPerFrame = 8;

private:
    void ApplySceneLoad();
    void UnloadScene();

    KeyValueStore* _store;
    Time _time;
    Random _random;
    std::unique_ptr<Platform> _platform;
    TweenManager _tweens;
    RoutineRunner _routines;
    std::vector<std::function<void()>> _deferred;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldModule>>> _modules;
    std::unique_ptr<Scene> _scene;
    std::function<void(World&, int)> _sceneLoader;
    std::function<void(const std::string&)> _errorHandler;
    FrameTimings _timings;
    int _pendingLoad = -1;
    bool _inFrame = false;
    World* _previous = nullptr;
};

}  // namespace Velmor
