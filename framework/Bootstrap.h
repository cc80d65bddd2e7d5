#pragma once

#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Event.h"
#include "framework/FSMProcessor.h"
#include "framework/GameConfig.h"
#include "framework/GameData.h"
#include "framework/GameState.h"
#include "framework/GameStateID.h"
#include "framework/GameSystem.h"
#include "framework/Injection.h"
#include "framework/PlayerData.h"

namespace Quorvel {

// Starts the game and drives it: the one scene component that owns the game
// states. Its Start (before its first frame) runs, in this order:
//   1. the GameConfig (its `config`, else the one on its own object) and a
//      new GameData join `itemsToInject`;
//   2. every active GameSystem goes into `systems` by exact type (two of one
//      type fail);
//   3. the active installers run by ascending Order: GameStateInstaller (1)
//      builds the states, the machine and `launchStates`; PlayerDataInstaller
//      (2) loads the progress and hooks saving to SaveEvent;
//      InjectionsInstaller (100) hooks the injection to GamePreStartEvent;
//   4. PlayerData and GameData are taken from `itemsToInject` (missing fails);
//   5. GamePreStartEvent: every system's `player`, `config`, `game` (and
//      screen fields) are injected;
//   6. GameStartEvent: OnGameStart for the systems of every state;
//   7. ChangeGameState for each of `launchStates`, in order.
// Each step that fails stops the start-up; the error goes to the world's
// error handler. A UIManager must start before it (come first in the scene):
// its screens join `itemsToInject` and it subscribes to the state events.
// Afterwards every frame, late frame and physics step is forwarded to the
// current state (nothing while there is none); the per-frame lists of a state
// fill one deferred-work turn after it was built, so systems get their first
// OnUpdate in the frame after start-up.
//
// The registry below is process-wide; one Bootstrap runs at a time. When its
// scene goes away (a restart or any scene load) the registry is reset: event
// subscribers, signal listeners, the injection list, `systems` and the
// machine go; the current and last state IDs stay, so the next scene's first
// change still reports the old state. Main thread only.
class Bootstrap : public Velmor::Component {
public:
    using StateMachine = FSMProcessor<GameStateID, GameState>;
    using SystemMap = std::map<std::type_index, Velmor::Ref<GameSystem>>;

    // The states entered at the end of start-up; written by GameStateInstaller.
    static inline std::vector<GameStateID> launchStates;
    // Every active system of the scene by exact type; built in step 2.
    static inline SystemMap systems;
    // What the injection hands to the systems' fields, in order. Installers
    // and the UI manager append before step 5.
    static inline std::vector<Injection> itemsToInject;
    // Written by GameStateInstaller.
    static inline std::shared_ptr<StateMachine> FSM;

    static inline Event<> GamePreStartEvent;
    static inline Event<> GameStartEvent;
    // Raised by GameRestart before saving.
    static inline Event<> GameEndEvent;
    static inline Event<> SaveEvent;
    // The new state's ID, after its systems got OnStateEnter (the current state
    // is still the old one while this runs).
    static inline Event<GameStateID> StateEnterEvent;
    // The old state's ID, before its systems get OnStateExit; not raised by the
    // first change.
    static inline Event<GameStateID> StateExitEvent;

    // The records of the running scene; nullptr before start-up step 4.
    static const std::shared_ptr<Quorvel::PlayerData>& PlayerData() { return _playerData; }
    static const std::shared_ptr<Quorvel::GameData>& GameData() { return _gameData; }

    // Leaves the current state and enters `id` (also when `id` is current:
    // exit and enter run again, OnInit does not). Throws std::out_of_range,
    // before anything is exited, when no state is registered under `id`, and
    // std::logic_error before start-up built the machine.
    static void ChangeGameState(GameStateID id);
    // Raises SaveEvent (the progress record is written).
    static void SaveGame();
    // Raises GameEndEvent, saves, resets the registry and loads the scene
    // with build index `sceneIndex` (at the end of the frame when called
    // inside one).
    static void GameRestart(int sceneIndex);

    // The active system of exactly type T. Throws std::out_of_range when there
    // is none (a base type never matches).
    template <class T>
    static T& GetSystem() {
        static_assert(std::is_base_of_v<GameSystem, T>, "GetSystem takes a system type");
        auto it = systems.find(std::type_index(typeid(T)));
        GameSystem* system = it == systems.end() ? nullptr : it->second.Get();
        if (!system)
            ThrowNoSystem(typeid(T));
        return static_cast<T&>(*system);
    }

    // Throw std::logic_error before the first change / before a second one
    // (a restart counts: its old state becomes the last one).
    static GameStateID GetCurrentGamestateID();
    static GameStateID GetLastGamestateID();
    static bool HasCurrentState() { return _currentStateId.has_value(); }

    // Forgets everything, the state IDs too: a fresh process. For tests.
    static void ClearRegistry();

    void SetConfig(Velmor::Ref<GameConfig> config) { _config = std::move(config); }
    static void Describe(Velmor::TypeBuilder<Bootstrap>& t);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void CollectSystems();
    void ProcessInstallers();
    static void LaunchStates();
    static void Reset();
    static void SyncCurrentState();
    [[noreturn]] static void ThrowNoSystem(const std::type_info& type);

    Velmor::Ref<GameConfig> _config;

    static inline std::shared_ptr<Quorvel::PlayerData> _playerData;
    static inline std::shared_ptr<Quorvel::GameData> _gameData;
    static inline std::shared_ptr<GameState> _currentState;
    static inline std::shared_ptr<GameState> _lastState;
    static inline std::optional<GameStateID> _currentStateId;
    static inline std::optional<GameStateID> _lastStateId;
    // A reset machine is kept until the next start-up: a restart may come from
    // inside one of its dispatch loops.
    static inline std::shared_ptr<StateMachine> _retiredMachine;
    static inline Velmor::Ref<Bootstrap> _running;
};

}  // namespace Quorvel
