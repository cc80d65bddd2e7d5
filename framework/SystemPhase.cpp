/*
 * Maps system phases to their method names and back through one table indexed by the enum value.
 */
#include "framework/SystemPhase.h"

#include <array>

namespace Quorvel {
namespace {

// Must follow the order of SystemPhase, since position is the only link between them.
constexpr std::array<std::string_view, kSystemPhaseCount> kMethodNames = {
    "OnGameStart",   "OnStateEnter", "OnInit",      "OnUpdate",  "OnLateUpdate",
    "OnFixedUpdate", "OnCustomTick", "OnStateExit", "OnGameEnd",
};

}  // namespace

std::string_view PhaseMethodName(SystemPhase phase) {
    return kMethodNames[static_cast<size_t>(phase)];
}

// Names match exactly: "OnInit" at index 2 gives Init, while "Init" gives nullopt.
std::optional<SystemPhase> PhaseFromMethodName(std::string_view methodName) {
    for (size_t i = 0; i < kMethodNames.size(); ++i) {
        if (kMethodNames[i] == methodName)
            return static_cast<SystemPhase>(i);
    }
    return std::nullopt;
}

}  // namespace Quorvel
