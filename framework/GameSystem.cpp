/*
 * Completes a system type's injected fields with those of GameSystem, taking a field named
 * "player" as the sign that they are already there.
 */
#include "framework/GameSystem.h"

#include <algorithm>

namespace Quorvel {

void EnsureSystemInjections(Velmor::TypeInfo& info) {
    const bool described = std::any_of(info.injected.begin(), info.injected.end(),
                                       [](const auto& field) { return field.name == "player"; });
    if (described)
        return;
    // Describing into a temporary record allows the base fields to be inserted ahead of the type's
    // own.
    Velmor::TypeInfo base;
    Velmor::TypeBuilder<GameSystem> builder(base);
    GameSystem::Describe(builder);
    info.injected.insert(info.injected.begin(), base.injected.begin(), base.injected.end());
}

}  // namespace Quorvel
