/*
 * Carries a room's trash from its arrival to its removal: SetNewTrashSignal copies a set into the
 * room, pieces touched by a cleaner's trigger fly to the nozzle and are destroyed, and
 * RoomCleanedSignal puts the room back in order. The relays of the avatar's and the worker's
 * cleaners feed the same handler, SuckTrash. Pieces are not counted here; TrashParentComponent
 * does that and sends the signal that leads to CleanRoom. CleanRoom raises the flag that lets
 * TrashCleanerStateSystem complete the tutorial.
 */
#include "cleaning/TrashCollectingSystem.h"

#include <stdexcept>

#include "cleaning/TrashComponent.h"
#include "cleaning/VacuumCleanerComponent.h"
#include "economy/LivingRoom.h"
#include "economy/OneShotEffect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "framework/signals/RoomCleanedSignal.h"
#include "framework/signals/SetNewTrashSignal.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "framework/signals/SpawnGuestSignal.h"
#include "guests/StoreroomComponent.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PlayerComponent.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(TrashCollectingSystem);

void TrashCollectingSystem::Describe(Velmor::TypeBuilder<TrashCollectingSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_trashParent", &TrashCollectingSystem::_trashParent)
        .Field("_confetti", &TrashCollectingSystem::_confetti)
        .Field("_cleaner", &TrashCollectingSystem::_cleaner);
}

void TrashCollectingSystem::OnInit() {
    auto self = Velmor::Ref<TrashCollectingSystem>(this);
    Velmor::SignalBus::Get<Quorvel::SetNewTrashSignal>().AddListener(
        [self](Velmor::Ref<LivingRoom> room) {
            if (self && room)
                self->SetNewTrashInRoom(*room);
        });
    // The room reference can be empty, because TrashParentComponent sends whatever LivingRoom it
    // finds above itself, even none.
    Velmor::SignalBus::Get<Quorvel::RoomCleanedSignal>().AddListener(
        [self](Velmor::Ref<LivingRoom> room) {
            if (self && room)
                self->CleanRoom(*room);
        });

    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    VacuumCleanerComponent* own = avatar ? avatar->VacuumCleaner() : nullptr;
    OnTriggerListenerComponent* relay = own ? own->OnTriggerListenerComponent() : nullptr;
    // The avatar's relay is required, while the worker's cleaner is optional: without it, or
    // without its relay, only the avatar collects trash.
    if (!relay) {
        throw std::logic_error(
            "TrashCollectingSystem: the avatar has no vacuum cleaner with a trigger relay "
            "(PlayerComponent._vacuumCleaner and its _onTriggerListenerComponent)");
    }
    Listen(*relay);
    if (VacuumCleanerComponent* worker = _cleaner.Get()) {
        if (OnTriggerListenerComponent* workerRelay = worker->OnTriggerListenerComponent())
            Listen(*workerRelay);
    }
}

void TrashCollectingSystem::Listen(OnTriggerListenerComponent& relay) {
    relay.OnTriggerEnterEvent.Subscribe([self = Velmor::Ref<TrashCollectingSystem>(this)](
                                            Velmor::GameObject& own, Velmor::GameObject& other) {
        if (self)
            self->SuckTrash(own, other);
    });
}

// Compares object addresses and looks the avatar's relay up anew on each call, so the answer
// follows the current Player. With no relay to compare it is false, and the contact gives no
// pulse.
bool TrashCollectingSystem::IsAvatarCleaner(const Velmor::GameObject& relayObject) const {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    VacuumCleanerComponent* own = avatar ? avatar->VacuumCleaner() : nullptr;
    OnTriggerListenerComponent* relay = own ? own->OnTriggerListenerComponent() : nullptr;
    return relay && &relay->GetGameObject() == &relayObject;
}

void TrashCollectingSystem::SetNewTrashInRoom(LivingRoom& targetRoom) {
    const Velmor::GameObject* original = _trashParent.Get();
    if (!original)
        return;
    Velmor::GameObject& copy = GetScene().Instantiate(*original, &targetRoom.GetTransform());
    Velmor::Transform& t = copy.GetTransform();
    // The world pose is set before the local values below. An ordinary room replaces only the
    // position, so the set keeps an unrotated world orientation even if the room is turned; in a
    // suite the local angles replace the rotation as well, and the set stands at 90 degrees about
    // y relative to the room.
    t.SetPositionAndRotation(Velmor::Vector3{0.0f}, Velmor::kIdentityRotation);
    // The two suites have their own layout, told by the object's name.
    const std::string& name = targetRoom.GetGameObject().Name();
    if (name == "Room_22" || name == "Room_23") {
        t.SetLocalPosition(kSuiteTrashPosition);
        t.SetLocalEulerAngles(Velmor::Vector3{0.0f, 90.0f, 0.0f});
    } else {
        t.SetLocalPosition(kTrashPosition);
    }
}

void TrashCollectingSystem::SuckTrash(Velmor::GameObject& self, Velmor::GameObject& other) {
    TrashComponent* piece = other.GetComponent<TrashComponent>();
    if (!piece || piece->IsInactive())
        return;
    // The delay limits only the haptics: a piece touched while it runs is still sucked in.
    if (IsAvatarCleaner(self) && !_delayInProcess) {
        GetWorld().GetPlatform().GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);
        StartRoutine(VibrationDelay());
    }
    // Marked before the flight starts, because the piece exists for another kSuckSeconds. A second
    // touch in that time would start rival tweens and a second Swallow.
    piece->SetIsInactive(true);

    auto* cleaner = self.GetComponentInParent<VacuumCleanerComponent>();
    Velmor::GameObject* nozzle = cleaner ? cleaner->SuctionPoint() : nullptr;
    // The target is where the nozzle is now; the piece does not follow a cleaner that moves on
    // during the flight. Without a cleaner or a nozzle it flies to the relay's own object.
    const Velmor::Vector3 to =
        nozzle ? nozzle->GetTransform().Position() : self.GetTransform().Position();
    if (cleaner)
        cleaner->Suck();
    Velmor::TweenManager& tweens = GetWorld().Tweens();
    Velmor::Transform& t = other.GetTransform();
    tweens.Move(t, to, kSuckSeconds).SetEase(Velmor::Ease::Linear);
    // Removal hangs on this tween, which lasts as long as the move, so the piece has shrunk to
    // nothing when it arrives. Until then it still counts as left in its set. The piece and the
    // cleaner are held by Ref and tested separately, so the loss of one does not cancel the
    // other's step.
    tweens.Scale(t, Velmor::Vector3{0.0f}, kSuckSeconds)
        .SetEase(Velmor::Ease::Linear)
        .OnComplete([ref = Velmor::Ref<Velmor::GameObject>(&other),
                     into = Velmor::Ref<VacuumCleanerComponent>(cleaner)] {
            if (Velmor::GameObject* gone = ref.Get())
                gone->GetScene().Destroy(*gone);
            if (into)
                into->Swallow();
        });
}

Velmor::Routine TrashCollectingSystem::VibrationDelay() {
    // Of touches at 0, 0.04 and 0.12 seconds, the first and the third pulse; the second falls
    // within the 0.1 second wait.
    _delayInProcess = true;
    co_await Velmor::Wait(kVibrationDelaySeconds);
    _delayInProcess = false;
}

void TrashCollectingSystem::CleanRoom(LivingRoom& targetRoom) {
    targetRoom.SetRoomState(false);
    if (Velmor::GameObject* icon = targetRoom.TrashIcon())
        icon->SetActive(false);
    OneShotEffect::Spawn(GetScene(), _confetti.Get(), targetRoom.GetTransform().Position());
    // Raised for any room, in or out of the tutorial, and not lowered again in this class.
    _firstRoomClean = true;
    if (player && !player->TutorialIsCompleted) {
        auto* storeroom = GetScene().Find<StoreroomComponent>();
        // The pointer has to move to the storeroom, since TrashCleanerStateSystem refuses a
        // contact during the tutorial unless the pointer's target is the object touched. With no
        // storeroom in the scene an empty target is sent.
        Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().Dispatch(
            storeroom ? Velmor::Ref<Velmor::GameObject>(&storeroom->GetGameObject())
                      : Velmor::Ref<Velmor::GameObject>());
        Velmor::SignalBus::Get<Quorvel::SpawnGuestSignal>().Dispatch();
    }
}

}  // namespace Bellhop
