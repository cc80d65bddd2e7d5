/*
 * Assembles the session's state machine from the components in the scene. Process first creates
 * one state per component, then InitializeFSM registers and subscribes them, and
 * HandleSharedStates links those that borrow systems from others. The last two steps work on _fsm,
 * which is replaced on each Process and handed to the session only at the end.
 */
#include "framework/GameStateInstaller.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(GameStateInstaller);

void GameStateInstaller::Describe(Velmor::TypeBuilder<GameStateInstaller>& t) {
    t.Field("useArray", &GameStateInstaller::_useArray)
        .Field("firstGameState", &GameStateInstaller::_firstGameState)
        .Field("gameStatesOrder", &GameStateInstaller::_gameStatesOrder);
}

std::vector<GameStateID> GameStateInstaller::LaunchList() const {
    // With _useArray the list goes out as it stands, even when empty; otherwise it has exactly one
    // entry.
    return _useArray ? _gameStatesOrder : std::vector<GameStateID>{_firstGameState};
}

void GameStateInstaller::Process(GameSession& session) {
    const std::vector<GameStateID> launchList = LaunchList();
    const std::vector<GameStateComponent*> setupers = GetScene().FindAll<GameStateComponent>();
    StateMap states;
    // Remembers the first component seen for each ID, so that the error for a duplicate can name
    // both objects.
    std::map<GameStateID, const GameStateComponent*> declaredBy;
    for (GameStateComponent* setuper : setupers) {
        // emplace leaves an existing entry alone, so on a duplicate `it` still points to the
        // earlier component.
        auto [it, added] = declaredBy.emplace(setuper->ID(), setuper);
        if (!added) {
            throw std::logic_error(
                "two GameStateComponents declare the state " + ToString(setuper->ID()) + ", on '" +
                it->second->GetGameObject().Path() + "' and '" + setuper->GetGameObject().Path() +
                "': give each state one component");
        }
        // CreateState rather than GetState: a state cached by an earlier call would carry the
        // systems found at that time.
        states.emplace(setuper->ID(), setuper->CreateState());
    }
    // This order matters: a state may list one declared by a later component, so all of them must
    // be in the machine before HandleSharedStates looks any up.
    InitializeFSM(session, setupers, states);
    HandleSharedStates(setupers);
    // Written last, so an exception above leaves the session's previous launch list and machine in
    // place.
    session.launchStates = launchList;
    session.FSM = _fsm;
}

void GameStateInstaller::InitializeFSM(GameSession& session,
                                       const std::vector<GameStateComponent*>& setupers,
                                       const StateMap& statesDictionary) {
    _fsm = std::make_shared<GameSession::StateMachine>();
    for (const GameStateComponent* setuper : setupers) {
        const std::shared_ptr<GameState>& state = statesDictionary.at(setuper->ID());
        _fsm->AddState(setuper->ID(), state);
        SubscribeStateToEvents(session, state);
    }
}

void GameStateInstaller::SubscribeStateToEvents(GameSession& session,
                                                const std::shared_ptr<GameState>& state) {
    // The machine owns its states; the session's events must not keep a
    // replaced machine's states alive.
    std::weak_ptr<GameState> weak = state;
    // Each state is told of every entry the machine reports, not just its own; the id says which
    // state is meant.
    _fsm->OnStateEnter.Subscribe([weak](GameStateID id) {
        if (auto s = weak.lock())
            s->EnterState(id);
    });
    _fsm->OnStateExit.Subscribe([weak](GameStateID id) {
        if (auto s = weak.lock())
            s->ExitState(id);
    });
    session.GameStartEvent.Subscribe([weak] {
        if (auto s = weak.lock())
            s->GameStart();
    });
    session.GameEndEvent.Subscribe([weak] {
        if (auto s = weak.lock())
            s->GameEnd();
    });
}

void GameStateInstaller::HandleSharedStates(const std::vector<GameStateComponent*>& setupers) {
    // Returns a borrowed pointer, since the machine keeps ownership. The check comes first so that
    // a wrong entry is reported with the object that lists it.
    auto lookUp = [this](const GameStateComponent& setuper, GameStateID id) -> const GameState* {
        if (!_fsm->HasState(id)) {
            throw std::logic_error(
                "the state " + ToString(setuper.ID()) + " on '" + setuper.GetGameObject().Path() +
                "' adds the state " + ToString(id) +
                ", which no GameStateComponent declares: add one or remove the entry");
        }
        return _fsm->GetState(id).get();
    };
    for (const GameStateComponent* setuper : setupers) {
        if (!setuper->UseAdditionalStates())
            continue;
        // Needs no HasState check: InitializeFSM added a state for each of these components.
        const std::shared_ptr<GameState>& state = _fsm->GetState(setuper->ID());
        std::vector<const GameState*> begin;
        std::vector<const GameState*> end;
        // Listed order and repeats are kept. If Game lists Menu at the beginning and Pause at the
        // end, begin holds Menu's state and end holds Pause's.
        for (GameStateID id : setuper->AdditionalStatesInTheBegining())
            begin.push_back(lookUp(*setuper, id));
        for (GameStateID id : setuper->AdditionalStatesInTheEnd())
            end.push_back(lookUp(*setuper, id));
        state->ContactStates(begin, end);
    }
}

}  // namespace Quorvel
