/*
 * Hands the avatar's dish to a guest waiting at the kitchen. OnInit subscribes Feed to the trigger
 * relay; Feed checks each touch, gives the feedback and leaves payment and departure to the guest.
 */
#include "guests/FeedingSystem.h"

#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "framework/SoundNames.h"
#include "guests/AvatarRelay.h"
#include "guests/GuestComponent.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PlayerComponent.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(FeedingSystem);

void FeedingSystem::OnInit() {
    AvatarRelay::Of(game, player, "FeedingSystem")
        .OnTriggerEnterEvent.Subscribe([self = Velmor::Ref<FeedingSystem>(this)](
                                           Velmor::GameObject& own, Velmor::GameObject& other) {
            if (self)
                self->Feed(own, other);
        });
}

void FeedingSystem::Feed(Velmor::GameObject& /*self*/, Velmor::GameObject& other) {
    GuestComponent* guest = other.GetComponent<GuestComponent>();
    PlayerComponent* avatar = game->Player.Get();
    Velmor::GameObject* food = avatar ? avatar->CurrentFood() : nullptr;
    // StayAtkitchen holds only from arrival at the kitchen until the guest leaves, so a fed guest
    // does not take a second dish.
    if (!guest || !food || !guest->StayAtkitchen())
        return;
    GetWorld().GetPlatform().GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);
    Velmor::Sounds::PlayAt(GetWorld(), Quorvel::SoundNames::kDish, other.GetTransform().Position());
    guest->Feed(*food);
    // The guest destroys the dish after its hop, so the avatar only lets go of it.
    avatar->SetCurrentFood(Velmor::Ref<Velmor::GameObject>());
}

}  // namespace Bellhop
