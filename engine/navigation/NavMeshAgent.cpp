/*
 * Holds one agent's movement settings and passes its requests on to the navigation module and the
 * module's crowd. Two fields decide where a call goes: _module is set while the agent is attached,
 * and _crowdId is 0 or more while it is in the crowd. A crowd id implies a valid module and crowd,
 * since the getters use both unchecked; without an id they answer from local state or a fixed
 * value.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationModule.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(NavMeshAgent);

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& builder) {
    // Only authored settings are registered; the state kept by the module stays out.
    builder.Field("speed", &NavMeshAgent::_speed)
        .Field("acceleration", &NavMeshAgent::_acceleration)
        .Field("angularSpeed", &NavMeshAgent::_angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::_stoppingDistance)
        .Field("radius", &NavMeshAgent::_radius)
        .Field("height", &NavMeshAgent::_height)
        .Field("baseOffset", &NavMeshAgent::_baseOffset)
        .Field("avoidanceQuality", &NavMeshAgent::_avoidanceQuality)
        .Field("updateRotation", &NavMeshAgent::_updateRotation);
}

NavMeshAgent::~NavMeshAgent() {
    if (_module)
        _module->Detach(*this);
}

void NavMeshAgent::OnEnable() {
    // Without a navigation module _module stays null, and the calls below fall back to their
    // detached answers.
    if (NavigationModule* module = GetWorld().GetModule<NavigationModule>())
        module->Attach(*this);
}

void NavMeshAgent::OnDisable() {
    if (_module)
        _module->Detach(*this);
}

void NavMeshAgent::OnDestroy() {
    if (_module)
        _module->Detach(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!_module) {
        Log::Warning("NavMeshAgent on '" + GetGameObject().Path() +
                     "': SetDestination while the agent is disabled is ignored; enable it first");
        return false;
    }
    return _module->SetDestination(*this, target);
}

Vector3 NavMeshAgent::Destination() const {
    // In the crowd the answer is the crowd's own; before that it is the waiting request, or the
    // current position when there is none.
    if (_crowdId >= 0)
        return _module->GetCrowd()->Destination(_crowdId);
    return _hasPendingDestination ? _pendingDestination : GetTransform().Position();
}

float NavMeshAgent::RemainingDistance() const {
    if (_crowdId < 0)
        return kUnknownDistance;
    return _module->GetCrowd()->RemainingDistance(_crowdId);
}

bool NavMeshAgent::HasPath() const {
    return _crowdId >= 0 && _module->GetCrowd()->HasPath(_crowdId);
}

bool NavMeshAgent::PathPending() const {
    // A destination kept for later counts as pending even though no search is running.
    if (_crowdId < 0)
        return _hasPendingDestination;
    return _module->GetCrowd()->PathPending(_crowdId);
}

NavPathStatus NavMeshAgent::PathStatus() const {
    if (_crowdId < 0)
        return NavPathStatus::Invalid;
    return _module->GetCrowd()->PathStatus(_crowdId);
}

void NavMeshAgent::ResetPath() {
    // Cleared even off the mesh, or the kept destination would still be applied on joining.
    _hasPendingDestination = false;
    if (_crowdId >= 0)
        _module->GetCrowd()->ResetPath(_crowdId);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!_module)
        return false;
    return _module->Warp(*this, position);
}

Vector3 NavMeshAgent::Velocity() const {
    if (_crowdId < 0)
        return Vector3(0.0f);
    return _module->GetCrowd()->Velocity(_crowdId);
}

void NavMeshAgent::SetSpeed(float speed) {
    _speed = speed;
    ParamsChanged();
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = acceleration;
    ParamsChanged();
}

void NavMeshAgent::SetAvoidance(AvoidanceQuality quality) {
    _avoidanceQuality = quality;
    ParamsChanged();
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    _stoppingDistance = distance;
    ParamsChanged();
}

// The setters store values unchecked, so limits are applied here: a speed of -2 becomes 0, and an
// acceleration of 0 or less becomes 0.01.
NavAgentParams NavMeshAgent::Params() const {
    NavAgentParams p;
    p.radius = _radius;
    p.height = _height;
    p.speed = _speed < 0.0f ? 0.0f : _speed;
    p.acceleration = _acceleration > 0.0f ? _acceleration : 0.01f;
    p.stoppingDistance = _stoppingDistance < 0.0f ? 0.0f : _stoppingDistance;
    p.avoidance = _avoidanceQuality;
    return p;
}

void NavMeshAgent::ParamsChanged() {
    if (_module)
        _module->ParamsChanged(*this);
}

}  // namespace Velmor
