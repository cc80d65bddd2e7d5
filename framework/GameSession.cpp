#include "framework/GameSession.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Signal.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace Quorvel {

namespace {

// The class is final, so an exact type test is all a cast needs; Bootstrap
// asks three times a frame.
GameSession* AsSession(Velmor::RunState* state) {
    return state && typeid(*state) == typeid(GameSession) ? static_cast<GameSession*>(state)
                                                          : nullptr;
}

}  // namespace

GameSession* GameSession::TryCurrent() {
    Velmor::World* world = Velmor::World::TryCurrent();
    return world ? AsSession(world->GetRunState()) : nullptr;
}

GameSession& GameSession::Current() {
    Velmor::World& world = Velmor::World::Current();
    if (Velmor::RunState* state = world.GetRunState()) {
        if (GameSession* session = AsSession(state))
            return *session;
        throw std::logic_error(
            "the running World holds a run state that is not the framework's GameSession");
    }
    auto session = std::make_shared<GameSession>();
    GameSession& made = *session;
    world.SetRunState(std::move(session));
    return made;
}

void GameSession::ChangeGameState(GameStateID id) {
    if (!FSM) {
        throw std::logic_error(
            "ChangeGameState(" + ToString(id) +
            ") before the game states were built: the scene needs a GameStateInstaller");
    }
    if (!FSM->HasState(id)) {
        throw std::out_of_range("no game state is registered under " + ToString(id) +
                                ": add a GameStateComponent with that id to the scene");
    }
    // A handler may restart or replace the scene (closing or dropping this
    // session) while the machine is still dispatching.
    const std::shared_ptr<GameSession> self = shared_from_this();
    const std::shared_ptr<StateMachine> machine = FSM;
    if (_currentStateId) {
        StateExitEvent.Raise(*_currentStateId);
        _lastStateId = _currentStateId;
        _lastState = _currentState;
    }
    // Also when a system's phase method throws: the frames must go to the
    // state the machine is in, not to one whose systems were already exited.
    struct Sync {
        GameSession& session;
        ~Sync() { session.SyncCurrentState(); }
    } sync{*this};
    machine->ChangeState(id);
    StateEnterEvent.Raise(id);
}

void GameSession::SyncCurrentState() {
    if (!FSM || !FSM->HasCurrentState())
        return;
    _currentState = FSM->CurrentState();
    _currentStateId = FSM->CurrentStateKey();
}

void GameSession::GameRestart(int sceneIndex) {
    const std::shared_ptr<GameSession> self = shared_from_this();
    GameEndEvent.Raise();
    SaveGame();
    Close();
    // May replace the scene, and with it this session, at once.
    Velmor::World::Current().LoadScene(sceneIndex);
}

void GameSession::Close() {
    SaveEvent.Clear();
    GameStartEvent.Clear();
    GamePreStartEvent.Clear();
    GameEndEvent.Clear();
    StateEnterEvent.Clear();
    StateExitEvent.Clear();
    itemsToInject.clear();
    // Listeners and systems of the ending scene must not be reached from the next.
    Velmor::SignalBus::Reset();
    systems.clear();
    FSM.reset();
    _currentState.reset();
    _lastState.reset();
    _running.Reset();
}

std::shared_ptr<Velmor::RunState> GameSession::CarryOver() {
    auto next = std::make_shared<GameSession>();
    next->_currentStateId = _currentStateId;
    next->_lastStateId = _lastStateId;
    next->_runValues = std::move(_runValues);
    return next;
}

GameStateID GameSession::GetCurrentGamestateID() const {
    if (!_currentStateId)
        throw std::logic_error("GetCurrentGamestateID: no game state has been entered yet");
    return *_currentStateId;
}

GameStateID GameSession::GetLastGamestateID() const {
    if (!_lastStateId)
        throw std::logic_error("GetLastGamestateID: the game state has not changed yet");
    return *_lastStateId;
}

void GameSession::ThrowNoSystem(const std::type_info& type) {
    throw std::out_of_range("GetSystem: no active system of type '" + Velmor::TypeNameOf(type) +
                            "' in the scene");
}

}  // namespace Quorvel
