#include "engine/navigation/Crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "engine/navigation/NavMesh.h"

namespace Velmor {
namespace {

// The crowd's avoidance slots by quality. High keeps the library's default
// sampling in its slot; Low and Medium get fewer samples (see Crowd::Crowd).
int AvoidanceSlot(AvoidanceQuality quality) {
    switch (quality) {
        case AvoidanceQuality::Low:
            return 1;
        case AvoidanceQuality::Medium:
            return 2;
        case AvoidanceQuality::None:
        case AvoidanceQuality::High:
            break;
    }
    return 3;
}
// Longest straight path measured for the remaining distance; the crowd's own
// corridors hold at most 256 polygons.
constexpr int kMaxStraightPath = 512;

dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    // The library's usual look-ahead ranges, scaled by the agent's size.
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    d.separationWeight = p.separationWeight;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoidance != AvoidanceQuality::None)
        d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if (p.separationWeight > 0.0f)
        d.updateFlags |= DT_CROWD_SEPARATION;
    d.obstacleAvoidanceType = static_cast<unsigned char>(AvoidanceSlot(p.avoidance));
    d.queryFilterType = 0;
    return d;
}

bool Pending(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Puts an agent at rest on `pos` inside polygon `ref`, as if just added there.
void Place(dtCrowdAgent& agent, dtPolyRef ref, const float* pos) {
    agent.corridor.reset(ref, pos);
    agent.boundary.reset();
    agent.partial = false;
    agent.topologyOptTime = 0.0f;
    agent.targetReplanTime = 0.0f;
    agent.nneis = 0;
    agent.ncorners = 0;
    agent.desiredSpeed = 0.0f;
    dtVset(agent.dvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent.nvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent.vel, 0.0f, 0.0f, 0.0f);
    dtVset(agent.disp, 0.0f, 0.0f, 0.0f);
    dtVcopy(agent.npos, pos);
    agent.state = DT_CROWDAGENT_STATE_WALKING;
}

bool IsZero(const float* v) {
    return std::all_of(v, v + 3, [](float x) { return x == 0.0f && !std::signbit(x); });
}

Vector3 ToVector(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

Crowd::AvoidanceSampling Crowd::Sampling(AvoidanceQuality quality) {
    switch (quality) {
        case AvoidanceQuality::None:
            return {0, 0, 0};
        case AvoidanceQuality::Low:
            return {5, 2, 1};
        case AvoidanceQuality::Medium:
            return {5, 2, 2};
        case AvoidanceQuality::High:
            break;
    }
    return {7, 2, 5};
}

Crowd::Crowd(NavMesh& mesh) : Crowd(mesh, Settings{}) {}

Crowd::Crowd(NavMesh& mesh, const Settings& settings) : _mesh(mesh), _settings(settings) {
    if (settings.capacity <= 0)
        throw std::invalid_argument("navigation crowd: capacity must be greater than 0");
    if (settings.maxAgentRadius < 0.0f)
        throw std::invalid_argument("navigation crowd: maxAgentRadius must not be negative");
    float radius =
        settings.maxAgentRadius > 0.0f ? settings.maxAgentRadius : mesh.Settings().agentRadius;
    if (radius <= 0.0f)
        radius = 0.1f;
    // DetourCrowd's neighbour grid has cells 3 times this radius wide, and each
    // agent asks for the others within 12 of its radii (ToDetour): a grid of
    // cells that wide answers from a few cells instead of 81, with the same
    // neighbours. The radius also sizes the crowd's own search for the mesh,
    // which finds the same polygon here: agents join and warp at points already
    // on the mesh (searchHalfExtents), and a rebuilt mesh gets a new crowd.
    constexpr float kNeighbourGridRadii = 4.0f;
    _crowd = dtAllocCrowd();
    if (!_crowd || !_crowd->init(settings.capacity, radius * kNeighbourGridRadii, mesh.Detour())) {
        dtFreeCrowd(_crowd);
        throw std::runtime_error("navigation crowd: out of memory for " +
                                 std::to_string(settings.capacity) + " agents");
    }
    for (const AvoidanceQuality quality : {AvoidanceQuality::Low, AvoidanceQuality::Medium}) {
        const AvoidanceSampling s = Sampling(quality);
        dtObstacleAvoidanceParams params =
            *_crowd->getObstacleAvoidanceParams(AvoidanceSlot(AvoidanceQuality::High));
        params.adaptiveDivs = static_cast<unsigned char>(s.divisions);
        params.adaptiveRings = static_cast<unsigned char>(s.rings);
        params.adaptiveDepth = static_cast<unsigned char>(s.depth);
        _crowd->setObstacleAvoidanceParams(AvoidanceSlot(quality), &params);
    }
    _slots.resize(settings.capacity);
}

Crowd::~Crowd() {
    dtFreeCrowd(_crowd);
}

bool Crowd::IsValid(int id) const {
    return id >= 0 && id < Capacity() && _slots[id].used;
}

int Crowd::AddAgent(const Vector3& position, const NavAgentParams& params) {
    dtPolyRef ref = 0;
    float pos[3];
    _mesh.Query()->findNearestPoly(&position.x, &_settings.searchHalfExtents.x, &_mesh.Filter(),
                                   &ref, pos);
    if (ref == 0)
        return -1;
    const dtCrowdAgentParams detourParams = ToDetour(params);
    const int id = _crowd->addAgent(pos, &detourParams);
    if (id < 0)
        return -1;
    // The crowd looks for the mesh only within the agent's own size; the point
    // found above is on it, so pin the agent there.
    Place(*_crowd->getEditableAgent(id), ref, pos);
    _slots[id] = Slot{};
    _slots[id].used = true;
    _slots[id].params = params;
    _slots[id].destination = ToVector(pos);
    ++_agentCount;
    _slotsInUse = std::max(_slotsInUse, id + 1);
    return id;
}

void Crowd::RemoveAgent(int id) {
    assert(IsValid(id));
    if (!IsValid(id))
        return;
    _crowd->removeAgent(id);
    _slots[id] = Slot{};
    --_agentCount;
    while (_slotsInUse > 0 && !_slots[_slotsInUse - 1].used)
        --_slotsInUse;
}

void Crowd::SetParams(int id, const NavAgentParams& params) {
    assert(IsValid(id));
    if (!IsValid(id))
        return;
    _slots[id].params = params;
    const dtCrowdAgentParams detourParams = ToDetour(params);
    _crowd->updateAgentParameters(id, &detourParams);
}

const NavAgentParams& Crowd::Params(int id) const {
    assert(IsValid(id));
    return _slots[id].params;
}

bool Crowd::SetDestination(int id, const Vector3& destination) {
    assert(IsValid(id));
    if (!IsValid(id))
        return false;
    dtPolyRef ref = 0;
    float pos[3];
    _mesh.Query()->findNearestPoly(&destination.x, &_settings.searchHalfExtents.x, &_mesh.Filter(),
                                   &ref, pos);
    if (ref == 0 || !_crowd->requestMoveTarget(id, ref, pos))
        return false;
    Slot& slot = _slots[id];
    slot.moving = true;
    slot.status = NavPathStatus::Complete;
    slot.destination = ToVector(pos);
    slot.tailValid = false;
    return true;
}

void Crowd::ResetPath(int id) {
    assert(IsValid(id));
    if (!IsValid(id))
        return;
    _crowd->resetMoveTarget(id);
    _slots[id].moving = false;
    _slots[id].status = NavPathStatus::Complete;
    _slots[id].destination = Position(id);
}

bool Crowd::Warp(int id, const Vector3& position) {
    assert(IsValid(id));
    if (!IsValid(id))
        return false;
    dtPolyRef ref = 0;
    float pos[3];
    _mesh.Query()->findNearestPoly(&position.x, &_settings.searchHalfExtents.x, &_mesh.Filter(),
                                   &ref, pos);
    if (ref == 0)
        return false;
    _crowd->resetMoveTarget(id);
    Place(*_crowd->getEditableAgent(id), ref, pos);
    _slots[id].moving = false;
    _slots[id].status = NavPathStatus::Complete;
    _slots[id].destination = ToVector(pos);
    return true;
}

void Crowd::Update(float dt) {
    // An empty crowd still walks all its slots; nothing can change without agents.
    if (!(dt > 0.0f) || _agentCount == 0)
        return;
    // An agent with no destination wants to stand still (its desired velocity
    // is zero) and the library's adaptive sampling then only tries candidates
    // around zero, so it plans exactly zero with or without avoidance: leave
    // avoidance out for it this frame. Most of the crowd stands in queues, so
    // this is most of the sampling, and every agent moves exactly as before.
    _standing.clear();
    for (int id = 0; id < _slotsInUse; ++id) {
        if (!_slots[id].used)
            continue;
        dtCrowdAgent& agent = *_crowd->getEditableAgent(id);
        if (agent.active && agent.targetState == DT_CROWDAGENT_TARGET_NONE && IsZero(agent.dvel) &&
            (agent.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
            agent.params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
            _standing.push_back(id);
        }
    }
    ParkStill(dt);
    _crowd->update(dt, nullptr);
    for (const int id : _parked)
        _crowd->getEditableAgent(id)->state = DT_CROWDAGENT_STATE_WALKING;
    for (const int id : _standing)
        _crowd->getEditableAgent(id)->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    for (int id = 0; id < _slotsInUse; ++id) {
        Slot& slot = _slots[id];
        if (!slot.moving)
            continue;
        const dtCrowdAgent& agent = *_crowd->getAgent(id);
        if (agent.targetState == DT_CROWDAGENT_TARGET_FAILED) {
            slot.status = NavPathStatus::Invalid;
            continue;
        }
        if (agent.targetState != DT_CROWDAGENT_TARGET_VALID)
            continue;
        slot.status = agent.partial ? NavPathStatus::Partial : NavPathStatus::Complete;
        // A corridor cut short by the crowd's path length limit is replanned as
        // the agent nears its end; only a true end of path is an arrival.
        if (!agent.partial && agent.corridor.getLastPoly() != agent.targetRef)
            continue;
        const float threshold = std::max(slot.params.stoppingDistance, kArrivalTolerance);
        const int n = agent.ncorners;
        if (n > 0 && !(agent.cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) {
            // The corners alone are a lower bound of the path; skip the full
            // measurement while they already exceed the threshold.
            float corners = dtVdist(agent.npos, agent.cornerVerts);
            for (int i = 1; i < n; ++i)
                corners += dtVdist(&agent.cornerVerts[(i - 1) * 3], &agent.cornerVerts[i * 3]);
            if (corners > threshold)
                continue;
        }
        if (PathAhead(id) <= threshold)
            Arrive(id);
    }
}

// A standing agent that nothing can reach during an update leaves it exactly as
// it came in: its velocity stays zero, so only a push could move it, and its
// corridor, boundary and neighbours would be found again unchanged. The library
// then need not walk it (its boundary polygons, neighbours, collisions and a
// move along the surface, each update), which is most of a queue's cost. Marked
// as not walking, it stays in the neighbour grid: the others steer and collide
// around it as before. Reach is bounded conservatively: a walker moves at most
// its speed after one step of acceleration, and the four collision passes move
// anyone at most 4 x 0.35 of the deepest overlap (two radii); a standing agent
// that could be pushed into another passes the reach on, so a queue near a
// walker is walked whole.
void Crowd::ParkStill(float dt) {
    _parked.clear();
    if (!_settings.parkStill)
        return;
    _near.clear();
    float largestRadius = 0.0f;
    for (int id = 0; id < _slotsInUse; ++id) {
        if (!_slots[id].used)
            continue;
        const dtCrowdAgent& agent = *_crowd->getAgent(id);
        if (!agent.active)
            continue;
        largestRadius = std::max(largestRadius, agent.params.radius);
        const bool still = agent.state == DT_CROWDAGENT_STATE_WALKING &&
                           agent.targetState == DT_CROWDAGENT_TARGET_NONE && IsZero(agent.vel) &&
                           IsZero(agent.dvel);
        const float travel =
            still ? 0.0f : (dtVlen(agent.vel) + agent.params.maxAcceleration * dt) * dt;
        _near.push_back(
            {id, still, !still, agent.npos[0], agent.npos[2], agent.params.radius, travel});
    }
    constexpr float kMargin = 0.01f;
    const float pushReach = 4.0f * 0.35f * 2.0f * largestRadius + kMargin;
    const auto within = [](const Near& a, const Near& b, float reach) {
        const float r = a.radius + b.radius + reach;
        const float dx = a.x - b.x;
        const float dz = a.z - b.z;
        return dx * dx + dz * dz <= r * r;
    };
    // Sorted along x, each agent needs looking at only the agents within the
    // widest reach along x of it, not the whole crowd (the set found is the
    // same in any order).
    std::sort(_near.begin(), _near.end(), [](const Near& a, const Near& b) {
        return a.x < b.x || (a.x == b.x && a.id < b.id);
    });
    float farthestTravel = 0.0f;
    for (const Near& n : _near)
        farthestTravel = std::max(farthestTravel, n.travel);
    const float widest = 2.0f * largestRadius + farthestTravel + pushReach;
    const auto nearAlongX = [&](const Near& b, auto&& visit) {
        auto a = std::lower_bound(_near.begin(), _near.end(), b.x - widest,
                                  [](const Near& n, float x) { return n.x < x; });
        for (; a != _near.end() && a->x <= b.x + widest; ++a) {
            if (visit(*a))
                return;
        }
    };
    // Standing agents that overlap already push each other; from everything
    // that may move, the reach spreads to whatever it could push.
    _reaching.clear();
    for (Near& a : _near) {
        if (!a.reachable) {
            nearAlongX(a, [&](const Near& b) {
                a.reachable = &a != &b && within(a, b, kMargin);
                return a.reachable;
            });
        }
        if (a.reachable)
            _reaching.push_back(&a);
    }
    while (!_reaching.empty()) {
        const Near& b = *_reaching.back();
        _reaching.pop_back();
        nearAlongX(b, [&](Near& a) {
            if (!a.reachable && within(a, b, b.travel + pushReach)) {
                a.reachable = true;
                _reaching.push_back(&a);
            }
            return false;
        });
    }
    for (const Near& n : _near) {
        if (n.still && !n.reachable) {
            _crowd->getEditableAgent(n.id)->state = DT_CROWDAGENT_STATE_INVALID;
            _parked.push_back(n.id);
        }
    }
}

float Crowd::PathAhead(int id) const {
    const dtCrowdAgent& agent = *_crowd->getAgent(id);
    const float* target = agent.corridor.getTarget();
    const int n = agent.ncorners;
    if (n == 0)
        return dtVdist(agent.npos, target);
    float length = dtVdist(agent.npos, agent.cornerVerts);
    for (int i = 1; i < n; ++i)
        length += dtVdist(&agent.cornerVerts[(i - 1) * 3], &agent.cornerVerts[i * 3]);
    if (agent.cornerFlags[n - 1] & DT_STRAIGHTPATH_END)
        return length;

    Slot& slot = _slots[id];
    const float* last = &agent.cornerVerts[(n - 1) * 3];
    if (!slot.tailValid || !dtVequal(slot.tailFrom, last) || !dtVequal(slot.tailTarget, target)) {
        // Resume the straight path at the polygon entered at the last corner.
        const dtPolyRef* path = agent.corridor.getPath();
        const int pathCount = agent.corridor.getPathCount();
        int first = 0;
        while (first < pathCount && path[first] != agent.cornerPolys[n - 1])
            ++first;
        if (first == pathCount)
            first = 0;
        float straight[kMaxStraightPath * 3];
        int count = 0;
        _mesh.Query()->findStraightPath(last, target, path + first, pathCount - first, straight,
                                        nullptr, nullptr, &count, kMaxStraightPath);
        float tail = 0.0f;
        for (int i = 1; i < count; ++i)
            tail += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
        if (count == 0)
            tail = dtVdist(last, target);
        dtVcopy(slot.tailFrom, last);
        dtVcopy(slot.tailTarget, target);
        slot.tailLength = tail;
        slot.tailValid = true;
    }
    return length + slot.tailLength;
}

void Crowd::Arrive(int id) {
    dtCrowdAgent& agent = *_crowd->getEditableAgent(id);
    float end[3];
    dtVcopy(end, agent.corridor.getTarget());
    const dtPolyRef ref = agent.corridor.getLastPoly();
    _crowd->resetMoveTarget(id);
    Place(agent, ref, end);
    _slots[id].moving = false;
}

Vector3 Crowd::Position(int id) const {
    assert(IsValid(id));
    return ToVector(_crowd->getAgent(id)->npos);
}

Vector3 Crowd::Velocity(int id) const {
    assert(IsValid(id));
    return ToVector(_crowd->getAgent(id)->vel);
}

Vector3 Crowd::Destination(int id) const {
    assert(IsValid(id));
    return _slots[id].destination;
}

float Crowd::RemainingDistance(int id) const {
    assert(IsValid(id));
    if (!IsValid(id) || !_slots[id].moving)
        return 0.0f;
    if (_crowd->getAgent(id)->targetState != DT_CROWDAGENT_TARGET_VALID)
        return kUnknownDistance;
    return PathAhead(id);
}

bool Crowd::HasPath(int id) const {
    assert(IsValid(id));
    return IsValid(id) && _slots[id].moving &&
           _crowd->getAgent(id)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool Crowd::PathPending(int id) const {
    assert(IsValid(id));
    return IsValid(id) && _slots[id].moving && Pending(*_crowd->getAgent(id));
}

NavPathStatus Crowd::PathStatus(int id) const {
    assert(IsValid(id));
    return IsValid(id) ? _slots[id].status : NavPathStatus::Invalid;
}

}  // namespace Velmor
