#pragma once

// The floor every navigation and physics benchmark runs on, so figures for the
// raw libraries and for the engine compare directly. Geometry only: each bench
// turns it into its own library's or the engine's terms.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"

namespace BenchFloor {

using Velmor::Vector3;

struct Box {
    Vector3 min;
    Vector3 max;
};

inline constexpr float kSize = 60.0f;
inline constexpr float kSlabThickness = 0.2f;

inline constexpr int kWallCount = 6;
inline constexpr float kWallThickness = 0.2f;
inline constexpr float kWallHeight = 6.0f;
inline constexpr float kWallMinZ = 4.0f;
inline constexpr float kWallMaxZ = 40.0f;

inline constexpr int kRoomColumns = 10;
inline constexpr int kRoomRows = 5;
inline constexpr float kRoomSize = 4.0f;
inline constexpr float kRoomHeight = 3.0f;

inline constexpr int kWarmupFrames = 60;
inline constexpr int kTimedFrames = 600;
inline constexpr float kFrameSeconds = 1.0f / 60.0f;
inline constexpr std::uint32_t kSeed = 1;

inline constexpr float kAgentRadius = 0.4f;
inline constexpr float kAgentHeight = 2.0f;
inline constexpr float kAgentSpeed = 3.5f;
inline constexpr float kAgentAcceleration = 20.0f;
// The crowd's avoidance slot of the "high" rows, with the library's default
// sampling; the "low" and "medium" rows sample as Crowd::Sampling says, the
// "off_triggers" rows not at all.
inline constexpr int kAvoidanceType = 3;

// Top at y = 0, spanning x, z in [0, 60].
inline Box Slab() {
    return {{0.0f, -kSlabThickness, 0.0f}, {kSize, 0.0f, kSize}};
}

// Wall i spans x in [8 + 8i, 8.2 + 8i], z in [4, 40], y in [0, 6].
inline float WallMinX(int i) {
    return 8.0f + 8.0f * static_cast<float>(i);
}

inline std::vector<Box> Walls() {
    std::vector<Box> walls;
    for (int i = 0; i < kWallCount; ++i) {
        const float x = WallMinX(i);
        walls.push_back({{x, 0.0f, kWallMinZ}, {x + kWallThickness, kWallHeight, kWallMaxZ}});
    }
    return walls;
}

// Room (column, row) is a 4 x 3 x 4 trigger box standing on the floor, centred
// in plan at (3 + 6 column, 8 + 12 row).
inline float RoomCentreX(int column) {
    return 3.0f + 6.0f * static_cast<float>(column);
}
inline float RoomCentreZ(int row) {
    return 8.0f + 12.0f * static_cast<float>(row);
}

// Uniform [0, 1) floats from one std::mt19937, the same on every standard
// library (the distributions of <random> are not).
class Random {
public:
    explicit Random(std::uint32_t seed = kSeed) : _engine(seed) {}
    float Next01() { return static_cast<float>(_engine() >> 8) * (1.0f / 16777216.0f); }

private:
    std::mt19937 _engine;
};

}  // namespace BenchFloor
