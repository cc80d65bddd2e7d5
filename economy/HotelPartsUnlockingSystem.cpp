/*
 * Opens parts of the hotel and opens them again at the next start from keys in the store.
 * HotelPartOpenSignal and the restore at init both end in UnlockPart, which changes the scene
 * first, then writes the carry limit and the part's key. During the restore RoomChecker runs after
 * each opened part, because UnlockPart marks that part's rooms unavailable, owned or not.
 */
#include "economy/HotelPartsUnlockingSystem.h"

#include "economy/LivingRoom.h"
#include "economy/OneShotEffect.h"
#include "economy/PartToUnlock.h"
#include "economy/RoomBuyingSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "framework/signals/HotelPartOpenSignal.h"
#include "framework/signals/UpdateUISignal.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(HotelPartsUnlockingSystem);

void HotelPartsUnlockingSystem::Describe(Velmor::TypeBuilder<HotelPartsUnlockingSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_partsToUnlock", &HotelPartsUnlockingSystem::_partsToUnlock)
        .Field("_confetti", &HotelPartsUnlockingSystem::_confetti);
}

// The number in the key is the position in `_partsToUnlock`, so reordering that list makes an
// existing save open different parts.
std::string HotelPartsUnlockingSystem::PartKey(std::int32_t i) {
    return Quorvel::kPartKeyPrefix + std::to_string(i);
}

void HotelPartsUnlockingSystem::OnInit() {
    // The listener captures a Ref and tests it, so a signal that arrives once this system is gone
    // does nothing.
    Velmor::SignalBus::Get<Quorvel::HotelPartOpenSignal>().AddListener(
        [self = Velmor::Ref<HotelPartsUnlockingSystem>(this)](std::int32_t i, bool startUnlock) {
            if (self)
                self->UnlockPart(i, startUnlock);
        });
    InitParts();
}

void HotelPartsUnlockingSystem::InitParts() {
    const Velmor::KeyValueStore& store = GetWorld().Store();
    // Ascending order matters for the carry limit: with parts 0 and 1 both stored it is set to 3
    // and then 5, while the reverse order would end at 3.
    for (size_t i = 0; i < _partsToUnlock.size(); ++i) {
        const auto part = static_cast<std::int32_t>(i);
        if (!store.HasKey(PartKey(part)))
            continue;
        UnlockPart(part, true);
        // The part closed all its rooms; the owned ones open again.
        Quorvel::Bootstrap::GetSystem<RoomBuyingSystem>().RoomChecker();
    }
}

void HotelPartsUnlockingSystem::UnlockPart(std::int32_t i, bool startUnlock) {
    if (i < 0 || static_cast<size_t>(i) >= _partsToUnlock.size() ||
        !_partsToUnlock[static_cast<size_t>(i)]) {
        Velmor::Log::Warning("HotelPartsUnlockingSystem: no hotel part " + std::to_string(i) +
                             " in _partsToUnlock (" + std::to_string(_partsToUnlock.size()) +
                             " authored); nothing opened");
        return;
    }
    const PartToUnlock& part = *_partsToUnlock[static_cast<size_t>(i)];

    if (Velmor::GameObject* content = part.ObjectToActivate())
        content->SetActive(true);
    for (const auto& room : part.LivingRooms()) {
        if (room)
            room->SetRoomState(true);
    }
    for (const auto& object : part.ObjectsToHide()) {
        if (object)
            object->SetActive(false);
    }
    if (!startUnlock) {
        for (const auto& point : part.VFXPoints()) {
            if (point)
                OneShotEffect::Spawn(GetScene(), _confetti.Get(), point->GetTransform().Position());
        }
    }

    // Parts from index 2 up leave the limit as it is. It is stored ahead of UpdateUISignal so that
    // a redraw reading it finds the new value.
    Velmor::KeyValueStore& store = GetWorld().Store();
    if (i == 1) {
        store.SetInt(Quorvel::kStackMaximumKey, kSecondPartStackMaximum);
    } else if (i == 0) {
        store.SetInt(Quorvel::kStackMaximumKey, kFirstPartStackMaximum);
    }
    Velmor::SignalBus::Get<Quorvel::UpdateUISignal>().Dispatch();
    // InitParts tests only that the key exists, so storing 0 here would not close the part again.
    store.SetInt(PartKey(i), 1);
}

}  // namespace Bellhop
