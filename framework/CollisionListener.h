#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/Event.h"

namespace Velmor {
class Collider;
}  // namespace Velmor

namespace Quorvel {

// Forwards this object's trigger contacts as events carrying the other
// object's transform, raised after the physics step that found them.
// CollisionEnterEvent and CollisionExitEvent never come from this engine: it
// reports trigger contacts only (solid colliders push each other without a
// callback). They stay for code written against the whole framework.
class CollisionListener : public Velmor::Component {
public:
    Event<Velmor::Transform&> CollisionEnterEvent;
    Event<Velmor::Transform&> CollisionExitEvent;
    Event<Velmor::Transform&> TriggerEnterEvent;
    Event<Velmor::Transform&> TriggetExitEvent;

    void OnTriggerEnter(Velmor::Collider& other) override;
    void OnTriggerExit(Velmor::Collider& other) override;
};

}  // namespace Quorvel
