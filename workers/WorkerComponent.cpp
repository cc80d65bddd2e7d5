/*
 * Keeps a worker's hire and remaining price in the key-value store, which IsHired asks on each
 * call instead of caching the answer in a member. StartHiring brings the scene in line with what
 * is stored, Unlock records the hire, and both use HideBuyZone to take the offer out of the scene.
 */
#include "workers/WorkerComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/WorldLabel.h"
#include "framework/StoreKeys.h"
#include "services/AnalyticsEvents.h"

namespace Bellhop {

// The checks run in order and only the first failure is reported. _buyPoint and _priceText may be
// empty, since the code here tests them before use.
std::string WorkerComponent::ValidateHiring(const WorkerComponent& worker) {
    if (worker._id.empty())
        return "_id is empty: give the worker its own store key (\"HostWorker\"...)";
    if (worker._price < 0)
        return "_price is negative: a worker costs 0 or more";
    if (!worker._collider)
        return "_collider is empty: point it at the trigger on the worker's object (its buy zone)";
    if (!worker._pricePoint)
        return "_pricePoint is empty: point it at the object flying money lands on";
    return {};
}

bool WorkerComponent::IsHired() const {
    return GetWorld().Store().HasKey(_id);
}

std::string WorkerComponent::PriceKey() const {
    return _id + Quorvel::kWorkerPriceSuffix;
}

Velmor::Transform& WorkerComponent::GetPricePoint() {
    Velmor::GameObject* point = _pricePoint.Get();
    return point ? point->GetTransform() : GetTransform();
}

Velmor::WorldLabel* WorkerComponent::GetPriceText() {
    return _priceText.Get();
}

void WorkerComponent::StartHiring() {
    Velmor::KeyValueStore& store = GetWorld().Store();
    if (store.HasKey(_id))
        HideBuyZone();
    const std::string priceKey = PriceKey();
    if (store.HasKey(priceKey)) {
        if (Velmor::WorldLabel* label = _priceText.Get())
            label->SetText(std::to_string(store.GetInt(priceKey)));
    } else {
        store.SetInt(priceKey, _price);
    }
}

void WorkerComponent::Unlock() {
    Velmor::KeyValueStore& store = GetWorld().Store();
    // The key must be tested before it is written below, or the first hire would look like a
    // repeat and send no event.
    if (!store.HasKey(_id))
        AnalyticsEvents::Send(HireEvent());
    store.SetInt(_id, 1);
    HideBuyZone();
}

void WorkerComponent::HideBuyZone() {
    if (Velmor::GameObject* point = _buyPoint.Get())
        point->SetActive(false);
    // Only the collider is disabled, because it sits on the worker's own object, which has to stay
    // active.
    if (Velmor::Collider* zone = _collider.Get())
        zone->SetEnabled(false);
}

}  // namespace Bellhop
