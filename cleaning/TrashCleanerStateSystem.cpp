/*
 * Handles the exchange at the storeroom: the avatar's guests are unstacked and sent walking, the
 * carried dish is destroyed, and the vacuum cleaner passes between its stand and the avatar.
 * Control enters by two ways set up at init. The avatar's trigger relay leads to SetCleanerState,
 * which gates the contact and empties the avatar's hands before it calls ChangeState;
 * HideVacuumCleanerSignal goes straight to ChangeState and so skips both. ChangeState tells the
 * current side from the cleaner object's active flag, and completes the tutorial once
 * TrashCollectingSystem reports a cleaned room.
 */
#include "cleaning/TrashCleanerStateSystem.h"

#include <stdexcept>

#include "cleaning/TrashCollectingSystem.h"
#include "cleaning/VacuumCleanerComponent.h"
#include "economy/LivingRoom.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "framework/signals/HideVacuumCleanerSignal.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "guests/AvatarRelay.h"
#include "guests/GuestComponent.h"
#include "guests/StoreroomComponent.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PlayerComponent.h"
#include "player/StackContainer.h"
#include "services/AnalyticsEvents.h"
#include "ui/TutorialSystem.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(TrashCleanerStateSystem);

void TrashCleanerStateSystem::Describe(Velmor::TypeBuilder<TrashCleanerStateSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_vacuumCleanerObject", &TrashCleanerStateSystem::_vacuumCleanerObject);
}

void TrashCleanerStateSystem::OnInit() {
    auto self = Velmor::Ref<TrashCleanerStateSystem>(this);
    Velmor::SignalBus::Get<Quorvel::HideVacuumCleanerSignal>().AddListener([self] {
        if (self)
            self->ChangeState();
    });
    OnTriggerListenerComponent& relay = AvatarRelay::Of(game, player, "TrashCleanerStateSystem");
    // Checked at init so that an avatar without a cleaner stops the start-up; later on ChangeState
    // would just return without a word.
    if (!game->Player->VacuumCleaner()) {
        throw std::logic_error(
            "TrashCleanerStateSystem: the avatar's PlayerComponent has no _vacuumCleaner");
    }
    relay.OnTriggerEnterEvent.Subscribe([self](Velmor::GameObject& own, Velmor::GameObject& other) {
        if (self)
            self->SetCleanerState(own, other);
    });
}

void TrashCleanerStateSystem::SetCleanerState(Velmor::GameObject& /*self*/,
                                              Velmor::GameObject& other) {
    Velmor::KeyValueStore& store = GetWorld().Store();
    if (!other.GetComponent<StoreroomComponent>() ||
        store.GetInt(Quorvel::kStackDoneKey) != Quorvel::kStackFinished)
        return;
    if (!player->TutorialIsCompleted) {
        // While the tutorial runs, a scene without a TutorialSystem refuses the contact too, since
        // there is no target to match.
        auto* tutorial = GetScene().Find<TutorialSystem>();
        if (!tutorial || tutorial->CurrentTarget() != &other)
            return;
    }

    PlayerComponent* avatar = game->Player.Get();
    if (!avatar)
        return;
    if (Velmor::GameObject* label = avatar->MaxLabel())
        label->SetActive(false);
    StackContainer* stack = avatar->StackContainer();
    const Velmor::Transform& body = avatar->GetTransform();
    // Entries are reset one by one and the list is cleared only after the loop, so its size does
    // not change under the iteration. An empty entry uses no place in the line and leaves the
    // counts alone.
    for (Velmor::Ref<GuestComponent>& entry : game->Guests) {
        GuestComponent* guest = entry.Get();
        if (!guest)
            continue;
        if (Velmor::Animator* animator = guest->Animator())
            animator->SetBool("CarryIdle", false);
        if (stack)
            stack->DecreaseStackCount();
        Velmor::Transform& t = guest->GetTransform();
        // Detached first, so the guest no longer moves with whatever carried it. The drop point
        // turns with the avatar: three units to its right and three ahead of it.
        t.SetParent(nullptr, true);
        t.SetPositionAndRotation(
            body.Position() + kDropSide * body.Right() + kDropAhead * body.Forward(),
            Velmor::kIdentityRotation);
        player->GuestCollectedCount -= 1;
        guest->SetIsCollected(false);
        // Wrapped per guest: a spot past the line's end stands in ROOM_2's door.
        if (_zGuestPosition >= kDropLineEnd)
            _zGuestPosition = 0.0f;
        // The agent is switched on only once the guest stands at the drop point, and before it is
        // given a destination. _zGuestPosition is used as the x coordinate; z stays 0.
        if (Velmor::NavMeshAgent* agent = guest->NavAgent()) {
            agent->SetEnabled(true);
            agent->SetDestination(Velmor::Vector3{_zGuestPosition, kDropLineY, 0.0f});
        }
        // Starting from 7, three guests are sent to x = 7, 8 and 0, because the step to 9 is
        // wrapped before the third one. A guest without an agent still uses up its place.
        _zGuestPosition += 1.0f;
        guest->SetIsInactive(false);
        entry = Velmor::Ref<GuestComponent>();
    }
    game->Guests.clear();
    if (Velmor::GameObject* food = avatar->CurrentFood()) {
        GetScene().Destroy(*food);
        avatar->SetCurrentFood(Velmor::Ref<Velmor::GameObject>());
    }
    ChangeState();
    // Wraps the step made for the last guest, so between contacts ZGuestPosition() stays below
    // kDropLineEnd.
    if (_zGuestPosition >= kDropLineEnd)
        _zGuestPosition = 0.0f;

    // Runs at the first served contact after the trashed key has been stored. The flag is set even
    // when no room has the first room's ID, so this system does not send the pointer there again.
    if (!_tutorIsDone && store.HasKey(Quorvel::kRoomTrashedKey)) {
        for (LivingRoom* room : GetScene().FindAll<LivingRoom>()) {
            if (room->ID() == Quorvel::kFirstRoomId) {
                Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().Dispatch(
                    Velmor::Ref<Velmor::GameObject>(&room->GetGameObject()));
                break;
            }
        }
        _tutorIsDone = true;
    }
}

void TrashCleanerStateSystem::ChangeState() {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    VacuumCleanerComponent* own = avatar ? avatar->VacuumCleaner() : nullptr;
    if (!own)
        return;
    // Read once, before the switches below: after SetActive the same call would give the opposite
    // answer. With the cleaner in hand, IsCleaning becomes false, the stand's copy shows and the
    // avatar's own is hidden.
    const bool held = own->GetGameObject().ActiveSelf();
    game->IsCleaning = !held;
    if (Velmor::GameObject* stand = _vacuumCleanerObject.Get())
        stand->SetActive(held);
    own->GetGameObject().SetActive(!held);
    if (!held)
        GetWorld().GetPlatform().GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);

    auto* trash = GetScene().Find<TrashCollectingSystem>();
    // An exchange made before CleanRoom has run leaves the tutorial open. Setting the flag ahead
    // of the event and the save keeps this branch from running twice.
    if (trash && trash->FirstRoomClean() && player && !player->TutorialIsCompleted) {
        player->TutorialIsCompleted = true;
        AnalyticsEvents::Send(AnalyticsEvents::kTutorialCompleted);
        Quorvel::Bootstrap::SaveGame();
    }
}

}  // namespace Bellhop
