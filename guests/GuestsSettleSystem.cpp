/*
 * Turns the avatar's trigger entries into guests placed in rooms. Each entry passes through one
 * handler, which drops dead list entries, checks the room and the pause flag, and only then
 * changes the stack, the guest and the pointer. A routine holds the flag up for a while after each
 * success, and entries in that time are dropped, not queued.
 */
#include "guests/GuestsSettleSystem.h"

#include <algorithm>

#include "economy/IRoom.h"
#include "economy/LivingRoom.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "framework/SoundNames.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "guests/AvatarRelay.h"
#include "guests/GuestComponent.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PlayerComponent.h"
#include "player/StackContainer.h"
#include "ui/TutorialSystem.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(GuestsSettleSystem);

void GuestsSettleSystem::OnInit() {
    OnTriggerListenerComponent& relay = AvatarRelay::Of(game, player, "GuestsSettleSystem");
    relay.OnTriggerEnterEvent.Subscribe([self = Velmor::Ref<GuestsSettleSystem>(this)](
                                            Velmor::GameObject& own, Velmor::GameObject& other) {
        if (self)
            self->Settle(own, other);
    });
}

void GuestsSettleSystem::Settle(Velmor::GameObject& /*self*/, Velmor::GameObject& other) {
    // Only a LivingRoom implements IRoom.
    IRoom* room = other.GetComponent<LivingRoom>();
    auto& guests = game->Guests;
    // Destroyed guests go first, so that the empty test is true to the list and back() below
    // yields a live guest.
    guests.erase(std::remove_if(guests.begin(), guests.end(),
                                [](const Velmor::Ref<GuestComponent>& g) { return !g; }),
                 guests.end());
    // The null test comes first because the last test calls into the room.
    if (!room || guests.empty() || _stopSettle || room->GetRoomState())
        return;

    PlayerComponent* avatar = game->Player.Get();
    if (avatar && avatar->MaxLabel())
        avatar->MaxLabel()->SetActive(false);
    if (StackContainer* stack = GetScene().Find<StackContainer>())
        stack->DecreaseStackCount();
    GuestComponent* top = guests.back().Get();
    // The count and the list go in by reference and Settle takes the guest out of both (see
    // IPeople), so nothing is popped here.
    top->Settle(*room, player->GuestCollectedCount, guests);
    Velmor::Sounds::PlayAt(GetWorld(), Quorvel::SoundNames::kGuestDrop,
                           other.GetTransform().Position());
    StartRoutine(Pause());
    // An empty reference is what clears the pointer.
    if (!TutorialSystem::ShowsStoreroomIn(GetScene()))
        Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().Dispatch(
            Velmor::Ref<Velmor::GameObject>());
}

Velmor::Routine GuestsSettleSystem::Pause() {
    _stopSettle = true;
    co_await Velmor::Wait(kPauseSeconds);
    _stopSettle = false;
}

}  // namespace Bellhop
