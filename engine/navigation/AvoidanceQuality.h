#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Velmor {

// How hard an agent steers around the other agents. None follows its path
// and leaves other agents to the physics; Low to High sample more candidate
// velocities each frame (better passing in a crowd, more time per agent).
// High is the crowd library's own default sampling.
enum class AvoidanceQuality { None, Low, Medium, High };

template <>
struct EnumNames<AvoidanceQuality> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"None", 0}, {"Low", 1}, {"Medium", 2}, {"High", 3}};
    }
};

}  // namespace Velmor
