#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Quorvel {

// The game states a scene can declare. The values are stored in scene files
// and are not contiguous.
enum class GameStateID : std::int32_t {
    Loading = 0,
    Menu = 1,
    Game = 2,
    Pause = 3,
    Result = 10,
    Shop = 20,
    Settings = 30,
};

// The enumerator's name ("Game"), or the number for a value without one.
std::string ToString(GameStateID id);

}  // namespace Quorvel

// Scene files may name states ("Game") instead of giving their numbers.
template <>
struct Velmor::EnumNames<Quorvel::GameStateID> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Loading", 0}, {"Menu", 1},  {"Game", 2},     {"Pause", 3},
                {"Result", 10}, {"Shop", 20}, {"Settings", 30}};
    }
};
