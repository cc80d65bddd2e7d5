#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Event.h"
#include "framework/GameConfig.h"
#include "framework/GameData.h"
#include "framework/GameSession.h"
#include "framework/GameStateID.h"
#include "framework/PlayerData.h"

namespace Quorvel {

// Starts the game and drives it: the one scene component that owns the game
// states. Its Start (before its first frame) runs, in this order, on the
// session's lists (GameSession):
//   1. the GameConfig (its `config`, else the one on its own object) and a
//      new GameData join `itemsToInject`;
//   2. every active GameSystem goes into `systems` by exact type (two of one
//      type fail);
//   3. the active installers run by ascending Order, each given the session:
//      GameStateInstaller (1) builds the states, the machine and
//      `launchStates`; PlayerDataInstaller (2) loads the progress and hooks
//      saving to SaveEvent; InjectionsInstaller (100) hooks the injection to
//      GamePreStartEvent;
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
// The run state lives in the running World's GameSession; the static functions
// below are its facade and act on GameSession::Current(). One Bootstrap runs
// at a time. When it goes (its scene replaced, or destroyed itself) the
// session is closed: event subscribers, signal listeners, the injection list,
// the systems and the machine go; the current and last state IDs stay, so the
// next scene's first change still reports the old state. Main thread only.
class Bootstrap : public Velmor::Component {
public:
    static Event<>& GamePreStartEvent() { return GameSession::Current().GamePreStartEvent; }
    static Event<>& GameStartEvent() { return GameSession::Current().GameStartEvent; }
    // Raised by GameRestart before saving.
    static Event<>& GameEndEvent() { return GameSession::Current().GameEndEvent; }
    static Event<>& SaveEvent() { return GameSession::Current().SaveEvent; }
    // The new state's ID, after its systems got OnStateEnter (the current state
    // is still the old one while this runs).
    static Event<GameStateID>& StateEnterEvent() { return GameSession::Current().StateEnterEvent; }
    // The old state's ID, before its systems get OnStateExit; not raised by the
    // first change.
    static Event<GameStateID>& StateExitEvent() { return GameSession::Current().StateExitEvent; }

    // The records of the running scene; nullptr before start-up step 4.
    static const std::shared_ptr<Quorvel::PlayerData>& PlayerData() {
        return GameSession::Current().PlayerData();
    }
    static const std::shared_ptr<Quorvel::GameData>& GameData() {
        return GameSession::Current().GameData();
    }

    // Leaves the current state and enters `id` (also when `id` is current:
    // exit and enter run again, OnInit does not). Throws std::out_of_range,
    // before anything is exited, when no state is registered under `id`, and
    // std::logic_error before start-up built the machine.
    static void ChangeGameState(GameStateID id) { GameSession::Current().ChangeGameState(id); }
    // Raises SaveEvent (the progress record is written).
    static void SaveGame() { GameSession::Current().SaveGame(); }
    // Raises GameEndEvent, saves, closes the session and loads the scene with
    // build index `sceneIndex` (at the end of the frame when called inside one).
    static void GameRestart(int sceneIndex) { GameSession::Current().GameRestart(sceneIndex); }

    // The active system of exactly type T. Throws std::out_of_range when there
    // is none (a base type never matches).
    template <class T>
    static T& GetSystem() {
        return GameSession::Current().GetSystem<T>();
    }

    // Throw std::logic_error before the first change / before a second one
    // (a restart counts: its old state becomes the last one).
    static GameStateID GetCurrentGamestateID() {
        return GameSession::Current().GetCurrentGamestateID();
    }
    static GameStateID GetLastGamestateID() { return GameSession::Current().GetLastGamestateID(); }
    static bool HasCurrentState() { return GameSession::Current().HasCurrentState(); }

    void SetConfig(Velmor::Ref<GameConfig> config) { _config = std::move(config); }
    static void Describe(Velmor::TypeBuilder<Bootstrap>& t);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void CollectSystems(GameSession& session);
    void ProcessInstallers(GameSession& session);
    static void LaunchStates(GameSession& session);
    static std::shared_ptr<GameState> ForwardedState();

    Velmor::Ref<GameConfig> _config;
};

}  // namespace Quorvel
