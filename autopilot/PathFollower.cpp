/*
 * Turns a goal into a point to steer at, frame by frame. SetGoal or Reset marks the plan as
 * outdated, and Next plans again when it needs to. Next checks arrival first, then a running
 * sidestep, then progress, and only after that follows the corners. A time of -1 means "not set",
 * so callers must pass game times that are not negative.
 */
#include "autopilot/PathFollower.h"

#include <cmath>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavPath.h"

namespace Bellhop {
namespace {

constexpr float kGoalMovedMetres = 0.5f;

float FlatDistance(const Velmor::Vector3& a, const Velmor::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void PathFollower::SetGoal(const Velmor::Vector3& goal) {
    // A small shift keeps the current corners, whose last point is still the old goal until the
    // next replan. Each shift is measured from the latest goal, so a guest walking 0.3 m per call
    // never clears the path here; kReplanSeconds catches up with it.
    if (_hasGoal && FlatDistance(goal, _goal) <= kGoalMovedMetres) {
        _goal = goal;
        return;
    }
    _goal = goal;
    _hasGoal = true;
    _corners.clear();
    _plannedAt = -1.0;
    _sidesteps = 0;
}

void PathFollower::Reset() {
    _hasGoal = false;
    _corners.clear();
    _plannedAt = -1.0;
    _progressSince = -1.0;
    _sidestepUntil = -1.0;
    _sidesteps = 0;
}

void PathFollower::Plan(const Velmor::NavMesh* mesh, const Velmor::Vector3& at, double now) {
    _corners.clear();
    _next = 0;
    _plannedAt = now;
    if (mesh) {
        Velmor::NavPath path = mesh->FindPath(at, _goal);
        // Without a mesh or a valid path the goal appended below is the only corner, so the list
        // is never empty after Plan.
        if (path.status != Velmor::NavPathStatus::Invalid)
            _corners = std::move(path.corners);
    }
    // The mesh stops short of walls and furniture by the agents' radius; the
    // goal itself (a trigger's middle, a guest) may lie past that edge.
    _corners.push_back(_goal);
    // The first corner is where the avatar stands.
    if (_corners.size() > 1)
        _next = 1;
}

std::optional<Velmor::Vector3> PathFollower::Next(const Velmor::NavMesh* mesh,
                                                  const Velmor::Vector3& at, double now,
                                                  float reach) {
    if (FlatDistance(at, _goal) <= reach) {
        // Stopping the clock here keeps time spent standing at the goal from counting as being
        // blocked.
        _progressSince = -1.0;
        return std::nullopt;
    }
    if (now < _sidestepUntil)
        return at + _sidestep;

    if (_progressSince < 0.0) {
        _progressSince = now;
        _progressFrom = at;
    } else if (now - _progressSince >= kProgressSeconds) {
        if (FlatDistance(at, _progressFrom) < kProgressMetres) {
            // Blocked: step aside, alternating sides, then search again.
            ++_sidesteps;
            // The corners can be empty here, since SetGoal clears them while the progress clock
            // runs on.
            Velmor::Vector3 ahead = _corners.empty() ? _goal - at : _corners[_next] - at;
            ahead.y = 0.0f;
            const float length = std::hypot(ahead.x, ahead.z);
            const float side = (_sidesteps % 2 == 1) ? 1.0f : -1.0f;
            // A unit vector at right angles to the way ahead: with ahead (0, 0, 2) the first
            // sidestep is (1, 0, 0) and the second (-1, 0, 0).
            _sidestep = length > 1e-4f ? Velmor::Vector3(side * ahead.z / length, 0.0f,
                                                         -side * ahead.x / length)
                                       : Velmor::Vector3(side, 0.0f, 0.0f);
            _sidestepUntil = now + kSidestepSeconds;
            _plannedAt = -1.0;
            _progressSince = -1.0;
            return at + _sidestep;
        }
        _progressSince = now;
        _progressFrom = at;
    }

    if (_plannedAt < 0.0 || now - _plannedAt >= kReplanSeconds || _next >= _corners.size())
        Plan(mesh, at, now);
    // The last corner is never skipped, which keeps the index valid.
    while (_next + 1 < _corners.size() && FlatDistance(at, _corners[_next]) <= kCornerReach)
        ++_next;
    return _corners[_next];
}

}  // namespace Bellhop
