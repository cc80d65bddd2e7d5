#include "framework/Bootstrap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "framework/Installer.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(Bootstrap);

namespace {
template <class R>
std::shared_ptr<R> FirstRecord(const std::vector<Injection>& items) {
    for (const Injection& item : items) {
        if (auto record = item.AsRecord<R>())
            return record;
    }
    return nullptr;
}

}  // namespace

void Bootstrap::Describe(Velmor::TypeBuilder<Bootstrap>& t) {
    t.Field("config", &Bootstrap::_config);
}

void Bootstrap::Start() {
    if (_running && _running.Get() != this) {
        throw std::logic_error("a second Bootstrap on '" + GetGameObject().Path() +
                               "' (the first is on '" + _running->GetGameObject().Path() +
                               "'): a scene holds one");
    }
    _running = Velmor::Ref<Bootstrap>(this);
    _retiredMachine.reset();

    Velmor::Ref<GameConfig> config =
        _config ? _config : Velmor::Ref<GameConfig>(GetComponent<GameConfig>());
    itemsToInject.push_back(Injection::SceneObject(config.Get()));
    itemsToInject.push_back(Injection::Record(std::make_shared<Quorvel::GameData>()));

    CollectSystems();
    ProcessInstallers();

    _gameData = FirstRecord<Quorvel::GameData>(itemsToInject);
    _playerData = FirstRecord<Quorvel::PlayerData>(itemsToInject);
    if (!_playerData) {
        throw std::logic_error(
            "no PlayerData to inject: the scene needs an active PlayerDataInstaller");
    }

    GamePreStartEvent.Raise();
    GameStartEvent.Raise();
    LaunchStates();
}

void Bootstrap::CollectSystems() {
    systems.clear();
    for (GameSystem* system : GetScene().FindAll<GameSystem>()) {
        const std::type_index type(typeid(*system));
        auto [it, added] = systems.emplace(type, Velmor::Ref<GameSystem>(system));
        if (!added) {
            const std::string first = it->second ? it->second->GetGameObject().Path() : "?";
            throw std::logic_error("two active systems of type '" + Velmor::TypeNameOf(typeid(*system)) +
                                   "', on '" + first + "' and '" + system->GetGameObject().Path() +
                                   "': a scene holds one of each");
        }
    }
}

void Bootstrap::ProcessInstallers() {
    std::vector<Installer*> installers = GetScene().FindAll<Installer>();
    std::stable_sort(
        installers.begin(), installers.end(),
        [](const Installer* a, const Installer* b) { return a->Order() < b->Order(); });
    for (Installer* installer : installers)
        installer->Process();
}

void Bootstrap::LaunchStates() {
    const std::vector<GameStateID> states = launchStates;
    for (GameStateID id : states)
        ChangeGameState(id);
}

void Bootstrap::ChangeGameState(GameStateID id) {
    if (!FSM) {
        throw std::logic_error(
            "ChangeGameState(" + ToString(id) +
            ") before the game states were built: the scene needs a GameStateInstaller");
    }
    if (!FSM->HasState(id)) {
        throw std::out_of_range("no game state is registered under " + ToString(id) +
                                ": add a GameStateComponent with that id to the scene");
    }
    if (_currentStateId) {
        StateExitEvent.Raise(*_currentStateId);
        _lastStateId = _currentStateId;
        _lastState = _currentState;
    }
    // Also when a system's phase method throws: the frames must go to the
    // state the machine is in, not to one whose systems were already exited.
    struct Sync {
        ~Sync() { SyncCurrentState(); }
    } sync;
    FSM->ChangeState(id);
    StateEnterEvent.Raise(id);
}

void Bootstrap::SyncCurrentState() {
    if (!FSM || !FSM->HasCurrentState())
        return;
    _currentState = FSM->CurrentState();
    _currentStateId = FSM->CurrentStateKey();
}

void Bootstrap::SaveGame() {
    SaveEvent.Raise();
}

void Bootstrap::GameRestart(int sceneIndex) {
    GameEndEvent.Raise();
    SaveGame();
    Reset();
    Velmor::World::Current().LoadScene(sceneIndex);
}

void Bootstrap::Reset() {
    SaveEvent.Clear();
    GameStartEvent.Clear();
    GamePreStartEvent.Clear();
    GameEndEvent.Clear();
    StateEnterEvent.Clear();
    StateExitEvent.Clear();
    itemsToInject.clear();
    // Listeners and systems of the old scene must not be reached from the next.
    Velmor::SignalBus::Reset();
    systems.clear();
    if (FSM)
        _retiredMachine = std::move(FSM);
    FSM.reset();
    _currentState.reset();
    _lastState.reset();
    _running.Reset();
}

void Bootstrap::ClearRegistry() {
    Reset();
    _retiredMachine.reset();
    launchStates.clear();
    _playerData.reset();
    _gameData.reset();
    _currentStateId.reset();
    _lastStateId.reset();
}

GameStateID Bootstrap::GetCurrentGamestateID() {
    if (!_currentStateId)
        throw std::logic_error("GetCurrentGamestateID: no game state has been entered yet");
    return *_currentStateId;
}

GameStateID Bootstrap::GetLastGamestateID() {
    if (!_lastStateId)
        throw std::logic_error("GetLastGamestateID: the game state has not changed yet");
    return *_lastStateId;
}

void Bootstrap::ThrowNoSystem(const std::type_info& type) {
    throw std::out_of_range("GetSystem: no active system of type '" + Velmor::TypeNameOf(type) +
                            "' in the scene");
}

void Bootstrap::Update() {
    if (std::shared_ptr<GameState> state = _currentState)
        state->Update();
}

void Bootstrap::LateUpdate() {
    if (std::shared_ptr<GameState> state = _currentState)
        state->LateUpdate();
}

void Bootstrap::FixedUpdate() {
    if (std::shared_ptr<GameState> state = _currentState)
        state->FixedUpdate();
}

void Bootstrap::OnDestroy() {
    if (_running.Get() == this)
        Reset();
}

}  // namespace Quorvel
