#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/Event.h"

namespace Velmor {
class Collider;
}  // namespace Velmor

namespace Quorvel {

// Forwards this object's contacts as events carrying the other object's
// transform. The engine reports trigger contacts only (solid colliders push
// each other silently), so the collision events stay quiet until it reports
// collisions too.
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
