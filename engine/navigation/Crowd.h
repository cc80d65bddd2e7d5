#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/navigation/NavPath.h"

class dtCrowd;

namespace Velmor {

class NavMesh;

// Agents that walk the mesh together, steering around each other. Agent ids
// are small integers, valid from AddAgent until RemoveAgent and reused after.
// Calls with an id that is not valid are bugs (asserted, then ignored).
// Main thread only.
//
// Arrival: once the path still ahead is no longer than the agent's stopping
// distance (or kArrivalTolerance), the agent is placed exactly on the end of its
// path, stops, and its remaining distance reads exactly 0 until it is given a
// new destination. While a path is being searched it reads +infinity.
class Crowd {
public:
    static constexpr float kArrivalTolerance = 0.05f;
    static constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

    struct Settings {
        int capacity = 1024;          // most agents at once [> 0]
        float maxAgentRadius = 0.0f;  // 0: the mesh's agent radius
        // How far from a requested point to look for the walkable surface.
        Vector3 searchHalfExtents{4.0f, 4.0f, 4.0f};
        // Leave standing agents that nothing can reach out of each update (see
        // ParkStill): every agent moves exactly as without it. Off to compare.
        bool parkStill = true;
    };

    // The adaptive velocity sampling of each avoidance quality: per agent and
    // frame it scores about divisions x rings x depth candidate velocities.
    // High is the library's default; None samples nothing (path following).
    struct AvoidanceSampling {
        int divisions, rings, depth;
    };
    static AvoidanceSampling Sampling(AvoidanceQuality quality);

    // `mesh` must outlive the crowd. Throws std::invalid_argument on bad settings.
    explicit Crowd(NavMesh& mesh);
    Crowd(NavMesh& mesh, const Settings& settings);
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Places an agent on the walkable point nearest `position`. Returns -1 when
    // no walkable point is within the search box or the crowd is full.
    int AddAgent(const Vector3& position, const NavAgentParams& params = {});
    void RemoveAgent(int id);
    bool IsValid(int id) const;
    void SetParams(int id, const NavAgentParams& params);
    const NavAgentParams& Params(int id) const;

    // Walks to the walkable point nearest `destination`. Returns false, changing
    // nothing, when there is none within the search box. An unreachable point
    // is walked toward as far as the mesh allows (PathStatus reads Partial).
    bool SetDestination(int id, const Vector3& destination);
    // Stops where it stands and forgets the destination.
    void ResetPath(int id);
    // Moves the agent at once to the walkable point nearest `position` and
    // forgets its destination. Returns false, changing nothing, when there is none.
    bool Warp(int id, const Vector3& position);

    // Advances every agent by `dt` seconds; dt <= 0 changes nothing.
    void Update(float dt);

    Vector3 Position(int id) const;
    Vector3 Velocity(int id) const;
    // The snapped destination of the last SetDestination.
    Vector3 Destination(int id) const;
    // Length of the path still ahead in metres: 0 without a destination or once
    // arrived, +infinity while the path is being searched or when none was found.
    float RemainingDistance(int id) const;
    bool HasPath(int id) const;
    bool PathPending(int id) const;
    NavPathStatus PathStatus(int id) const;

    int AgentCount() const { return _agentCount; }
    // Agents the last Update left out as standing where nothing could reach them.
    int ParkedCount() const { return static_cast<int>(_parked.size()); }
    int Capacity() const { return static_cast<int>(_slots.size()); }
    // The library crowd, for debug drawing and comparisons with the raw library.
    dtCrowd* Detour() const { return _crowd; }

private:
    struct Slot {
        bool used = false;
        bool moving = false;  // has a destination not yet reached
        NavPathStatus status = NavPathStatus::Complete;
        NavAgentParams params;
        Vector3 destination{0.0f};
        // Path length beyond the last steering corner; recomputed when that corner
        // or the path's end changes, so a long path is not walked each query.
        bool tailValid = false;
        float tailFrom[3] = {};
        float tailTarget[3] = {};
        float tailLength = 0.0f;
    };

    void ParkStill(float dt);
    float PathAhead(int id) const;
    void Arrive(int id);

    NavMesh& _mesh;
    dtCrowd* _crowd = nullptr;
    Settings _settings;
    mutable std::vector<Slot> _slots;
    int _agentCount = 0;
    int _slotsInUse = 0;         // one past the highest id in use
    std::vector<int> _standing;  // avoidance left out for this update
    std::vector<int> _parked;    // left out of this update, still seen by the others
    struct Near {
        int id;
        bool still;      // stands with no destination and no velocity
        bool reachable;  // something may touch it this update
        float x, z, radius;
        float travel;  // how far it may walk this update, before any push
    };
    std::vector<Near> _near;
    std::vector<const Near*> _reaching;
};

}  // namespace Velmor
