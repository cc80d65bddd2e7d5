#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameConfig.h"
#include "framework/GameData.h"
#include "framework/IGameSystem.h"
#include "framework/Injection.h"
#include "framework/PlayerData.h"
#include "framework/SystemPhase.h"

namespace Quorvel {

// Base of every gameplay system: a scene component that runs only through the
// game states it belongs to (the engine's own Update and friends stay unused).
// Override the phases you need, publicly; each state dispatches a phase only to
// the systems whose class overrides it. Register every concrete system with
// QUORVEL_REGISTER_SYSTEM(T) in its .cpp.
//
// `player`, `config` and `game` are filled by the injection at start-up,
// before OnGameStart; a system never sets them. A system with its own
// Describe calls GameSystem::Describe(t) first.
class GameSystem : public Velmor::Component, public IGameSystem {
public:
    void OnGameStart() override {}
    void OnStateEnter() override {}
    void OnInit() override {}
    void OnUpdate() override {}
    void OnLateUpdate() override {}
    void OnFixedUpdate() override {}
    void OnCustomTick() override {}
    void OnStateExit() override {}
    void OnGameEnd() override {}

    template <class B>
    static void Describe(Velmor::TypeBuilder<B>& t) {
        InjectField(t, "player", &GameSystem::player);
        InjectField(t, "config", &GameSystem::config);
        InjectField(t, "game", &GameSystem::game);
    }

protected:
    GameSystem() = default;

    // The progress record, shared by every system and saved at the save points.
    std::shared_ptr<PlayerData> player;
    Velmor::Ref<GameConfig> config;
    // The record of this run.
    std::shared_ptr<GameData> game;
};

// The phases T overrides: a phase counts when T or a base between T and
// GameSystem declares it (`&T::OnUpdate` is then not a GameSystem member). A
// type that implements IGameSystem without GameSystem gets every phase.
template <class T>
constexpr std::uint32_t OverriddenPhases() {
    if constexpr (!std::is_base_of_v<GameSystem, T>) {
        return kAllPhases;
    } else {
        using Inherited = void (GameSystem::*)();
        std::uint32_t phases = 0;
#define QUORVEL_PHASE_BIT(method, phase)                              \
    if constexpr (!std::is_same_v<decltype(&T::method), Inherited>) { \
        phases |= PhaseBit(SystemPhase::phase);                       \
    }
        QUORVEL_PHASE_BIT(OnGameStart, GameStart)
        QUORVEL_PHASE_BIT(OnStateEnter, StateEnter)
        QUORVEL_PHASE_BIT(OnInit, Init)
        QUORVEL_PHASE_BIT(OnUpdate, Update)
        QUORVEL_PHASE_BIT(OnLateUpdate, LateUpdate)
        QUORVEL_PHASE_BIT(OnFixedUpdate, FixedUpdate)
        QUORVEL_PHASE_BIT(OnCustomTick, CustomTick)
        QUORVEL_PHASE_BIT(OnStateExit, StateExit)
        QUORVEL_PHASE_BIT(OnGameEnd, GameEnd)
#undef QUORVEL_PHASE_BIT
        return phases;
    }
}

// Adds GameSystem's injected fields in front when a system's own Describe
// did not call GameSystem::Describe.
void EnsureSystemInjections(Velmor::TypeInfo& info);

template <class T>
struct SystemRegistrar {
    explicit SystemRegistrar(const char* name) {
        Velmor::Registrar<T> registrar(name, OverriddenPhases<T>() | kPhasesKnownBit);
        if constexpr (std::is_base_of_v<GameSystem, T>)
            EnsureSystemInjections(*registrar.registered);
    }
};

}  // namespace Quorvel

// Registers a system type (component registration plus the phases it
// overrides) under its C++ name. Put it in the type's .cpp, in its namespace.
#define QUORVEL_REGISTER_SYSTEM(T) \
    static const ::Quorvel::SystemRegistrar<T> VELMOR_CAT(gQuorvelSystem_, __COUNTER__)(#T)
