#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/GameSession.h"
#include "framework/GameState.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateID.h"
#include "framework/Installer.h"

namespace Quorvel {

// The first installer: builds a GameState for every active GameStateComponent,
// registers them in a new state machine wired to the session's events,
// composes the states that list additional ones, and hands the session the
// machine and the launch list: `gameStatesOrder` with `useArray`, else
// `firstGameState` alone. Two components with one ID, or an additional ID
// without a component, stop the start-up.
class GameStateInstaller : public Installer {
public:
    static constexpr int kOrder = 1;
    int Order() const override { return kOrder; }
    void Process(GameSession& session) override;

    // The launch list this installer hands over.
    std::vector<GameStateID> LaunchList() const;
    const std::shared_ptr<GameSession::StateMachine>& Machine() const { return _fsm; }

    // For scenes built in code; a loaded scene sets these from its file.
    void SetLaunchStates(std::vector<GameStateID> order) {
        _useArray = true;
        _gameStatesOrder = std::move(order);
    }
    void SetFirstGameState(GameStateID id) {
        _useArray = false;
        _firstGameState = id;
    }

    static void Describe(Velmor::TypeBuilder<GameStateInstaller>& t);

private:
    using StateMap = std::map<GameStateID, std::shared_ptr<GameState>>;
    void InitializeFSM(GameSession& session, const std::vector<GameStateComponent*>& setupers,
                       const StateMap& statesDictionary);
    void SubscribeStateToEvents(GameSession& session, const std::shared_ptr<GameState>& state);
    void HandleSharedStates(const std::vector<GameStateComponent*>& setupers);

    bool _useArray = false;
    GameStateID _firstGameState = GameStateID::Game;
    std::vector<GameStateID> _gameStatesOrder;
    std::shared_ptr<GameSession::StateMachine> _fsm;
};

}  // namespace Quorvel
