#pragma once

#include <cstdint>
#include <random>

namespace Velmor {

// The one generator for gameplay rolls. Its mappings are our own (not the
// standard distributions, whose output differs between libraries), so a seed
// repeats the same run everywhere.
class Random {
public:
    explicit Random(std::uint32_t seed = 0) : _engine(seed) {}
    void Seed(std::uint32_t seed) { _engine.seed(seed); }

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();
    std::uint32_t Next() { return static_cast<std::uint32_t>(_engine()); }

private:
    std::mt19937 _engine;
};

}  // namespace Velmor
