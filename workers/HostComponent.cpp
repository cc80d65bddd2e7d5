#include "workers/HostComponent.h"

#include <algorithm>

#include "economy/LivingRoom.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/signals/SpawnGuestSignal.h"
#include "guests/GuestComponent.h"
#include "guests/GuestsQueueSystem.h"
#include "services/AnalyticsEvents.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(HostComponent);

void HostComponent::Describe(Velmor::TypeBuilder<HostComponent>& t) {
    t.Field("_stackContainer", &HostComponent::_stackContainer);
    DescribeHiring(t);
}

std::string HostComponent::Validate(const HostComponent& host) {
    if (!host._stackContainer)
        return "_stackContainer is empty: point it at the host's carry point";
    return ValidateHiring(host);
}

std::string_view HostComponent::HireEvent() const {
    return AnalyticsEvents::kBuyButler;
}

HostComponent::State HostComponent::GetState() const {
    if (!IsHired())
        return State::NotHired;
    if (_findRoom)
        return State::RoomSearch;
    if (_inProccess)
        return State::ToRoom;
    return _currentGuest ? State::ToGuest : State::Free;
}

GuestComponent* HostComponent::CurrentGuest() const {
    return _currentGuest.Get();
}
LivingRoom* HostComponent::CurrentRoom() const {
    return _currentRoom.Get();
}

void HostComponent::Awake() {
    _navAgent = GetComponent<Velmor::NavMeshAgent>();
    _animator = GetComponent<Velmor::Animator>();
}

void HostComponent::Start() {
    _initPosition = GetTransform().LocalPosition();
    StartHiring();
    StartRoutine(FindTargets());
}

void HostComponent::Update() {
    Velmor::NavMeshAgent* agent = _navAgent.Get();
    const float speed = agent ? Velmor::Magnitude(agent->Velocity()) : 0.0f;
    if (Velmor::Animator* animator = _animator.Get()) {
        animator->SetFloat("Move", _inProccess ? 0.0f : speed);
        animator->SetFloat("MoveCatch", _inProccess ? speed : 0.0f);
        animator->SetBool("CarryIdle", _collectedGuestsCount > 0);
    }
    if (!agent)
        return;
    const float remaining = agent->RemainingDistance();

    // Standing on its destination (distance 0) counts too: that is the
    // guest's side, not the guest itself.
    if (_onGuestWay && remaining >= 0.0f && remaining < kArrival) {
        _onGuestWay = false;
        GuestComponent* guest = _currentGuest.Get();
        // Gone, settled, carried or taken by the avatar since it was chosen:
        // nothing to pick up here.
        if (!guest || guest->IsInactive() || guest->IsCollected() || guest->CollectedByPlayer()) {
            DropErrand();
        } else {
            CollectGuest(*guest);
            if (LivingRoom* room = _currentRoom.Get())
                WalkTo(room->GetCurrentRoom().GetTransform().Position());
            StartRoutine(SetRoomFlag());
        }
    }
    if (_onRoomWay &&
        ((remaining > 0.0f && remaining < kArrival) || (remaining == 0.0f && _findRoomNeed))) {
        _onRoomWay = false;
        _findRoomNeed = false;
        SettleGuest();
    }
}

Velmor::Routine HostComponent::FindTargets() {
    for (;;) {
        if (!_inProccess && IsHired() && !_findRoom) {
            FindFreeRooms();
            if (_currentRoom)
                FindFreeGuests();
            else
                WalkTo(_initPosition);
        }
        co_await Velmor::Wait(kSearchSeconds);
    }
}

void HostComponent::FindFreeRooms() {
    // The last free room of the scene's order is the one kept.
    for (LivingRoom* room : GetScene().FindAll<LivingRoom>()) {
        if (!room->GetRoomState())
            _currentRoom = room;
    }
}

void HostComponent::FindFreeGuests() {
    // Largest ZPosition first; among equal ones the one enumerated last.
    std::vector<GuestComponent*> guests = GetScene().FindAll<GuestComponent>();
    std::reverse(guests.begin(), guests.end());
    std::stable_sort(guests.begin(), guests.end(),
                     [](const GuestComponent* a, const GuestComponent* b) {
                         return a->ZPosition() > b->ZPosition();
                     });
    for (GuestComponent* guest : guests) {
        if (guest->IsInactive() || guest->IsCollected() || guest->HasBeenCollected())
            continue;
        // The same guest is aimed at again from where the host is now: it may
        // have walked on in the queue, or the host may be on its far side.
        _currentGuest = guest;
        MoveToGuest();
        return;
    }
    WalkTo(_initPosition);
}

void HostComponent::MoveToGuest() {
    if (GuestComponent* guest = _currentGuest.Get()) {
        // The guest's own agent keeps the host's at a distance, which can be more
        // than the arrival distance: the host walks to the guest's side instead.
        const Velmor::Vector3 at = guest->GetTransform().Position();
        Velmor::Vector3 away = GetTransform().Position() - at;
        away.y = 0.0f;
        const float length = Velmor::Magnitude(away);
        if (!WalkTo(length > kBeside ? at + away * (kBeside / length) : at)) {
            // Off the walkable floor: another search may find it reachable.
            _currentGuest = Velmor::Ref<GuestComponent>();
            return;
        }
    }
    StartRoutine(SetGuestFlag());
}

void HostComponent::CollectGuest(GuestComponent& guest) {
    _inProccess = true;
    if (auto* queue = GetScene().Find<GuestsQueueSystem>())
        queue->DeleteGuest(guest);
    if (!guest.HasBeenCollected())
        Velmor::SignalBus::Get<Quorvel::SpawnGuestSignal>().Dispatch();
    if (!guest.IsInactive() && !guest.IsCollected())
        guest.SetCollectedByHost(true);
    Velmor::GameObject* point = _stackContainer.Get();
    guest.Collect(point ? point->GetTransform() : GetTransform(), _collectedGuestsCount,
                  _collectedGuests);
}

void HostComponent::SettleGuest() {
    GuestComponent* guest = _currentGuest.Get();
    LivingRoom* room = _currentRoom.Get();
    if (guest && !guest->CollectedByPlayer()) {
        // Taken meanwhile (or none chosen): keep the guest and look for another.
        if (!room || room->GetRoomState()) {
            _findRoom = true;
            _findRoomNeed = true;
            StartRoutine(FindRooms());
            return;
        }
        guest->Settle(*room, _collectedGuestsCount, _collectedGuests);
    }
    _currentGuest = Velmor::Ref<GuestComponent>();
    _currentRoom = Velmor::Ref<LivingRoom>();
    _inProccess = false;
}

Velmor::Routine HostComponent::FindRooms() {
    while (_findRoom) {
        for (LivingRoom* room : GetScene().FindAll<LivingRoom>()) {
            if (!room->GetRoomState()) {
                _currentRoom = room;
                _findRoom = false;
                WalkTo(room->GetCurrentRoom().GetTransform().Position());
                StartRoutine(SetRoomFlag());
            }
        }
        co_await Velmor::Wait(kRoomSearchSeconds);
    }
}

Velmor::Routine HostComponent::SetGuestFlag() {
    co_await Velmor::NextFrame();
    _onGuestWay = true;
}

Velmor::Routine HostComponent::SetRoomFlag() {
    co_await Velmor::NextFrame();
    _onRoomWay = true;
}

bool HostComponent::WalkTo(const Velmor::Vector3& destination) {
    Velmor::NavMeshAgent* agent = _navAgent.Get();
    return agent && agent->SetDestination(destination);
}

void HostComponent::DropErrand() {
    _currentGuest = Velmor::Ref<GuestComponent>();
    _currentRoom = Velmor::Ref<LivingRoom>();
    _inProccess = false;
}

}  // namespace Bellhop
