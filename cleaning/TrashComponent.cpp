/*
 * Registers the trash piece component and binds its inactive flag by name.
 */
#include "cleaning/TrashComponent.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(TrashComponent);

void TrashComponent::Describe(Velmor::TypeBuilder<TrashComponent>& t) {
    t.Field("_isInactive", &TrashComponent::_isInactive);
}

}  // namespace Bellhop
