/*
 * Keeps the carried count and its limit in the world's store and reads them afresh on each call,
 * so no cached copy can go stale. Awake prepares both keys; adding and decreasing then read the
 * count, check the bound, write one step and announce it.
 */
#include "player/StackContainer.h"

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"
#include "framework/signals/UpdateUISignal.h"
#include "player/PlayerComponent.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(StackContainer);

void StackContainer::Awake() {
    const PlayerComponent* player = GetScene().Find<PlayerComponent>();
    if (player && player->CurrentGuest())
        return;
    Velmor::KeyValueStore& store = GetWorld().Store();
    // Seeds only a missing key, so a limit raised earlier survives the next start.
    if (!store.HasKey(Quorvel::kStackMaximumKey))
        store.SetInt(Quorvel::kStackMaximumKey, kFirstLaunchMaximum);
    store.SetInt(Quorvel::kStackCountKey, 0);
}

int StackContainer::GetStackMaximum() const {
    return GetWorld().Store().GetInt(Quorvel::kStackMaximumKey);
}

int StackContainer::GetCurrentStackCount() const {
    return GetWorld().Store().GetInt(Quorvel::kStackCountKey);
}

bool StackContainer::IsMaximum() const {
    return GetCurrentStackCount() >= GetStackMaximum();
}

void StackContainer::AddStackCount() {
    const int count = GetCurrentStackCount();
    if (count >= GetStackMaximum())
        return;
    GetWorld().Store().SetInt(Quorvel::kStackCountKey, count + 1);
    // Dispatched after the write, so a listener that reads the count gets the new value.
    Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().Dispatch();
}

void StackContainer::DecreaseStackCount() {
    const int count = GetCurrentStackCount();
    // Count 1 passes and stores 0; count 0 would give -1 and is refused.
    if (count - 1 < 0)
        return;
    GetWorld().Store().SetInt(Quorvel::kStackCountKey, count - 1);
    Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().Dispatch();
}

}  // namespace Bellhop
