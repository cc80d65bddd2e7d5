#pragma once

// The floor every navigation and physics benchmark runs on, so figures for the
// raw libraries and for the engine compare directly.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/navigation/NavMeshBuildInput.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace BenchFloor {

using Velmor::Vector3;

struct Box {
    Vector3 min;
    Vector3 max;
};

inline constexpr float kSize = 60.0f;
inline constexpr float kSlabThickness = 0.2f;
inline constexpr int kWallCount = 6;
inline constexpr int kRoomColumns = 10;
inline constexpr int kRoomRows = 5;

inline constexpr int kWarmupFrames = 60;
inline constexpr int kTimedFrames = 600;
inline constexpr float kFrameSeconds = 1.0f / 60.0f;
inline constexpr std::uint32_t kSeed = 1;

inline constexpr float kAgentRadius = 0.4f;
inline constexpr float kAgentHeight = 2.0f;
inline constexpr float kAgentSpeed = 3.5f;
inline constexpr float kAgentAcceleration = 20.0f;
inline constexpr int kAvoidanceType = 3;

// Top at y = 0, spanning x, z in [0, 60].
inline Box Slab() {
    return {{0.0f, -kSlabThickness, 0.0f}, {kSize, 0.0f, kSize}};
}

// x in [8 + 8i, 8.2 + 8i], z in [4, 40], y in [0, 6].
inline std::vector<Box> Walls() {
    std::vector<Box> walls;
    for (int i = 0; i < kWallCount; ++i) {
        const float x = 8.0f + 8.0f * static_cast<float>(i);
        walls.push_back({{x, 0.0f, 4.0f}, {x + 0.2f, 6.0f, 40.0f}});
    }
    return walls;
}

// 4 x 3 x 4 trigger boxes centred at (3 + 6i, 1.5, 8 + 12j).
inline std::vector<Box> Rooms() {
    std::vector<Box> rooms;
    for (int j = 0; j < kRoomRows; ++j) {
        for (int i = 0; i < kRoomColumns; ++i) {
            const Vector3 centre{3.0f + 6.0f * static_cast<float>(i), 1.5f,
                                 8.0f + 12.0f * static_cast<float>(j)};
            const Vector3 half{2.0f, 1.5f, 2.0f};
            rooms.push_back({centre - half, centre + half});
        }
    }
    return rooms;
}

// The defaults are the benchmark's Recast numbers; spelled out so a change of
// the engine's defaults cannot move the benchmark.
inline Velmor::NavMeshBuildSettings NavSettings() {
    Velmor::NavMeshBuildSettings s;
    s.cellSize = 0.2f;
    s.cellHeight = 0.2f;
    s.agentHeight = kAgentHeight;
    s.agentRadius = kAgentRadius;
    s.agentMaxClimb = 0.8f;
    s.agentMaxSlope = 45.0f;
    s.regionMinSize = 8;
    s.regionMergeSize = 20;
    s.edgeMaxLength = 12.0f;
    s.edgeMaxError = 1.3f;
    s.vertsPerPoly = 6;
    s.detailSampleDistance = 6.0f;
    s.detailSampleMaxError = 1.0f;
    return s;
}

inline Velmor::NavMeshBuildInput NavInput() {
    Velmor::NavMeshBuildInput input;
    const Box slab = Slab();
    input.floors.push_back(Velmor::NavMeshBox::FromMinMax(slab.min, slab.max));
    for (const Box& wall : Walls())
        input.obstacles.push_back(Velmor::NavMeshBox::FromMinMax(wall.min, wall.max));
    return input;
}

inline Velmor::NavAgentParams AgentParams() {
    Velmor::NavAgentParams p;
    p.radius = kAgentRadius;
    p.height = kAgentHeight;
    p.speed = kAgentSpeed;
    p.acceleration = kAgentAcceleration;
    p.stoppingDistance = 0.0f;
    p.avoidanceType = kAvoidanceType;
    p.separationWeight = 0.0f;
    return p;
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
