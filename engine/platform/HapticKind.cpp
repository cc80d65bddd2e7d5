/*
 * Converts haptic kinds to names and back through one table indexed by the enum value.
 */
#include "engine/platform/HapticKind.h"

#include <array>

namespace Velmor {

namespace {

// The order must follow the enumerators; the assertion below compares only the count.
constexpr std::array<std::string_view, 9> kNames = {"Selection",   "Success",     "Warning",
                                                    "Failure",     "LightImpact", "MediumImpact",
                                                    "HeavyImpact", "RigidImpact", "SoftImpact"};
static_assert(kNames.size() == static_cast<std::size_t>(HapticKind::SoftImpact) + 1);

}  // namespace

std::string_view HapticKindName(HapticKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A negative value becomes a huge index in the cast, so it gives "Unknown" too.
    return index < kNames.size() ? kNames[index] : "Unknown";
}

std::optional<HapticKind> HapticKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<HapticKind>(i);
    }
    return std::nullopt;
}

}  // namespace Velmor
