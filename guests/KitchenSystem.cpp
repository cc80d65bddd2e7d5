/*
 * Decides what the avatar's entry into the kitchen trigger means. Until the unlocked flag is set,
 * an entry is an attempt to buy; afterwards it is an attempt to take a dish. The flag lives in the
 * player data, while the cooking and the dish belong to the kitchen component.
 */
#include "guests/KitchenSystem.h"

#include "economy/PlayerWalletComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "guests/AvatarRelay.h"
#include "guests/KitchenRoomComponent.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PlayerComponent.h"
#include "player/StackContainer.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(KitchenSystem);

namespace {

// A refused purchase shows this far above the trigger it was walked into.
const Velmor::Vector3 kHintLift{0.0f, 2.4f, 0.0f};

}  // namespace

void KitchenSystem::OnInit() {
    AvatarRelay::Of(game, player, "KitchenSystem")
        .OnTriggerEnterEvent.Subscribe([self = Velmor::Ref<KitchenSystem>(this)](
                                           Velmor::GameObject& own, Velmor::GameObject& other) {
            if (self)
                self->EnterKitchen(own, other);
        });
}

void KitchenSystem::EnterKitchen(Velmor::GameObject& /*self*/, Velmor::GameObject& other) {
    // The relay reports other triggers too; those without a kitchen are ignored.
    KitchenRoomComponent* kitchen = other.GetComponent<KitchenRoomComponent>();
    if (!kitchen)
        return;
    if (!player->KitchenUnlocked) {
        PlayerWalletComponent* wallet = GetScene().Find<PlayerWalletComponent>();
        if (!wallet)
            return;
        // A refusal shows the price and leaves the store, the flag and the kitchen untouched, so
        // the next entry tries again.
        if (!wallet->Purchase(kitchen->Price())) {
            wallet->ShowRefusal(kitchen->Price(), other.GetTransform().Position() + kHintLift);
            return;
        }
        GetWorld().GetPlatform().GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);
        // The key and the flag are both set before SaveGame, so that the save includes them. The
        // kitchen reads this key in its Start to reopen in a later run.
        GetWorld().Store().SetInt(Quorvel::kKitchenKey, 1);
        player->KitchenUnlocked = true;
        Quorvel::Bootstrap::SaveGame();
        kitchen->Unlock();
        // Buying uses up the entry; taking the first dish needs another one.
        return;
    }
    PlayerComponent* avatar = game->Player.Get();
    if (avatar && !avatar->CurrentFood() && !game->IsCleaning && game->Guests.empty()) {
        // The dish is parented to the stack's transform, the same carrier point that must be free
        // of guests.
        if (StackContainer* stack = avatar->StackContainer())
            kitchen->Stack(stack->GetTransform(), true);
    }
}

}  // namespace Bellhop
