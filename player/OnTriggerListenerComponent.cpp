/*
 * Forwards the engine's enter and exit callbacks as events, reducing the other collider to its
 * object, so subscribers cannot tell which collider touched.
 */
#include "player/OnTriggerListenerComponent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(OnTriggerListenerComponent);

void OnTriggerListenerComponent::OnTriggerEnter(Velmor::Collider& other) {
    OnTriggerEnterEvent.Raise(GetGameObject(), other.GetGameObject());
}

void OnTriggerListenerComponent::OnTriggerExit(Velmor::Collider& other) {
    OnTriggerExitEvent.Raise(GetGameObject(), other.GetGameObject());
}

}  // namespace Bellhop
