/*
 * Sorts a state's systems into one list per phase and runs a phase by walking its list.
 * Constructing or recombining a state gathers the systems of its member states and builds a new
 * Data from them, where the phase mask of a system's type decides which lists it joins. Entering a
 * state finishes its initialisation before the enter phase is dispatched.
 */
#include "framework/GameState.h"

#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/GameSystem.h"

namespace Quorvel {
namespace {

// A registered mask counts only when its known bit is set. Without one a GameSystem throws, while
// another IGameSystem is taken to override every phase and so joins all the lists.
std::uint32_t PhasesOf(const IGameSystem& system) {
    const auto* component = dynamic_cast<const Velmor::Component*>(&system);
    const Velmor::TypeInfo* type = component ? component->Type() : nullptr;
    if (type && (type->phases & kPhasesKnownBit))
        return type->phases & kAllPhases;
    if (dynamic_cast<const GameSystem*>(&system)) {
        const std::string where = component->GetGameObject().Path();
        const std::string name =
            type ? "'" + type->name + "'" : std::string("an unregistered type");
        throw std::logic_error(
            "the system on '" + where + "' is of " + name +
            ", whose phases are unknown: register it with QUORVEL_REGISTER_SYSTEM in its .cpp");
    }
    return kAllPhases;
}

// A phase must appear in this table or in kDeferred, otherwise its list is never filled.
constexpr SystemPhase kAtOnce[] = {SystemPhase::GameStart, SystemPhase::StateEnter,
                                   SystemPhase::Init, SystemPhase::StateExit, SystemPhase::GameEnd};
constexpr SystemPhase kDeferred[] = {SystemPhase::Update, SystemPhase::LateUpdate,
                                     SystemPhase::FixedUpdate, SystemPhase::CustomTick};

}  // namespace

GameState::Data::Data(const std::vector<IGameSystem*>& systems) {
    PrepareCollections(systems);
}

bool GameState::Data::IsOverride(const IGameSystem& system, std::string_view methodName) {
    const std::optional<SystemPhase> phase = PhaseFromMethodName(methodName);
    if (!phase)
        throw std::invalid_argument("'" + std::string(methodName) +
                                    "' is not a phase method of IGameSystem");
    return IsOverride(system, *phase);
}

bool GameState::Data::IsOverride(const IGameSystem& system, SystemPhase phase) {
    return (PhasesOf(system) & PhaseBit(phase)) != 0;
}

GameState::Data::SystemList GameState::Data::Filter(const std::vector<IGameSystem*>& systems,
                                                    SystemPhase phase) {
    SystemList list;
    for (IGameSystem* system : systems) {
        if (IsOverride(*system, phase))
            list.emplace_back(*system);
    }
    return list;
}

void GameState::Data::PrepareCollections(const std::vector<IGameSystem*>& systems) {
    const std::uint64_t generation = _preparation ? *_preparation + 1 : 1;
    // Replacing the shared pointer, not the number it holds, is what expires the weak pointer kept
    // by an earlier deferred half.
    _preparation = std::make_shared<std::uint64_t>(generation);
    for (SystemList& list : _lists)
        list.clear();
    for (SystemPhase phase : kAtOnce)
        _lists[static_cast<size_t>(phase)] = Filter(systems, phase);

    // `this` may be gone when the deferred half runs, so the token is tested before any member is
    // touched. `systems` is captured by copy because Setup passes a local vector.
    std::weak_ptr<std::uint64_t> preparation = _preparation;
    Velmor::World::Current().Defer([this, preparation, systems] {
        // The Data may have been replaced (ContactStates) or prepared again since.
        if (preparation.expired())
            return;
        for (SystemPhase phase : kDeferred)
            _lists[static_cast<size_t>(phase)] = Filter(systems, phase);
    });
}

GameState::GameState(GameStateID id, std::vector<IGameSystem*> systems)
    : _id(id), _systems(std::move(systems)), _statesIncludingSubstates{this} {
    Setup();
}

void GameState::Setup() {
    std::vector<IGameSystem*> combined;
    for (const GameState* state : _statesIncludingSubstates) {
        combined.insert(combined.end(), state->_systems.begin(), state->_systems.end());
    }
    // Destroying the old Data releases its token too, which cancels a deferred half still waiting.
    _data = std::make_unique<Data>(combined);
}

void GameState::ContactStates(const std::vector<const GameState*>& statesInTheBegining,
                              const std::vector<const GameState*>& statesInTheEnd) {
    // For a state B with A at the beginning and C at the end, the order becomes A, B, C.
    // Duplicates are not removed: a state given twice contributes its systems twice.
    std::vector<const GameState*> states = statesInTheBegining;
    states.insert(states.end(), _statesIncludingSubstates.begin(), _statesIncludingSubstates.end());
    states.insert(states.end(), statesInTheEnd.begin(), statesInTheEnd.end());
    _statesIncludingSubstates = std::move(states);
    Setup();
}

// The position survives a rebuild, the list does not. Recomposing during StateEnter at index 2
// continues with index 3 of the new list, while doing so during Update finds that list empty and
// ends the loop.
void GameState::Dispatch(SystemPhase phase, void (IGameSystem::*method)()) {
    // Index and re-read: a system may change the state, or recompose this one.
    for (size_t i = 0; i < _data->List(phase).size(); ++i) {
        if (IGameSystem* system = _data->List(phase)[i].Get())
            (system->*method)();
    }
}

void GameState::GameStart() {
    Dispatch(SystemPhase::GameStart, &IGameSystem::OnGameStart);
}
void GameState::GameEnd() {
    Dispatch(SystemPhase::GameEnd, &IGameSystem::OnGameEnd);
}
void GameState::Update() {
    Dispatch(SystemPhase::Update, &IGameSystem::OnUpdate);
}
void GameState::LateUpdate() {
    Dispatch(SystemPhase::LateUpdate, &IGameSystem::OnLateUpdate);
}
void GameState::FixedUpdate() {
    Dispatch(SystemPhase::FixedUpdate, &IGameSystem::OnFixedUpdate);
}
void GameState::CustomTick() {
    Dispatch(SystemPhase::CustomTick, &IGameSystem::OnCustomTick);
}

// If the second of three systems throws, the cursor stays at 1 and `_isInited` stays false, so the
// next call resumes with that system.
void GameState::Init() {
    if (_isInited)
        return;
    // The cursor moves past a system only once its OnInit returned, so a
    // failure is retried on the next entry without adding the earlier
    // systems' handlers twice.
    while (_initCursor < _data->InitingSystems().size()) {
        if (IGameSystem* system = _data->InitingSystems()[_initCursor].Get())
            system->OnInit();
        ++_initCursor;
    }
    _isInited = true;
}

void GameState::EnterState(GameStateID id) {
    if (id != _id)
        return;
    // Returns at once after the first complete run. If it throws, OnStateEnter is not dispatched
    // for this entry.
    Init();
    Dispatch(SystemPhase::StateEnter, &IGameSystem::OnStateEnter);
}

void GameState::ExitState(GameStateID id) {
    if (id != _id)
        return;
    // Does not depend on `_isInited`, so the exit phase also reaches systems of a state whose Init
    // stopped early.
    Dispatch(SystemPhase::StateExit, &IGameSystem::OnStateExit);
}

}  // namespace Quorvel
