/*
 * Sells guest rooms for wallet money and reopens the bought ones at launch. OnInit first brings
 * the rooms into their saved state through RoomChecker, then listens to the avatar's triggers and
 * to the first-room signal. A trigger leads to BuyRoom, which checks, counts, saves and charges;
 * all three routes end in ActivateRoom, which opens the room and records its ID. The presence of
 * that ID in the store is what marks a room as bought, both for BuyRoom and for the next launch.
 */
#include "economy/RoomBuyingSystem.h"

#include <stdexcept>

#include "economy/LivingRoom.h"
#include "economy/OneShotEffect.h"
#include "economy/PlayerWalletComponent.h"
#include "economy/WallMaterials.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/platform/Key.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "framework/signals/GetFirstRoomSignal.h"
#include "framework/signals/HotelPartOpenSignal.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PlayerComponent.h"
#include "services/AnalyticsEvents.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(RoomBuyingSystem);

namespace {

// The poof appears beside the room, one unit up.
const Velmor::Vector3 kPoofOffset{2.0f, 1.0f, 0.0f};
// A refusal shows above the lock's price tag.
const Velmor::Vector3 kHintLift{0.0f, 1.6f, 0.0f};

}  // namespace

void RoomBuyingSystem::Describe(Velmor::TypeBuilder<RoomBuyingSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_poofVFX", &RoomBuyingSystem::_poofVFX)
        .Field("_activeRoomMaterial", &RoomBuyingSystem::_activeRoomMaterial);
}

void RoomBuyingSystem::OnInit() {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    OnTriggerListenerComponent* relay = avatar ? avatar->OnTriggerListenerComponent() : nullptr;
    if (!relay || !player) {
        throw std::logic_error(
            "RoomBuyingSystem: PlayerData and GameData.Player with a trigger relay is needed; the "
            "LoadingSystem "
            "must initialise first and the avatar needs _onTriggerListenerComponent");
    }

    Velmor::KeyValueStore& store = GetWorld().Store();
    if (!store.HasKey(Quorvel::kRoomsCountKey))
        store.SetInt(Quorvel::kRoomsCountKey, player ? player->RoomsOpenedCount : 0);
    // Runs before the subscriptions, so rooms are in their saved state by the time a trigger can
    // try to buy one.
    RoomChecker();

    relay->OnTriggerEnterEvent.Subscribe([self = Velmor::Ref<RoomBuyingSystem>(this)](
                                             Velmor::GameObject& own, Velmor::GameObject& other) {
        if (self)
            self->BuyRoom(own, other);
    });
    // A room that arrives by this signal is only opened: no price is charged and no room is
    // counted here, as both belong to BuyRoom.
    Velmor::SignalBus::Get<Quorvel::GetFirstRoomSignal>().AddListener(
        [self = Velmor::Ref<RoomBuyingSystem>(this)](Velmor::Ref<LivingRoom> room) {
            if (self && room)
                self->ActivateRoom(*room);
        });
}

void RoomBuyingSystem::OnUpdate() {
    Velmor::Platform& platform = GetWorld().GetPlatform();
    if (!platform.DeveloperMode())
        return;
    // Developer keys send the same part signals as the room milestones in BuyRoom, but leave the
    // room count, the store and analytics untouched.
    auto& partOpen = Velmor::SignalBus::Get<Quorvel::HotelPartOpenSignal>();
    if (platform.GetKeyboard().GetKeyDown(Velmor::Key::Space))
        partOpen.Dispatch(0, false);
    if (platform.GetKeyboard().GetKeyDown(Velmor::Key::LeftShift))
        partOpen.Dispatch(1, false);
}

void RoomBuyingSystem::RoomChecker() {
    const Velmor::KeyValueStore& store = GetWorld().Store();
    for (LivingRoom* room : GetScene().FindAll<LivingRoom>()) {
        // A room without an ID has no record to look up, so it opens here only when it is marked
        // as open from the start.
        if (room->OpenedOnStart() || (!room->ID().empty() && store.HasKey(room->ID()))) {
            ActivateRoom(*room);
        } else {
            room->SetRoomState(true);
        }
    }
}

void RoomBuyingSystem::BuyRoom(Velmor::GameObject& /*self*/, Velmor::GameObject& other) {
    LivingRoom* room = other.GetComponent<LivingRoom>();
    // Without an ID a purchase could not be recorded and the room would be sold again on the next
    // entry. The first room is left to the ingots.
    if (!room || room->ID().empty() || room->ID() == Quorvel::kFirstRoomId || room->OpenedOnStart())
        return;
    Velmor::KeyValueStore& store = GetWorld().Store();
    if (store.HasKey(room->ID()))
        return;
    PlayerWalletComponent* wallet = GetScene().Find<PlayerWalletComponent>();
    if (!wallet)
        return;
    // Also refuses while the tutorial's ingots still pay; the refusal text is empty then.
    if (!wallet->CanPurchase(room->Price())) {
        const Velmor::GameObject* lock = room->Lock();
        wallet->ShowRefusal(
            room->Price(),
            (lock ? lock->GetTransform().Position() : room->GetTransform().Position()) + kHintLift);
        return;
    }

    Velmor::Platform& platform = GetWorld().GetPlatform();
    platform.GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);
    const int roomsOpened = ++player->RoomsOpenedCount;
    AnalyticsEvents::Send(AnalyticsEvents::UnlockRoom(roomsOpened));
    store.SetInt(Quorvel::kRoomsCountKey, roomsOpened);
    Quorvel::Bootstrap::SaveGame();
    // WithdrawMoney does nothing when the balance is short, so this relies on the CanPurchase
    // check above.
    wallet->WithdrawMoney(room->Price());
    ActivateRoom(*room);

    auto& partOpen = Velmor::SignalBus::Get<Quorvel::HotelPartOpenSignal>();
    // Tested for equality because the count grows by one per purchase here: each part is announced
    // when its threshold is reached, not again with every later room.
    if (roomsOpened == kFirstPartRooms) {
        partOpen.Dispatch(0, false);
        AnalyticsEvents::Send(AnalyticsEvents::kUnlockZone2);
    } else if (roomsOpened == kSecondPartRooms) {
        partOpen.Dispatch(1, false);
        AnalyticsEvents::Send(AnalyticsEvents::kUnlockZone3);
    }
}

// Serves fresh purchases and launch restores alike, so it must stay harmless when repeated for a
// room that is already recorded; the poof therefore also appears for rooms reopened at launch.
void RoomBuyingSystem::ActivateRoom(LivingRoom& livingRoom) {
    OneShotEffect::Spawn(GetScene(), _poofVFX.Get(),
                         livingRoom.GetTransform().Position() + kPoofOffset);
    if (Velmor::GameObject* props = livingRoom.RoomProps())
        props->SetActive(true);
    if (Velmor::GameObject* lock = livingRoom.Lock())
        lock->SetActive(false);
    WallMaterials::Apply(livingRoom.Walls(), _activeRoomMaterial);
    livingRoom.SetRoomState(false);
    // RoomChecker and BuyRoom test only whether the key exists; the stored value merely repeats
    // the ID.
    if (!livingRoom.ID().empty())
        GetWorld().Store().SetString(livingRoom.ID(), livingRoom.ID());
}

}  // namespace Bellhop
