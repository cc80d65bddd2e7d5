#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Event.h"

namespace Velmor {
class Collider;
class GameObject;
}  // namespace Velmor

namespace Bellhop {

// Relays the trigger contacts of its own object to subscribers. Every contact
// the engine reports on this object (one per pair of colliders) raises the
// matching event with (this object, the object of the other collider); the
// relay filters nothing, so each subscriber first checks whether the other
// object carries what it cares about and ignores the contact otherwise.
// Subscribers are called in the order they subscribed. Both objects are alive
// for the duration of the call only: hold a Ref to keep either.
class OnTriggerListenerComponent : public Velmor::Component {
public:
    using TriggerEvent =
        Quorvel::Event<Velmor::GameObject& /*self*/, Velmor::GameObject& /*other*/>;

    TriggerEvent OnTriggerEnterEvent;
    TriggerEvent OnTriggerExitEvent;

    void OnTriggerEnter(Velmor::Collider& other) override;
    void OnTriggerExit(Velmor::Collider& other) override;
};

}  // namespace Bellhop
