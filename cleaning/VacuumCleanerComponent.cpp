#include "cleaning/VacuumCleanerComponent.h"

#include "engine/core/GameObject.h"
#include "player/OnTriggerListenerComponent.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(VacuumCleanerComponent);

void VacuumCleanerComponent::Describe(Velmor::TypeBuilder<VacuumCleanerComponent>& t) {
    t.Field("_suctionPoint", &VacuumCleanerComponent::_suctionPoint)
        .Field("_onTriggerListenerComponent", &VacuumCleanerComponent::_onTriggerListenerComponent);
}

Bellhop::OnTriggerListenerComponent* VacuumCleanerComponent::OnTriggerListenerComponent() const {
    return _onTriggerListenerComponent.Get();
}

}  // namespace Bellhop
