#pragma once

namespace Quorvel {

// The nine phases a game state dispatches to its systems. Implemented by
// GameSystem; a scene component that implements this directly (without
// GameSystem) is dispatched every phase.
class IGameSystem {
public:
    virtual ~IGameSystem() = default;

    // Once at game start, for the systems of every state, entered or not.
    virtual void OnGameStart() = 0;
    // On every entry of one of the system's states, after OnInit.
    virtual void OnStateEnter() = 0;
    // On the first entry of each of the system's states.
    virtual void OnInit() = 0;
    // Every frame, after all frame updates, every physics step.
    virtual void OnUpdate() = 0;
    virtual void OnLateUpdate() = 0;
    virtual void OnFixedUpdate() = 0;
    // Never dispatched by Bootstrap; for games that drive their own tick.
    virtual void OnCustomTick() = 0;
    // On every exit of one of the system's states.
    virtual void OnStateExit() = 0;
    // When the game ends (a restart).
    virtual void OnGameEnd() = 0;
};

}  // namespace Quorvel
