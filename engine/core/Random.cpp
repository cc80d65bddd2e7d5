/*
 * Maps raw 32-bit generator output onto integer and float ranges.
 */
#include "engine/core/Random.h"

namespace Velmor {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first, because a span such as INT_MIN to INT_MAX overflows int. With span 10, a draw
    // of 0x80000000 gives 5.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // 64-bit multiply-shift: unbiased enough for gameplay and identical everywhere.
    const std::uint64_t r = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // The top 24 bits fit a float exactly.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Velmor
