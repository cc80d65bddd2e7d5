/*
 * Implements a guest room's authored data, its check, and the two roles other code uses it in: a
 * place for a guest to stay and a target for the gold-ingot purchase. A stay request hands out
 * pointers into the scene and picks an activity. The purchase only sends signals and stores that
 * the ingot phase is over; it leaves the room's own state flag untouched.
 */
#include "economy/LivingRoom.h"

#include "economy/GuestEntertainment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"
#include "framework/signals/GetFirstGuestSignal.h"
#include "framework/signals/GetFirstRoomSignal.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(LivingRoom);

// `_currentGuest` and `_isInactive` are left out because they are play state, not authored data.
void LivingRoom::Describe(Velmor::TypeBuilder<LivingRoom>& t) {
    t.Field("_id", &LivingRoom::_id)
        .Field("_trashIcon", &LivingRoom::_trashIcon)
        .Field("_openedOnStart", &LivingRoom::_openedOnStart)
        .Field("_price", &LivingRoom::_price)
        .Field("_roomProps", &LivingRoom::_roomProps)
        .Field("_walls", &LivingRoom::_walls)
        .Field("_lock", &LivingRoom::_lock)
        .Field("_guestEntertainments", &LivingRoom::_guestEntertainments)
        .Field("_outPoint", &LivingRoom::_outPoint)
        .Field("_guestStayRotation", &LivingRoom::_guestStayRotation);
}

// Returns the first problem found, or an empty string when there is none. A price of 0 passes.
std::string LivingRoom::Validate(const LivingRoom& room) {
    if (room._id.empty())
        return "_id is empty: give the room its key, e.g. \"ROOM_2\"";
    if (room._price < 0)
        return "_price is negative: a room costs 0 or more";
    if (room._guestEntertainments.empty()) {
        return "_guestEntertainments is empty: list at least one GuestEntertainment, or a guest "
               "has nothing to do";
    }
    for (const auto& entertainment : room._guestEntertainments) {
        if (!entertainment)
            return "_guestEntertainments holds an empty entry: point each at a GuestEntertainment";
    }
    return {};
}

void LivingRoom::GetPeopleRoomOrientationCharacteristics(Velmor::Transform*& room,
                                                         GuestEntertainment*& guestEntertainment,
                                                         Velmor::Transform*& outPoint,
                                                         Velmor::Vector3& stayRotation) {
    room = &GetTransform();
    guestEntertainment = nullptr;
    if (!_guestEntertainments.empty()) {
        // The pick indexes the list directly, so it must stay below the size. Each call draws from
        // the world's generator, so asking twice may give two different activities and shifts
        // later random results.
        const int pick =
            GetWorld().GetRandom().Range(0, static_cast<int>(_guestEntertainments.size()));
        guestEntertainment = _guestEntertainments[static_cast<size_t>(pick)].Get();
    }
    outPoint = _outPoint ? &_outPoint->GetTransform() : nullptr;
    stayRotation = _guestStayRotation;
}

Velmor::Transform& LivingRoom::GetTweenPoint() {
    // A room without a lock object still needs a target for the ingots, since the caller gets a
    // reference and cannot be given null.
    if (Velmor::GameObject* lock = _lock.Get())
        return lock->GetTransform();
    return GetTransform();
}

// Takes no money and does not check the price, so the caller must have settled the payment.
// Nothing here stops a second call from sending both signals again.
void LivingRoom::BuyRoom() {
    Velmor::SignalBus::Get<Quorvel::GetFirstRoomSignal>().Dispatch(Velmor::Ref<LivingRoom>(this));
    Velmor::SignalBus::Get<Quorvel::GetFirstGuestSignal>().Dispatch();
    GetWorld().Store().SetInt(Quorvel::kStackDoneKey, Quorvel::kStackFinished);
}

}  // namespace Bellhop
