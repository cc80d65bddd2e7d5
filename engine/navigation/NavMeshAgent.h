#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/AvoidanceQuality.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/navigation/NavPath.h"

namespace Velmor {

class NavigationModule;

// Walks its object over the walkable mesh. While enabled (and its object
// active) the agent owns the object's position: each frame's navigation step,
// after Update, writes the agent's position (plus `baseOffset` up) into the
// transform and, with `updateRotation`, turns it toward where it is heading.
// Disabled, it leaves the transform alone; enabling it again puts it on the
// walkable point nearest where its transform now is, with no destination.
// Moving the transform of an enabled agent from outside acts as Warp, except
// that the agent keeps walking to its destination.
//
// Remaining distance, the length of the path still ahead in metres:
//   - +infinity while the path is being searched (always so from SetDestination
//     until the next navigation step), when no path could be found, and while
//     the agent is not on the mesh (disabled, or no mesh near it);
//   - exactly 0 once it stands on its destination, or with no destination. An
//     agent whose path still ahead shrinks to its stopping distance (at least
//     5 cm) is put on the destination, stops, and reads 0.
// A destination that cannot be reached is walked toward as far as the mesh
// allows; there the agent stops and reads 0 with PathStatus Partial.
//
// Inert in a world without a NavigationModule. Main thread only.
class NavMeshAgent final : public Component {
public:
    static constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

    ~NavMeshAgent() override;

    // Walks to the walkable point nearest `target` (searched within 4 m).
    // Returns false, changing nothing, when there is none, and when the agent
    // is disabled (a bug in the caller: logged as a warning). Before the
    // scene's mesh exists the destination is kept and applied then.
    bool SetDestination(const Vector3& target);
    // The snapped destination (the requested point until the mesh exists).
    Vector3 Destination() const;
    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const;
    NavPathStatus PathStatus() const;
    // Stops where it stands and forgets the destination.
    void ResetPath();
    // Moves at once to the walkable point nearest `position` (transform too)
    // and forgets the destination; false, changing nothing, when there is none.
    bool Warp(const Vector3& position);
    bool IsOnNavMesh() const { return _crowdId >= 0; }

    // Metres per second, world space; zero when not on the mesh.
    Vector3 Velocity() const;

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    float BaseOffset() const { return _baseOffset; }
    // How hard it steers round other agents (authored "avoidanceQuality",
    // High unless set). Without avoidance, agents meeting head-on push against
    // each other and stay there. With it, an agent whose destination is close
    // beside a standing agent may stop short of it, its remaining distance
    // staying above 0: give such spots room or a stopping distance.
    AvoidanceQuality Avoidance() const { return _avoidanceQuality; }
    void SetAvoidance(AvoidanceQuality quality);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<NavMeshAgent>& builder);

private:
    friend class NavigationModule;
    NavAgentParams Params() const;
    void ParamsChanged();

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 360.0f;  // degrees per second
    float _stoppingDistance = 0.0f;
    float _radius = 0.4f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    AvoidanceQuality _avoidanceQuality = AvoidanceQuality::High;
    bool _updateRotation = true;

    // Kept by the NavigationModule.
    NavigationModule* _module = nullptr;
    int _crowdId = -1;
    Vector3 _writtenPosition{0.0f};  // where the transform read after our last write
    bool _joinFailed = false;        // off the mesh; retried once the transform moves
    bool _hasPendingDestination = false;
    Vector3 _pendingDestination{0.0f};
};

}  // namespace Velmor
