/*
 * Steps the persistent and loaded scenes, the modules, routines and tweens through each frame, and
 * replaces the loaded scene. Deferred work, marks to keep an object and LoadScene requests made
 * during a frame are queued and applied near its end, once the update passes are done. A
 * replacement moves the kept objects out, takes the old scene off the lookup list, puts a new one
 * in place and only then frees the old one. Errors from guarded calls end up in ReportError, which
 * logs them, passes them to a handler or keeps them as the scene's start-up failure.
 */
#include "engine/core/World.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/storage/KeyValueStore.h"

namespace Velmor {

static World* gCurrent = nullptr;

World::World(KeyValueStore& store, std::uint32_t seed)
    : _store(&store), _random(seed), _seed(seed) {
    // Worlds nest: the destructor makes this saved one current again, so they must be destroyed in
    // the reverse order of their construction.
    _previous = gCurrent;
    gCurrent = this;
    _persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    _scene = std::make_unique<Scene>(*this, "Empty");
    RefreshScenes();
}

World::~World() {
    // The loaded scene goes first: its objects may still reach the kept ones
    // while they are freed. An empty scene stands in, so GetScene() stays
    // valid while the kept objects are freed.
    ResetScene("Closing");
    // The modules are still there for both calls, because TakeScene tells them about each scene;
    // they are cleared only after the last scene is freed.
    FreeScene(TakeScene(_persistent));
    FreeScene(TakeScene(_scene));
    // ResetScene may have carried a run state over, so it is dropped here, after the objects that
    // could reach it.
    _runState.reset();
    _routines.Clear();
    _tweens.KillAll();
    _modules.clear();
    SignalBus::Reset();
    gCurrent = _previous;
}

World& World::Current() {
    if (!gCurrent)
        throw std::logic_error("no World is running");
    return *gCurrent;
}

World* World::TryCurrent() {
    return gCurrent;
}

Platform& World::GetPlatform() {
    if (!_platform)
        throw std::logic_error(
            "this World has no Platform; the host hands one over with SetPlatform");
    return *_platform;
}

void World::RefreshScenes() {
    _sceneCount = 0;
    // A slot is null once its scene has been taken. Skipping it keeps the entries contiguous: with
    // the persistent scene gone, the loaded one sits at index 0 and the count is 1.
    for (Scene* scene : {_persistent.get(), _scene.get()}) {
        if (scene)
            _scenes[_sceneCount++] = scene;
    }
}

std::unique_ptr<Scene> World::TakeScene(std::unique_ptr<Scene>& slot) {
    if (!slot)
        return nullptr;
    for (auto& [type, m] : _modules) {
        // Guarded, so a module that throws neither keeps the others from hearing of it nor leaves
        // the scene in its slot.
        Guarded("OnSceneUnloading", [&, &m = m] { m->OnSceneUnloading(*slot); });
    }
    // Out of Scenes() before its objects are freed: what their OnDestroy
    // looks up must not find them.
    std::unique_ptr<Scene> taken = std::move(slot);
    RefreshScenes();
    return taken;
}

void World::FreeScene(std::unique_ptr<Scene> scene) {
    // Freeing stops the routines of its components and the tweens of its objects.
    scene.reset();
    // Tweens bound to its components are left; they must not be completed
    // through an address a new object may take.
    _tweens.DropOrphans();
}

Scene& World::ResetScene(std::string name) {
    // Roots still waiting to be kept must leave the old scene now, or they would be freed with it.
    ApplyPersistentMoves();
    std::unique_ptr<Scene> old = TakeScene(_scene);
    // The new scene is in place while the old one is freed, so GetScene() is
    // valid in its OnDestroy calls.
    _scene = std::make_unique<Scene>(*this, std::move(name));
    RefreshScenes();
    // Starts the watch for start-up errors. Frame turns Loading into FirstFrame when it begins and
    // FirstFrame into Off after the destroy step.
    _startWatch = StartWatch::Loading;
    FreeScene(std::move(old));
    // Deferred work holds no owner to tell whose it is.
    _deferred.clear();
    // Listeners of the old scene's objects must not outlive them.
    SignalBus::Reset();
    // The move leaves the member null while CarryOver runs, and `ended` holds the old state until
    // its successor is stored. Without a state nothing is carried and it stays null.
    if (std::shared_ptr<RunState> ended = std::move(_runState))
        _runState = ended->CarryOver();
    return *_scene;
}

void World::DontDestroyOnLoad(GameObject& root) {
    Scene& scene = root.GetScene();
    // Comes before the scene check, which would otherwise throw for an object that is already
    // kept.
    if (&scene == _persistent.get() || root.IsDestroying())
        return;
    if (&scene != _scene.get()) {
        throw std::logic_error("DontDestroyOnLoad: '" + root.Path() + "' is in scene '" +
                               scene.Name() + "', which is not this world's loaded scene");
    }
    if (root.GetTransform().Parent()) {
        throw std::logic_error(
            "DontDestroyOnLoad: '" + root.Path() +
            "' has a parent; only root objects are kept (SetParent(nullptr) first)");
    }
    for (const Ref<GameObject>& kept : _keepOnLoad) {
        if (kept.Get() == &root)
            return;
    }
    _keepOnLoad.emplace_back(&root);
}

void World::ApplyPersistentMoves() {
    std::vector<Ref<GameObject>> pending;
    pending.swap(_keepOnLoad);
    for (const Ref<GameObject>& kept : pending) {
        GameObject* root = kept.Get();
        // Things may have changed since the root was marked: it can be gone, in destruction or in
        // another scene by now.
        if (!root || root->IsDestroying() || &root->GetScene() != _scene.get())
            continue;
        if (root->GetTransform().Parent()) {
            Log::Warning("DontDestroyOnLoad: '" + root->Path() +
                         "' was given a parent before it could be kept; it stays in scene '" +
                         _scene->Name() + "'");
            continue;
        }
        _scene->MoveRoot(*root, *_persistent);
    }
}

template <class F>
void World::ForEachScene(F&& pass) {
    // A copy: a pass must not see the set change under it.
    const std::array<Scene*, 2> scenes = _scenes;
    const std::size_t count = _sceneCount;
    for (std::size_t i = 0; i < count; ++i)
        pass(*scenes[i]);
}

void World::SceneLoaded() {
    // Not guarded, unlike the unloading hook: an exception from a module reaches the caller.
    for (auto& [type, m] : _modules)
        m->OnSceneLoaded(*_scene);
}

void World::LoadScene(int buildIndex) {
    if (!_sceneLoader)
        throw std::logic_error("World::LoadScene: no scene loader is set");
    // A later request in the same frame replaces an earlier one: LoadScene(2) followed by
    // LoadScene(5) loads only 5.
    _pendingLoad = buildIndex;
    if (!_inFrame)
        ApplySceneLoad();
}

void World::ApplySceneLoad() {
    const int index = _pendingLoad;
    // Cleared before loading starts, so a LoadScene call made by the loader during a frame is kept
    // for the end of the next one.
    _pendingLoad = -1;
    ResetScene("Loading");
    // Set before the loader runs, because ReportError stores this index when an Awake fails.
    _scene->SetBuildIndex(index);
    _sceneLoader(*this, index);
}

void World::Defer(std::function<void()> work) {
    _deferred.push_back(std::move(work));
}

void World::RunDeferred() {
    std::vector<std::function<void()>> work;
    // Work that calls Defer then grows the emptied member, not the vector being walked. A
    // ResetScene from one of these calls clears only the member; the rest of this batch still
    // runs.
    work.swap(_deferred);
    for (auto& w : work)
        Guarded("deferred work", w);
}

void World::ReportError(const std::string& where, const std::exception& error) {
    const std::string message = std::string(where) + ": " + error.what();
    // Matches the exact step name, so other errors of a watched scene, such as one from "physics
    // step", still go to the handler or the log.
    if (_stopOnStartErrors && _startWatch != StartWatch::Off &&
        (where == "Awake" || where == "Start")) {
        if (_sceneStartError.message.empty())
            _sceneStartError = {_scene->BuildIndex(), message};
        return;
    }
    if (_errorHandler) {
        _errorHandler(message);
    } else {
        Log::Error(message);
    }
}

void World::Frame(float deltaSeconds) {
    // A NaN or infinite delta would stay in the running clocks for good. Such a frame, or a
    // negative one, still runs its passes, with zero elapsed time.
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0f)
        deltaSeconds = 0.0f;
    _inFrame = true;
    // Clears the flag even when an exception leaves Frame, for example from the scene loader;
    // otherwise a LoadScene between frames would wait instead of loading at once.
    struct Guard {
        World* w;
        ~Guard() { w->_inFrame = false; }
    } guard{this};
    // Each lap charges the time since the previous one to the step just done.
    FrameTimings::Clock::time_point lapStart = FrameTimings::Clock::now();
    auto lap = [&](FramePhase phase) {
        const FrameTimings::Clock::time_point now = FrameTimings::Clock::now();
        _timings.Add(phase, now - lapStart);
        lapStart = now;
    };
    ++_timings.frames;
    if (_startWatch == StartWatch::Loading)
        _startWatch = StartWatch::FirstFrame;

    ++_time._frameCount;
    _time._unscaledDeltaTime = deltaSeconds;
    _time._deltaTime = deltaSeconds * _time._timeScale;
    _time._unscaledTime += deltaSeconds;
    _time._gameTime += _time._deltaTime;

    _time._fixedAccumulator += _time._deltaTime;
    int steps = 0;
    // The tolerance keeps rounding from delaying a step: with a fixed step of 0.02, an accumulator
    // of 0.01999995 still runs one and is left slightly below zero.
    while (_time._fixedAccumulator + 1e-7 >= _time._fixedDeltaTime &&
           steps < kMaxFixedStepsPerFrame) {
        _time._fixedAccumulator -= _time._fixedDeltaTime;
        ++steps;
        _time._inFixedStep = true;
        for (auto& [type, m] : _modules)
            Guarded("before the physics step", [&m = m] { m->BeforeFixedStep(); });
        // Both scenes finish their starts before either runs FixedUpdate.
        ForEachScene([](Scene& s) { s.RunStarts(); });
        ForEachScene([](Scene& s) { s.RunFixedUpdate(); });
        lap(FramePhase::FixedUpdate);
        for (auto& [type, m] : _modules)
            Guarded("physics step", [&, &m = m] { m->FixedStep(_time._fixedDeltaTime); });
        lap(FramePhase::FixedStep);
        _time._inFixedStep = false;
    }
    // Drops the backlog once the step limit is hit. With a fixed step of 0.02, 0.5 s of game time
    // runs 8 steps (0.16 s) and discards the other 0.34 s; 0.17 s leaves 0.01, which is kept.
    if (steps == kMaxFixedStepsPerFrame && _time._fixedAccumulator > _time._fixedDeltaTime) {
        _time._fixedAccumulator = 0.0;
    }

    ForEachScene([](Scene& s) { s.RunUpdate(); });
    lap(FramePhase::Update);
    for (auto& [type, m] : _modules)
        Guarded("AfterUpdate", [&, &m = m] { m->AfterUpdate(_time._deltaTime); });
    lap(FramePhase::AfterUpdate);
    _routines.Tick();
    lap(FramePhase::Routines);
    _tweens.Tick(_time._deltaTime);
    lap(FramePhase::Tweens);
    ForEachScene([](Scene& s) { s.RunLateUpdate(); });
    lap(FramePhase::LateUpdate);
    RunDeferred();
    lap(FramePhase::Deferred);
    ForEachScene([](Scene& s) { s.RunDestroys(); });
    // Follows the destroys, so a marked root that was just destroyed is not moved.
    ApplyPersistentMoves();
    lap(FramePhase::Destroy);
    // Ends only a watch that was on when the frame began. A ResetScene during this frame has set
    // Loading again, and that scene is watched through the next frame.
    if (_startWatch == StartWatch::FirstFrame)
        _startWatch = StartWatch::Off;
    // Last of all, so no pass of this frame runs after the scene is replaced.
    if (_pendingLoad >= 0) {
        ApplySceneLoad();
        lap(FramePhase::SceneLoad);
    }
}

void World::EndFrame() {
    const FrameTimings::Clock::time_point start = FrameTimings::Clock::now();
    // Timed on its own, because the laps in Frame end before the host renders.
    _store->Commit();
    _timings.Add(FramePhase::Commit, FrameTimings::Clock::now() - start);
}

}  // namespace Velmor
