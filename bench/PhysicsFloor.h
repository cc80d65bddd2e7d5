#pragma once

// The physics side of the shared benchmark floor: its walls and rooms in plane
// coordinates (x, z), and the random walk that drives the N circles and the
// avatar. The raw-library and the engine benchmarks both use this, so their
// figures differ only by what the engine adds.

#include <cmath>
#include <random>
#include <vector>

#include "bench/BenchFloor.h"

namespace PhysicsFloor {

using namespace BenchFloor;

inline constexpr float kAvatarRadius = 0.4f;
inline constexpr float kAvatarSensorRadius = 0.6f;

// A floor box seen from above.
struct Box {
    float centreX, centreZ, halfX, halfZ;
};

inline Box Wall(int i) {
    return {WallMinX(i) + kWallThickness / 2.0f, (kWallMinZ + kWallMaxZ) / 2.0f,
            kWallThickness / 2.0f, (kWallMaxZ - kWallMinZ) / 2.0f};
}

inline Box Room(int column, int row) {
    return {RoomCentreX(column), RoomCentreZ(row), kRoomSize / 2.0f, kRoomSize / 2.0f};
}

// Walkers 0..n-1 are the agents, walker n is the avatar. Each walks straight at
// kAgentSpeed and picks a new heading after a random 0.5–2 s; at the edge of the
// floor it turns back inward, so nobody leaves the floor. Fully determined by the
// seed and by the positions fed back in.
class RandomWalk {
public:
    explicit RandomWalk(int agentCount) : _rng(kSeed) {
        std::uniform_real_distribution<float> coordinate(1.0f, kSize - 1.0f);
        _walkers.resize(static_cast<std::size_t>(agentCount) + 1);
        for (Walker& walker : _walkers) {
            do {
                walker.x = coordinate(_rng);
                walker.z = coordinate(_rng);
            } while (InsideWall(walker.x, walker.z));
            Turn(walker);
        }
    }

    int Count() const { return static_cast<int>(_walkers.size()); }
    float StartX(int i) const { return _walkers[static_cast<std::size_t>(i)].x; }
    float StartZ(int i) const { return _walkers[static_cast<std::size_t>(i)].z; }

    // Plane velocity for walker `i` now at (x, z), one frame of kFrameSeconds on.
    void Velocity(int i, float x, float z, float& vx, float& vz) {
        Walker& walker = _walkers[static_cast<std::size_t>(i)];
        walker.turnIn -= kFrameSeconds;
        if (walker.turnIn <= 0.0f)
            Turn(walker);
        constexpr float kMargin = 0.5f;
        if ((x < kMargin && walker.vx < 0.0f) || (x > kSize - kMargin && walker.vx > 0.0f))
            walker.vx = -walker.vx;
        if ((z < kMargin && walker.vz < 0.0f) || (z > kSize - kMargin && walker.vz > 0.0f))
            walker.vz = -walker.vz;
        vx = walker.vx;
        vz = walker.vz;
    }

private:
    struct Walker {
        float x = 0.0f, z = 0.0f;
        float vx = 0.0f, vz = 0.0f;
        float turnIn = 0.0f;
    };

    static bool InsideWall(float x, float z) {
        constexpr float kClearance = 0.5f;
        if (z < kWallMinZ - kClearance || z > kWallMaxZ + kClearance)
            return false;
        for (int i = 0; i < kWallCount; ++i) {
            if (x > WallMinX(i) - kClearance && x < WallMinX(i) + kWallThickness + kClearance)
                return true;
        }
        return false;
    }

    void Turn(Walker& walker) {
        std::uniform_real_distribution<float> heading(0.0f, 6.2831853f);
        std::uniform_real_distribution<float> interval(0.5f, 2.0f);
        const float angle = heading(_rng);
        walker.vx = std::sin(angle) * kAgentSpeed;
        walker.vz = std::cos(angle) * kAgentSpeed;
        walker.turnIn = interval(_rng);
    }

    std::mt19937 _rng;
    std::vector<Walker> _walkers;
};

}  // namespace PhysicsFloor
