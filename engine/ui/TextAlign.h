#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Velmor {

// Horizontal placement of a text in its rect; texts are centred vertically.
enum class TextAlign { Left, Center, Right };

template <>
struct EnumNames<TextAlign> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Left", 0}, {"Center", 1}, {"Right", 2}};
    }
};

}  // namespace Velmor
