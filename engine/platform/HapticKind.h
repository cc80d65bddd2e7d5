#pragma once

#include <optional>
#include <string_view>

namespace Velmor {

// Kinds of haptic pulse, from the lightest to the strongest feel. The game
// uses RigidImpact for every pulse.
enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

// "Selection", ..., "RigidImpact", "SoftImpact".
std::string_view HapticKindName(HapticKind kind);
std::optional<HapticKind> HapticKindFromName(std::string_view name);

}  // namespace Velmor
