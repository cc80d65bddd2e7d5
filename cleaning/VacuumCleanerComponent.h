#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
}

namespace Bellhop {

class OnTriggerListenerComponent;

// A vacuum cleaner: the nozzle point trash pieces fly into, and the relay of
// its trigger volume (on its own object or below it). A cleaner's object
// needs its own kinematic body for its trigger to touch the static trash.
class VacuumCleanerComponent final : public Velmor::Component {
public:
    Velmor::GameObject* SuctionPoint() const { return _suctionPoint.Get(); }
    Bellhop::OnTriggerListenerComponent* OnTriggerListenerComponent() const;

    static void Describe(Velmor::TypeBuilder<VacuumCleanerComponent>& t);

private:
    Velmor::Ref<Velmor::GameObject> _suctionPoint;
    Velmor::Ref<Bellhop::OnTriggerListenerComponent> _onTriggerListenerComponent;
};

}  // namespace Bellhop
