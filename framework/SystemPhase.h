#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quorvel {

// The phases of IGameSystem, as bits of TypeInfo::phases.
enum class SystemPhase : std::uint8_t {
    GameStart,
    StateEnter,
    Init,
    Update,
    LateUpdate,
    FixedUpdate,
    CustomTick,
    StateExit,
    GameEnd,
};

inline constexpr int kSystemPhaseCount = 9;

constexpr std::uint32_t PhaseBit(SystemPhase phase) {
    return 1u << static_cast<unsigned>(phase);
}

inline constexpr std::uint32_t kAllPhases = (1u << kSystemPhaseCount) - 1u;
// Set in TypeInfo::phases by QUORVEL_REGISTER_SYSTEM, so a system type
// that overrides no phase is told apart from one whose phases are unknown.
inline constexpr std::uint32_t kPhasesKnownBit = 1u << 31;

// "OnUpdate" for SystemPhase::Update, and back; nullopt for another name.
std::string_view PhaseMethodName(SystemPhase phase);
std::optional<SystemPhase> PhaseFromMethodName(std::string_view methodName);

}  // namespace Quorvel
