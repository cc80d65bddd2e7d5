#pragma once

#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RunState.h"
#include "framework/Event.h"
#include "framework/FSMProcessor.h"
#include "framework/GameData.h"
#include "framework/GameState.h"
#include "framework/GameStateID.h"
#include "framework/GameSystem.h"
#include "framework/Injection.h"
#include "framework/PlayerData.h"

namespace Quorvel {

class Bootstrap;

// The framework's run state: what Bootstrap, the installers, the UIManager and
// the singletons share while a scene runs. The running World owns it
// (World::SetRunState): Current() makes it on first use in a World (usually a
// UIManager or Bootstrap starting, or code subscribing to its events before
// they do), and the World replaces it with a new one when the loaded scene is
// replaced and drops it when the World ends. That is the only reset: a fresh
// World starts with no session. Bootstrap's and UIManager's static functions
// are the facade over Current().
//
// Across a scene replacement the new session keeps the current and last state
// IDs (the next scene's first change still reports the old state) and the
// run values; everything else starts empty.
//
// Values a game system keeps without saving them live here too, one per type:
//   - SceneValue<T>() for the run of this scene (gone when it is replaced);
//   - RunValue<T>() for the World's whole run (the process in the game; kept
//     across restarts and scene loads, fresh in a test's new World).
// A system declares a plain struct for its values and reaches it from any of
// its phases, e.g. a flag shared by every guest for the whole run:
//   struct GuestTutorRun { bool _tutorIsDone = false; };
//   auto& run = GameSession::Current().RunValue<GuestTutorRun>();
//   if (!run._tutorIsDone) { ...; run._tutorIsDone = true; }
// Main thread only.
class GameSession final : public Velmor::RunState,
                          public std::enable_shared_from_this<GameSession> {
public:
    using StateMachine = FSMProcessor<GameStateID, GameState>;
    using SystemMap = std::map<std::type_index, Velmor::Ref<GameSystem>>;

    // The running World's session, made on first use. Throws std::logic_error
    // with no World running, or when the World holds another kind of run state.
    static GameSession& Current();
    // The running World's session, or nullptr when there is no World or no
    // session yet (never makes one).
    static GameSession* TryCurrent();

    // The states entered at the end of start-up; written by GameStateInstaller.
    std::vector<GameStateID> launchStates;
    // Every active system of the scene by exact type; built by Bootstrap.
    SystemMap systems;
    // What the injection hands to the systems' fields, in order. Bootstrap,
    // the installers and the UI manager append before GamePreStartEvent.
    std::vector<Injection> itemsToInject;
    // Written by GameStateInstaller.
    std::shared_ptr<StateMachine> FSM;

    Event<> GamePreStartEvent;
    Event<> GameStartEvent;
    // Raised by GameRestart before saving.
    Event<> GameEndEvent;
    Event<> SaveEvent;
    // The new state's ID, after its systems got OnStateEnter (the current state
    // is still the old one while this runs).
    Event<GameStateID> StateEnterEvent;
    // The old state's ID, before its systems get OnStateExit; not raised by the
    // first change.
    Event<GameStateID> StateExitEvent;

    // The records of the running scene; nullptr until Bootstrap took them
    // from the injection list.
    const std::shared_ptr<Quorvel::PlayerData>& PlayerData() const { return _playerData; }
    const std::shared_ptr<Quorvel::GameData>& GameData() const { return _gameData; }

    // See Bootstrap, whose static functions of these names forward here.
    void ChangeGameState(GameStateID id);
    void SaveGame() { SaveEvent.Raise(); }
    void GameRestart(int sceneIndex);
    template <class T>
    T& GetSystem() const {
        static_assert(std::is_base_of_v<GameSystem, T>, "GetSystem takes a system type");
        auto it = systems.find(std::type_index(typeid(T)));
        GameSystem* system = it == systems.end() ? nullptr : it->second.Get();
        if (!system)
            ThrowNoSystem(typeid(T));
        return static_cast<T&>(*system);
    }
    GameStateID GetCurrentGamestateID() const;
    GameStateID GetLastGamestateID() const;
    bool HasCurrentState() const { return _currentStateId.has_value(); }
    // The state frames are forwarded to; nullptr while there is none.
    const std::shared_ptr<GameState>& CurrentState() const { return _currentState; }

    // The value of type T for this scene's run, default-made on first use.
    template <class T>
    T& SceneValue() {
        return ValueIn<T>(_sceneValues);
    }
    // The value of type T for the World's run, default-made on first use.
    template <class T>
    T& RunValue() {
        return ValueIn<T>(_runValues);
    }

    // Ends this scene's run at once (a restart, or the running Bootstrap
    // going): the events lose their subscribers, the signal bus its listeners,
    // and the injection list, the systems, the machine and the current and
    // last states go. The state IDs and the values stay. Safe inside a
    // dispatch of the machine or of an event.
    void Close();

    std::shared_ptr<Velmor::RunState> CarryOver() override;

private:
    friend class Bootstrap;
    using ValueMap = std::map<std::type_index, std::shared_ptr<void>>;

    template <class T>
    static T& ValueIn(ValueMap& values) {
        std::shared_ptr<void>& slot = values[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    void SyncCurrentState();
    [[noreturn]] static void ThrowNoSystem(const std::type_info& type);

    std::shared_ptr<Quorvel::PlayerData> _playerData;
    std::shared_ptr<Quorvel::GameData> _gameData;
    std::shared_ptr<GameState> _currentState;
    std::shared_ptr<GameState> _lastState;
    std::optional<GameStateID> _currentStateId;
    std::optional<GameStateID> _lastStateId;
    // The Bootstrap that started this scene's run; one at a time.
    Velmor::Ref<Bootstrap> _running;
    ValueMap _sceneValues;
    ValueMap _runValues;
};

}  // namespace Quorvel
