/*
 * Sells the restroom to the avatar and shows it again when it was already bought. OnInit
 * subscribes to the avatar's trigger relay, and each contact then goes through EnterRestroom,
 * which ends in the same Unlock call that OnInit uses for an earlier purchase.
 */
#include "guests/RestroomSystem.h"

#include "economy/PlayerWalletComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "guests/AvatarRelay.h"
#include "guests/RestroomComponent.h"
#include "player/OnTriggerListenerComponent.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(RestroomSystem);

namespace {

// A refused purchase shows this far above the trigger it was walked into.
const Velmor::Vector3 kHintLift{0.0f, 2.4f, 0.0f};

}  // namespace

void RestroomSystem::OnInit() {
    // The handler holds a Ref, not a bare this, so a contact raised after the system is gone does
    // nothing.
    AvatarRelay::Of(game, player, "RestroomSystem")
        .OnTriggerEnterEvent.Subscribe([self = Velmor::Ref<RestroomSystem>(this)](
                                           Velmor::GameObject& own, Velmor::GameObject& other) {
            if (self)
                self->EnterRestroom(own, other);
        });
    if (player->RestroomUnlocked) {
        if (RestroomComponent* restroom = GetScene().Find<RestroomComponent>())
            restroom->Unlock();
    }
}

void RestroomSystem::EnterRestroom(Velmor::GameObject& /*self*/, Velmor::GameObject& other) {
    RestroomComponent* restroom = other.GetComponent<RestroomComponent>();
    // Contacts arrive per pair of colliders, so this check also keeps a second contact from
    // charging again.
    if (!restroom || player->RestroomUnlocked)
        return;
    PlayerWalletComponent* wallet = GetScene().Find<PlayerWalletComponent>();
    if (!wallet)
        return;
    if (!wallet->Purchase(restroom->Price())) {
        wallet->ShowRefusal(restroom->Price(), other.GetTransform().Position() + kHintLift);
        return;
    }
    GetWorld().GetPlatform().GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);
    // Key and flag are both set before SaveGame, so the save finds the purchase complete.
    GetWorld().Store().SetInt(Quorvel::kRestroomKey, 1);
    player->RestroomUnlocked = true;
    Quorvel::Bootstrap::SaveGame();
    restroom->Unlock();
}

}  // namespace Bellhop
