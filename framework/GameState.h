#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/GameStateID.h"
#include "framework/IGameSystem.h"
#include "framework/SystemPhase.h"
#include "framework/SystemRef.h"

namespace Quorvel {

// The systems of one game state and, per phase, the ones whose class
// overrides that phase, in system order. Dispatch calls them in that order;
// a system that throws stops that dispatch and the error reaches the caller.
// Each loop re-reads its list on every step, so a state change made by a
// system does not stop the loop. Systems whose component has been freed are
// skipped. Main thread only; a World must be running (the per-frame lists are
// filled through its deferred work).
class GameState final {
public:
    // The phase lists of a combined system list.
    class Data {
    public:
        using SystemList = std::vector<SystemRef>;

        // Calls PrepareCollections(systems).
        explicit Data(const std::vector<IGameSystem*>& systems);
        Data(const Data&) = delete;
        Data& operator=(const Data&) = delete;

        // Fills the start, enter, init, exit and end lists at once and queues
        // the rest on World::Defer: the update, late-update, fixed-update and
        // tick lists stay empty until the world's next deferred-work turn. A
        // deferred half whose Data has been replaced or prepared again does
        // nothing. Throws std::logic_error for a GameSystem whose type was not
        // registered with QUORVEL_REGISTER_SYSTEM.
        void PrepareCollections(const std::vector<IGameSystem*>& systems);

        // Whether the system's class (or a base below GameSystem) overrides the
        // phase method named `methodName` ("OnUpdate"). Throws
        // std::invalid_argument for a name that is not a phase method.
        static bool IsOverride(const IGameSystem& system, std::string_view methodName);
        static bool IsOverride(const IGameSystem& system, SystemPhase phase);

        const SystemList& List(SystemPhase phase) const {
            return _lists[static_cast<size_t>(phase)];
        }
        const SystemList& StartingSystems() const { return List(SystemPhase::GameStart); }
        const SystemList& StateEnteringSystems() const { return List(SystemPhase::StateEnter); }
        const SystemList& InitingSystems() const { return List(SystemPhase::Init); }
        const SystemList& UpdatingSystems() const { return List(SystemPhase::Update); }
        const SystemList& LateUpdatingSystems() const { return List(SystemPhase::LateUpdate); }
        const SystemList& FixedUpdatingSystems() const { return List(SystemPhase::FixedUpdate); }
        const SystemList& TickingSystems() const { return List(SystemPhase::CustomTick); }
        const SystemList& StateExitingSystems() const { return List(SystemPhase::StateExit); }
        const SystemList& GameEndingSystems() const { return List(SystemPhase::GameEnd); }

    private:
        static SystemList Filter(const std::vector<IGameSystem*>& systems, SystemPhase phase);

        std::array<SystemList, kSystemPhaseCount> _lists;
        // Identifies the latest preparation; its deferred half holds it weakly.
        std::shared_ptr<std::uint64_t> _preparation;
    };

    // `systems` are the state's own systems, as collected from its scene
    // component; they must live as long as the scene.
    GameState(GameStateID id, std::vector<IGameSystem*> systems);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    GameStateID ID() const { return _id; }
    const std::vector<IGameSystem*>& Systems() const { return _systems; }
    // The states whose own systems make up this one, in order; at first just this.
    const std::vector<const GameState*>& StatesIncludingSubstates() const {
        return _statesIncludingSubstates;
    }
    const Data& GetData() const { return *_data; }
    // True once OnInit has been dispatched to every init system.
    bool IsInited() const { return _isInited; }

    void GameStart();
    void GameEnd();
    // OnInit on the init systems not initialised yet, once per state: a system
    // whose OnInit threw is retried (and those after it run) on the next call,
    // the ones before it are not initialised again.
    void Init();
    void Update();
    void LateUpdate();
    void FixedUpdate();
    void CustomTick();
    // Init, then OnStateEnter; nothing when `id` is another state's.
    void EnterState(GameStateID id);
    // OnStateExit; nothing when `id` is another state's.
    void ExitState(GameStateID id);

    // This state's systems become those of `begin`, then its current states',
    // then those of `end` (each state's own systems only: one level deep). The
    // phase lists are rebuilt, the per-frame ones one deferred turn later. Meant
    // for start-up, before the state is first entered. The given states must
    // outlive this call only.
    void ContactStates(const std::vector<const GameState*>& statesInTheBegining,
                       const std::vector<const GameState*>& statesInTheEnd);

private:
    void Setup();
    void Dispatch(SystemPhase phase, void (IGameSystem::*method)());

    GameStateID _id;
    std::vector<IGameSystem*> _systems;
    std::vector<const GameState*> _statesIncludingSubstates;
    std::unique_ptr<Data> _data;
    size_t _initCursor = 0;
    bool _isInited = false;
};

}  // namespace Quorvel
