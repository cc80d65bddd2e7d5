/*
 * Watches one trash set from inside its room, polling the child count each frame instead of
 * listening to the suction. When the count reaches zero it reports the room and removes its own
 * object; TrashCollectingSystem acts on the report.
 */
#include "cleaning/TrashParentComponent.h"

#include "economy/LivingRoom.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "framework/signals/RoomCleanedSignal.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(TrashParentComponent);

void TrashParentComponent::Describe(Velmor::TypeBuilder<TrashParentComponent>& t) {
    t.Field("_trashMainObject", &TrashParentComponent::_trashMainObject)
        .Field("_vfxs", &TrashParentComponent::_vfxs);
}

namespace {

void SwitchOff(const std::vector<Velmor::Ref<Velmor::GameObject>>& effects, std::size_t index) {
    if (index < effects.size()) {
        if (Velmor::GameObject* effect = effects[index].Get())
            effect->SetActive(false);
    }
}

}  // namespace

void TrashParentComponent::Update() {
    Velmor::GameObject* main = _trashMainObject.Get();
    // A missing main object counts as zero pieces, so such a set reports its room clean on its
    // first update.
    const int left = main ? main->GetTransform().ChildCount() : 0;
    if (left <= 0) {
        // The room is searched for among the parents, so this is done while the set is still in
        // place.
        LivingRoom* room = GetGameObject().GetComponentInParent<LivingRoom>();
        Velmor::SignalBus::Get<Quorvel::RoomCleanedSignal>().Dispatch(
            Velmor::Ref<LivingRoom>(room));
        GetGameObject().SetActive(false);
        // Every trashing copies a fresh set: one kept would pile up for good.
        GetScene().Destroy(GetGameObject());
    }
    if (left <= kFewPieces)
        SwitchOff(_vfxs, 0);
    if (left <= 0)
        SwitchOff(_vfxs, 1);
}

}  // namespace Bellhop
