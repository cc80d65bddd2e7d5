/*
 * Combines a component's enabled flag with its object's hierarchy state to send OnEnable and
 * OnDisable, and hands its routines to the world. SetEnabled and GameObject::RefreshActiveState
 * both end in SetActiveState, which drops a state equal to the last one recorded. Scene and world
 * are reached through the owner, so it must be set first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Velmor {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}
Scene& Component::GetScene() const {
    return _owner->GetScene();
}
World& Component::GetWorld() const {
    return _owner->GetScene().GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // Before Awake, or after destruction, only the flag changes and no callback is sent.
    if (_awoken && !_destroyed)
        SetActiveState(enabled && _owner->ActiveInHierarchy());
}

void Component::SetActiveState(bool activeAndEnabled) {
    // Every change that can make a component active passes here, even one
    // that leaves _lastActive as it was (a nested (de)activation in a callback).
    if (activeAndEnabled && _parked)
        _owner->_scene->Unpark(*this);
    if (_lastActive == activeAndEnabled)
        return;
    // Recorded before the callback, so a callback that switches this component back is seen as a
    // change.
    _lastActive = activeAndEnabled;
    World& world = GetWorld();
    if (activeAndEnabled) {
        world.Guarded("OnEnable", [&] { OnEnable(); });
    } else {
        world.Guarded("OnDisable", [&] { OnDisable(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's state counts: a disabled component can still start a routine.
    if (_destroyed || !_owner->ActiveInHierarchy()) {
        Log::Warning("StartRoutine on inactive object '" + _owner->Path() + "' ignored");
        return {};
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (!handle)
        return;
    GetWorld().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(*this);
}

}  // namespace Velmor
