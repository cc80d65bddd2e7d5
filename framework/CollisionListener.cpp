/*
 * Turns the engine's trigger callbacks into events: the other collider is reduced to its
 * transform, which subscribers receive before the callback returns.
 */
#include "framework/CollisionListener.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace Quorvel {

VELMOR_REGISTER_COMPONENT(CollisionListener);

void CollisionListener::OnTriggerEnter(Velmor::Collider& other) {
    TriggerEnterEvent.Raise(other.GetTransform());
}

void CollisionListener::OnTriggerExit(Velmor::Collider& other) {
    TriggetExitEvent.Raise(other.GetTransform());
}

}  // namespace Quorvel
