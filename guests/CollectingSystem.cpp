/*
 * Turns the avatar's trigger touches into guest pickups. OnInit subscribes Collect to the relay
 * and sets the carried count to zero. Collect then filters each touch, updates the stack, the
 * queue and the avatar's hand, and finally lets the guest attach itself. The carried count and the
 * guest list live in the shared records and are passed to the guest by reference.
 */
#include "guests/CollectingSystem.h"

#include "economy/LivingRoom.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "framework/Bootstrap.h"
#include "framework/SoundNames.h"
#include "framework/StoreKeys.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "framework/signals/SpawnGuestSignal.h"
#include "guests/AvatarRelay.h"
#include "guests/GuestComponent.h"
#include "guests/GuestsQueueSystem.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PlayerComponent.h"
#include "player/StackContainer.h"
#include "ui/TutorialSystem.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(CollectingSystem);

void CollectingSystem::OnInit() {
    OnTriggerListenerComponent& relay = AvatarRelay::Of(game, player, "CollectingSystem");
    // The handler holds a Ref, so an event raised after this system is gone does nothing.
    relay.OnTriggerEnterEvent.Subscribe([self = Velmor::Ref<CollectingSystem>(this)](
                                            Velmor::GameObject& own, Velmor::GameObject& other) {
        if (self)
            self->Collect(own, other);
    });
    player->GuestCollectedCount = 0;
}

void CollectingSystem::Collect(Velmor::GameObject& /*self*/, Velmor::GameObject& other) {
    GuestComponent* guest = other.GetComponent<GuestComponent>();
    StackContainer* stack = GetScene().Find<StackContainer>();
    if (!game->CanCollect || !guest || !stack || stack->IsMaximum() || game->IsCleaning)
        return;

    // A guest already carried or settled skips the pickup, but its touch still reaches the
    // tutorial step below.
    if (!guest->IsInactive() && !guest->IsCollected() && !guest->CollectedByHost()) {
        PlayerComponent* avatar = game->Player.Get();
        stack->AddStackCount();
        // HasBeenCollected must be read before guest->Collect sets it; asked afterwards, a first
        // pickup would bring no replacement.
        Quorvel::Bootstrap::GetSystem<GuestsQueueSystem>().DeleteGuest(*guest);
        if (!guest->HasBeenCollected() && player->TutorialIsCompleted)
            Velmor::SignalBus::Get<Quorvel::SpawnGuestSignal>().Dispatch();
        if (avatar) {
            if (Velmor::GameObject* label = avatar->MaxLabel())
                label->SetActive(true);
            avatar->SetCurrentGuest(Velmor::Ref<GuestComponent>(guest));
            // Carrying a guest and a dish at once is not possible.
            if (Velmor::GameObject* food = avatar->CurrentFood()) {
                GetScene().Destroy(*food);
                avatar->SetCurrentFood(Velmor::Ref<Velmor::GameObject>());
            }
        }
        guest->SetCollectedByPlayer(true);
        GetWorld().GetPlatform().GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);
        Velmor::Sounds::PlayAt(GetWorld(), Quorvel::SoundNames::kGuestPickup,
                               other.GetTransform().Position());
        // Places the guest by the count before this pickup, then raises the count and adds the
        // guest to game->Guests.
        guest->Collect(stack->GetTransform(), player->GuestCollectedCount, game->Guests);
    }

    if (!_tutorDone) {
        // The storeroom shown by the tutorial stays shown: it would not come back.
        for (LivingRoom* room : GetScene().FindAll<LivingRoom>()) {
            if (room->ID() == Quorvel::kFirstRoomId &&
                !TutorialSystem::ShowsStoreroomIn(GetScene())) {
                Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().Dispatch(
                    Velmor::Ref<Velmor::GameObject>(&room->GetGameObject()));
                break;
            }
        }
        // Set even when no pointer was sent, so the search through the rooms runs for one touch
        // only.
        _tutorDone = true;
    }
}

}  // namespace Bellhop
