#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Velmor {
class NavMesh;
}

namespace Bellhop {

// Walks the avatar along a path of the walkable mesh toward a goal: the corner
// to steer at now, a new path when the goal moves or the old one is stale, and
// a sidestep when the avatar has stopped making progress (a desk, a guest's
// body, a door frame). Positions are world (x, z); y is ignored. Holds no
// references into the scene.
class PathFollower {
public:
    // Closer than this to a corner, the next one is taken.
    static constexpr float kCornerReach = 0.35f;
    // A path older than this is searched again (seconds of game time).
    static constexpr double kReplanSeconds = 1.5;
    // Less ground than this covered in kProgressSeconds counts as blocked.
    static constexpr float kProgressMetres = 0.6f;
    static constexpr double kProgressSeconds = 0.8;
    static constexpr double kSidestepSeconds = 0.35;

    // Where to go; a goal that moved more than a step asks for a new path.
    void SetGoal(const Velmor::Vector3& goal);
    const Velmor::Vector3& Goal() const { return _goal; }

    // The point to steer toward this frame, or nullopt once the avatar at `at`
    // is within `reach` of the goal. `mesh` may be null (then straight ahead).
    std::optional<Velmor::Vector3> Next(const Velmor::NavMesh* mesh, const Velmor::Vector3& at,
                                        double now, float reach);

    // Sidesteps taken since the goal was set: many mean the goal cannot be reached.
    int Sidesteps() const { return _sidesteps; }
    // Forget the path and the progress record (a new errand).
    void Reset();

private:
    void Plan(const Velmor::NavMesh* mesh, const Velmor::Vector3& at, double now);

    Velmor::Vector3 _goal{0.0f};
    bool _hasGoal = false;
    std::vector<Velmor::Vector3> _corners;
    std::size_t _next = 0;
    double _plannedAt = -1.0;
    Velmor::Vector3 _progressFrom{0.0f};
    double _progressSince = -1.0;
    double _sidestepUntil = -1.0;
    Velmor::Vector3 _sidestep{0.0f};
    int _sidesteps = 0;
};

}  // namespace Bellhop
