/*
 * Sells the hall once: BuyRoom changes its look, records the purchase and switches off the buy
 * point, while Start brings the cleaner object back on later launches. What survives between
 * launches is in the key-value store; the component keeps no state of its own beyond its authored
 * fields.
 */
#include "economy/HallRoomComponent.h"

#include "economy/OneShotEffect.h"
#include "economy/WallMaterials.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(HallRoomComponent);

void HallRoomComponent::Describe(Velmor::TypeBuilder<HallRoomComponent>& t) {
    t.Field("_walls", &HallRoomComponent::_walls)
        .Field("_confettiVFX", &HallRoomComponent::_confettiVFX)
        .Field("_activeMaterial", &HallRoomComponent::_activeMaterial)
        .Field("_cleanerObject", &HallRoomComponent::_cleanerObject)
        .Field("_price", &HallRoomComponent::_price)
        .Field("_tweenPoint", &HallRoomComponent::_tweenPoint);
}

std::string HallRoomComponent::Validate(const HallRoomComponent& hall) {
    if (hall._price < 0)
        return "_price is negative: the hall costs 0 or more gold ingots";
    return {};
}

void HallRoomComponent::Start() {
    // This tests the ingot phase, not the kFirstOpenKey that BuyRoom writes, so a launch in the
    // middle of the phase leaves the cleaner object as it is.
    if (GetWorld().Store().GetInt(Quorvel::kStackDoneKey) != Quorvel::kStackFinished)
        return;
    if (Velmor::GameObject* cleaner = _cleanerObject.Get())
        cleaner->SetActive(true);
}

Velmor::Transform& HallRoomComponent::GetTweenPoint() {
    if (Velmor::GameObject* point = _tweenPoint.Get())
        return point->GetTransform();
    return GetTransform();
}

void HallRoomComponent::BuyRoom() {
    WallMaterials::Apply(_walls, _activeMaterial);
    GetWorld().Store().SetInt(Quorvel::kFirstOpenKey, 1);
    if (Velmor::GameObject* cleaner = _cleanerObject.Get())
        cleaner->SetActive(true);
    // The confetti goes into the scene at the tween point, and the buy point is switched off last,
    // after its position has been used.
    OneShotEffect::Spawn(GetScene(), _confettiVFX.Get(), GetTweenPoint().Position());
    GetGameObject().SetActive(false);
}

}  // namespace Bellhop
