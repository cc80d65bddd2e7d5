/*
 * Builds a snapshot of the hotel in a single pass over the scene, the session's records and the
 * avatar. Trash is grouped by room first, because the sorting of rooms into for sale and free asks
 * TrashIn about those groups. Guests, the avatar's load, money, the tutorial pointer and the
 * service rooms follow. What is absent, be it the session, the wallet or the pile, leaves null,
 * zero or false in the view.
 */
#include "autopilot/HotelView.h"

#include <algorithm>

#include "cleaning/TrashComponent.h"
#include "economy/LivingRoom.h"
#include "economy/MoneyStackComponent.h"
#include "economy/PlayerWalletComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/GameData.h"
#include "framework/GameSession.h"
#include "framework/PlayerData.h"
#include "guests/GuestComponent.h"
#include "guests/KitchenRoomComponent.h"
#include "guests/RestroomComponent.h"
#include "guests/StoreroomComponent.h"
#include "player/PlayerComponent.h"
#include "player/StackContainer.h"
#include "ui/TutorialSystem.h"

namespace Bellhop {
namespace {

// The room a trash piece lies in: the LivingRoom among its parents.
LivingRoom* RoomOf(const Velmor::GameObject& object) {
    // The climb starts at the parent, so a LivingRoom on the object itself is not considered; the
    // nearest one above wins.
    for (const Velmor::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        if (auto* room = t->GetGameObject().GetComponent<LivingRoom>())
            return room;
    }
    return nullptr;
}

bool Locked(const LivingRoom& room) {
    const Velmor::GameObject* lock = room.Lock();
    return lock && lock->ActiveInHierarchy();
}

}  // namespace

const HotelView::TrashedRoom* HotelView::TrashIn(const LivingRoom* room) const {
    // The result points into the trashed vector, so it holds only while that list is neither
    // changed nor destroyed.
    auto it = std::find_if(trashed.begin(), trashed.end(),
                           [room](const TrashedRoom& t) { return t.room == room; });
    return it == trashed.end() ? nullptr : &*it;
}

HotelView HotelView::Read(Velmor::World& world, PlayerComponent& avatar) {
    HotelView view;
    const Velmor::Scene& scene = world.GetScene();
    const Quorvel::GameSession* session = Quorvel::GameSession::TryCurrent();
    const Quorvel::GameData* game = session ? session->GameData().get() : nullptr;
    const Quorvel::PlayerData* record = session ? session->PlayerData().get() : nullptr;

    for (TrashComponent* piece : scene.FindAll<TrashComponent>()) {
        // Inactive pieces and pieces outside any room are both turned into a null room and
        // skipped.
        LivingRoom* room = piece->IsInactive() ? nullptr : RoomOf(piece->GetGameObject());
        if (!room)
            continue;
        auto it = std::find_if(view.trashed.begin(), view.trashed.end(),
                               [room](const TrashedRoom& t) { return t.room == room; });
        // insert returns an iterator to the new element, which stays usable even if the vector had
        // to grow. Pieces lying in rooms A, B, A give two entries: A with two pieces, then B with
        // one.
        if (it == view.trashed.end())
            it = view.trashed.insert(view.trashed.end(), TrashedRoom{room, {}});
        it->pieces.push_back(piece);
    }
    for (LivingRoom* room : scene.FindAll<LivingRoom>()) {
        // The lock is tested first, so a locked room is for sale even if trash lies in it. An
        // unlocked room that is occupied or trashed goes into neither list.
        if (Locked(*room))
            view.forSale.push_back(room);
        else if (!room->GetRoomState() && !view.TrashIn(room))
            view.freeRooms.push_back(room);
    }
    for (GuestComponent* guest : scene.FindAll<GuestComponent>()) {
        if (!guest->IsInactive() && !guest->IsCollected() && !guest->CollectedByHost()) {
            view.waiting.push_back(guest);
            if (guest->HasBeenCollected())
                view.setDown.push_back(guest);
        }
        // Tested apart from the waiting check above, so a guest can be hungry without being in the
        // waiting list.
        if (guest->StayAtkitchen() && !guest->WasFeed())
            view.hungry.push_back(guest);
    }

    if (game) {
        // Guests is a row of slots that may be empty; three slots with one filled give carried =
        // 1.
        view.carried = static_cast<int>(std::count_if(game->Guests.begin(), game->Guests.end(),
                                                      [](const auto& guest) { return !!guest; }));
        view.cleaning = game->IsCleaning;
        view.canCollect = game->CanCollect;
    }
    const StackContainer* stack = avatar.StackContainer();
    view.stackFull = stack && stack->IsMaximum();
    view.holdsFood = avatar.CurrentFood() != nullptr;
    view.wallet = scene.Find<PlayerWalletComponent>();
    view.money = view.wallet ? view.wallet->GetCurrentMoney() : 0;

    if (MoneyStackComponent* pile = scene.Find<MoneyStackComponent>()) {
        const Velmor::Transform& pileT = pile->GetTransform();
        // One active ingot still parented directly to the pile is enough to report it; ingots
        // moved under another parent do not count.
        for (const auto& ingot : pile->MoneyPacks()) {
            if (ingot && ingot->GetTransform().Parent() == &pileT && ingot->ActiveInHierarchy())
                view.pile = pile;
        }
    }
    if (const TutorialSystem* tutorial = scene.Find<TutorialSystem>()) {
        const Velmor::GameObject* pointer = tutorial->Pointer();
        // A pointer at its parking position shows nothing, so the target stays null even if the
        // tutorial still names one.
        if (pointer && pointer->GetTransform().Position() != TutorialSystem::kParkingPosition)
            view.pointerTarget = tutorial->CurrentTarget();
    }
    view.storeroom = scene.Find<StoreroomComponent>();
    view.kitchen = scene.Find<KitchenRoomComponent>();
    // Ownership comes from the player's record and the component from the scene, so either can be
    // present without the other.
    view.kitchenOwned = record && record->KitchenUnlocked;
    view.restroom = scene.Find<RestroomComponent>();
    view.restroomOwned = record && record->RestroomUnlocked;
    return view;
}

}  // namespace Bellhop
