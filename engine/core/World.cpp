#include "engine/core/World.h"

#include <cmath>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/storage/KeyValueStore.h"

namespace Velmor {

static World* gCurrent = nullptr;

World::World(KeyValueStore& store, std::uint32_t seed)
    : _store(&store), _random(seed), _platform(std::make_unique<Platform>(_time)) {
    _previous = gCurrent;
    gCurrent = this;
    _scene = std::make_unique<Scene>(*this, "Empty");
}

World::~World() {
    UnloadScene();
    _modules.clear();
    SignalBus::Reset();
    gCurrent = _previous;
}

World& World::Current() {
    if (!gCurrent) throw std::logic_error("no World is running");
    return *gCurrent;
}

World* World::TryCurrent() { return gCurrent; }

void World::UnloadScene() {
    if (!_scene) return;
    for (auto& [type, m] : _modules) {
        Guarded("OnSceneUnloading", [&] { m->OnSceneUnloading(*_scene); });
    }
    _scene.reset();
    _routines.Clear();
    _tweens.KillAll();
    _deferred.clear();
    // Listeners of the old scene's objects must not outlive them.
    SignalBus::Reset();
}

Scene& World::ResetScene(std::string name) {
    UnloadScene();
    _scene = std::make_unique<Scene>(*this, std::move(name));
    return *_scene;
}

void World::SceneLoaded() {
    for (auto& [type, m] : _modules) m->OnSceneLoaded(*_scene);
}

void World::LoadScene(int buildIndex) {
    if (!_sceneLoader) throw std::logic_error("World::LoadScene: no scene loader is set");
    _pendingLoad = buildIndex;
    if (!_inFrame) ApplySceneLoad();
}

void World::ApplySceneLoad() {
    const int index = _pendingLoad;
    _pendingLoad = -1;
    ResetScene("Loading");
    _scene->SetBuildIndex(index);
    _sceneLoader(*this, index);
}

void World::Defer(std::function<void()> work) { _deferred.push_back(std::move(work)); }

void World::RunDeferred() {
    std::vector<std::function<void()>> work;
    work.swap(_deferred);
    for (auto& w : work) Guarded("deferred work", w);
}

void World::ReportError(const std::string& where, const std::exception& error) {
    const std::string message = std::string(where) + ": " + error.what();
    if (_errorHandler) {
        _errorHandler(message);
    } else {
        Log::Error(message);
    }
}

void World::Frame(float deltaSeconds) {
    if (!std::isfinite(deltaSeconds) || deltaSeconds < 0.0f) deltaSeconds = 0.0f;
    _inFrame = true;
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

    ++_time._frameCount;
    _time._unscaledDeltaTime = deltaSeconds;
    _time._deltaTime = deltaSeconds * _time._timeScale;
    _time._unscaledTime += deltaSeconds;
    _time._gameTime += _time._deltaTime;

    _time._fixedAccumulator += _time._deltaTime;
    int steps = 0;
    while (_time._fixedAccumulator + 1e-7 >= _time._fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        _time._fixedAccumulator -= _time._fixedDeltaTime;
        ++steps;
        _time._inFixedStep = true;
        _scene->RunStarts();
        _scene->RunFixedUpdate();
        lap(FramePhase::FixedUpdate);
        for (auto& [type, m] : _modules) Guarded("physics step", [&] { m->FixedStep(_time._fixedDeltaTime); });
        lap(FramePhase::FixedStep);
        _time._inFixedStep = false;
    }
    if (steps == kMaxFixedStepsPerFrame && _time._fixedAccumulator > _time._fixedDeltaTime) {
        _time._fixedAccumulator = 0.0;
    }

    _scene->RunUpdate();
    lap(FramePhase::Update);
    for (auto& [type, m] : _modules) Guarded("AfterUpdate", [&] { m->AfterUpdate(_time._deltaTime); });
    lap(FramePhase::AfterUpdate);
    _routines.Tick();
    lap(FramePhase::Routines);
    _tweens.Tick(_time._deltaTime);
    lap(FramePhase::Tweens);
    _scene->RunLateUpdate();
    lap(FramePhase::LateUpdate);
    RunDeferred();
    lap(FramePhase::Deferred);
    _scene->RunDestroys();
    lap(FramePhase::Destroy);
    if (_pendingLoad >= 0) {
        ApplySceneLoad();
        lap(FramePhase::SceneLoad);
    }
}

void World::EndFrame() {
    const FrameTimings::Clock::time_point start = FrameTimings::Clock::now();
    _store->Commit();
    _timings.Add(FramePhase::Commit, FrameTimings::Clock::now() - start);
}

}  // namespace Velmor
