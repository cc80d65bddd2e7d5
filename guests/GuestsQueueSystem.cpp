/*
 * Keeps the reception line filled and closed up. Signals and a start-up delay lead to the same
 * spawn routine, which adds guests at a shared z cursor until the limit is reached; a removal
 * shifts the later guests forward and leaves that cursor alone. Targets are computed from each
 * guest's recorded z, not from where it is walking. The cursor is set during initialisation,
 * before the listeners can use it.
 */
#include "guests/GuestsQueueSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/StoreKeys.h"
#include "framework/signals/GetFirstGuestSignal.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "framework/signals/SpawnGuestSignal.h"
#include "guests/GuestComponent.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(GuestsQueueSystem);

void GuestsQueueSystem::Describe(Velmor::TypeBuilder<GuestsQueueSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_guestTemplate", &GuestsQueueSystem::_guestTemplate)
        .Field("_queueFinalPoint", &GuestsQueueSystem::_queueFinalPoint)
        .Field("_distanceBetweenGuests", &GuestsQueueSystem::_distanceBetweenGuests);
}

std::string GuestsQueueSystem::Validate(const GuestsQueueSystem& system) {
    if (!system._guestTemplate)
        return "_guestTemplate is empty: point it at the guest's template";
    if (!system._queueFinalPoint)
        return "_queueFinalPoint is empty: point it at the queue's head marker";
    // Spawning subtracts this from the cursor, so a negative value would build the line towards
    // +z, past the head.
    if (system._distanceBetweenGuests <= 0.0f)
        return "_distanceBetweenGuests must be above 0, or queued guests share one place";
    return {};
}

void GuestsQueueSystem::OnInit() {
    _guestsQueue.clear();
    // Both signals share this listener. The Ref tests false once the system is destroyed, so a
    // late signal then does nothing.
    const auto spawn = [self = Velmor::Ref<GuestsQueueSystem>(this)] {
        if (self)
            self->SpawnGuest();
    };
    Velmor::SignalBus::Get<Quorvel::SpawnGuestSignal>().AddListener(spawn);
    Velmor::SignalBus::Get<Quorvel::GetFirstGuestSignal>().AddListener(spawn);
    if (Velmor::GameObject* head = _queueFinalPoint.Get())
        _zCurrentPosition = head->GetTransform().LocalPosition().z;
    if (GetWorld().Store().GetInt(Quorvel::kStackDoneKey) == Quorvel::kStackFinished)
        StartRoutine(SpawnLater());
}

void GuestsQueueSystem::OnGameStart() {
    StartRoutine(OpenCollecting());
}

Velmor::Routine GuestsQueueSystem::SpawnLater() {
    co_await Velmor::Wait(kSpawnAfterStartSeconds);
    SpawnGuest();
}

Velmor::Routine GuestsQueueSystem::OpenCollecting() {
    co_await Velmor::Wait(kCollectOpensSeconds);
    // Tested after the wait, since the routine resumes seconds later.
    if (game)
        game->CanCollect = true;
}

// Two opened rooms give 3; without player data the limit is 1. Spawning reads it anew on every
// pass.
int GuestsQueueSystem::Limit() const {
    return (player ? player->RoomsOpenedCount : 0) + 1;
}

// Keeps the order of the remaining guests, so index 0 stays nearest the head.
void GuestsQueueSystem::Prune() {
    _guestsQueue.erase(std::remove_if(_guestsQueue.begin(), _guestsQueue.end(),
                                      [](const Velmor::Ref<GuestComponent>& g) { return !g; }),
                       _guestsQueue.end());
}

void GuestsQueueSystem::SpawnGuest() {
    const Velmor::GameObject* original = _guestTemplate.Get();
    const Velmor::GameObject* head = _queueFinalPoint.Get();
    if (!original || !head)
        return;
    // Must precede the size test, or destroyed guests would still count towards the limit.
    Prune();
    const Velmor::Vector3 headAt = head->GetTransform().LocalPosition();
    // A full queue takes no one: a second guest would be sent to a taken place.
    if (static_cast<int>(_guestsQueue.size()) >= Limit())
        return;
    // With the head at z 0, spacing 1 and limit 3, an empty queue gets places 0, -1 and -2. The
    // cursor stays at -2, so after one guest is taken and the rest move up, the next spawn uses -2
    // again.
    for (;;) {
        const Velmor::Vector3 place{headAt.x, headAt.y, _zCurrentPosition};
        Velmor::GameObject& copy = GetScene().Instantiate(
            *original, place - Velmor::Vector3{0.0f, 0.0f, kSpawnBehindPlace},
            Velmor::kIdentityRotation);
        GuestComponent* guest = copy.GetComponent<GuestComponent>();
        // Without the component nothing joins the queue, so its size would never reach the limit
        // and the loop could not end.
        if (!guest)
            return;
        if (Velmor::NavMeshAgent* agent = guest->NavAgent())
            agent->SetDestination(place);
        guest->SetZPosition(_zCurrentPosition);
        _guestsQueue.emplace_back(guest);
        if (!_firstGuestSpawned) {
            Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().Dispatch(
                Velmor::Ref<Velmor::GameObject>(&copy));
        }
        _firstGuestSpawned = true;
        if (static_cast<int>(_guestsQueue.size()) >= Limit())
            break;
        // Moved only when another guest follows, which leaves the cursor on the last place filled.
        _zCurrentPosition -= _distanceBetweenGuests;
    }
}

void GuestsQueueSystem::DeleteGuest(GuestComponent& guest) {
    auto it = std::find_if(_guestsQueue.begin(), _guestsQueue.end(),
                           [&](const Velmor::Ref<GuestComponent>& g) { return g.Get() == &guest; });
    if (it == _guestsQueue.end())
        return;
    // After the erase this index belongs to the guest that stood directly behind the removed one.
    // Removing index 1 of 4 moves the guests now at 1 and 2.
    const size_t index = static_cast<size_t>(it - _guestsQueue.begin());
    _guestsQueue.erase(it);
    UpdateQueue(index);
}

void GuestsQueueSystem::UpdateQueue(size_t i) {
    for (size_t j = i; j < _guestsQueue.size(); ++j) {
        GuestComponent* guest = _guestsQueue[j].Get();
        if (!guest)
            continue;
        const Velmor::Vector3 at = guest->GetTransform().Position();
        // The record is raised only after this call, because the target already adds one spacing
        // to the old value: a record of -2 with spacing 1 sends the guest to -1.
        if (Velmor::NavMeshAgent* agent = guest->NavAgent())
            agent->SetDestination({at.x, at.y, guest->ZPosition() + _distanceBetweenGuests});
        guest->SetZPosition(guest->ZPosition() + _distanceBetweenGuests);
    }
}

}  // namespace Bellhop
