#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Velmor {
class KeyValueStore;
class World;
}  // namespace Velmor

namespace Bellhop {

// The game state of `world` as one JSON document, for comparing runs: frame
// count, game seconds, the random generator's next draw (without consuming it),
// every store key, and each object's path, active flag, world position and
// rotation (Euler degrees), depth-first from the roots. Two runs with the same seed and
// frames give the same text; nothing wall-clock goes in.
std::string StateDump(Velmor::World& world);

// Every key of `store` in ascending order with its integer or string value.
nlohmann::ordered_json StoreJson(const Velmor::KeyValueStore& store);

}  // namespace Bellhop
