/*
 * Runs one delivery at a time as a small state machine: a polling routine picks a dish and a
 * guest, and Update moves the errand on when the nav agent comes close enough. _inProccess keeps
 * the poll from starting a second errand, while _onKitchenWay and _onGuestWay tell Update which
 * arrival to test. Each leg calls WalkTo first and arms its flag a frame later, because Update
 * reads the remaining distance of whatever path the agent has at that moment. An errand ends,
 * served or abandoned, in GoHome, which frees the waiter for the next poll.
 */
#include "workers/WaiterComponent.h"

#include <algorithm>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "guests/GuestComponent.h"
#include "guests/KitchenRoomComponent.h"
#include "services/AnalyticsEvents.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(WaiterComponent);

void WaiterComponent::Describe(Velmor::TypeBuilder<WaiterComponent>& t) {
    t.Field("_stackContainer", &WaiterComponent::_stackContainer);
    DescribeHiring(t);
}

std::string WaiterComponent::Validate(const WaiterComponent& waiter) {
    if (!waiter._stackContainer)
        return "_stackContainer is empty: point it at the waiter's carry point for the dish";
    return ValidateHiring(waiter);
}

std::string_view WaiterComponent::HireEvent() const {
    return AnalyticsEvents::kBuyWaiter;
}

WaiterComponent::State WaiterComponent::GetState() const {
    if (!IsHired())
        return State::NotHired;
    // The state is derived, not stored: during an errand the dish reference alone tells the two
    // legs apart, so TakeDish turns it to ToGuest.
    if (!_inProccess)
        return State::Free;
    return _currentFood ? State::ToGuest : State::ToKitchen;
}

GuestComponent* WaiterComponent::CurrentGuest() const {
    return _currentGuest.Get();
}

void WaiterComponent::Awake() {
    _navAgent = GetComponent<Velmor::NavMeshAgent>();
    _animator = GetComponent<Velmor::Animator>();
}

void WaiterComponent::Start() {
    _initPosition = GetTransform().Position();
    StartHiring();
    StartRoutine(FindTargets());
}

void WaiterComponent::Update() {
    Velmor::NavMeshAgent* agent = _navAgent.Get();
    const float speed = agent ? Velmor::Magnitude(agent->Velocity()) : 0.0f;
    if (Velmor::Animator* animator = _animator.Get()) {
        // Only one of the two speeds is nonzero: at speed 2 on an errand Move gets 0 and MoveCatch
        // 2, even on the empty-handed way to the kitchen.
        animator->SetFloat("Move", _inProccess ? 0.0f : speed);
        animator->SetFloat("MoveCatch", _inProccess ? speed : 0.0f);
        animator->SetBool("CarryIdle", static_cast<bool>(_currentFood));
    }
    if (!agent)
        return;
    const float remaining = agent->RemainingDistance();

    KitchenRoomComponent* kitchen = _currentKicthen.Get();
    // Arrival has no effect until the kitchen has a dish, so the flag stays set and the test
    // repeats each frame. With _findFoodNeed set, 0.6 or exactly 0 left passes and 1.0 does not.
    if (_onKitchenWay && kitchen && kitchen->CurrentFood() &&
        ((remaining > 0.0f && remaining < kKitchenArrival) ||
         (remaining == 0.0f && _findFoodNeed))) {
        _onKitchenWay = false;
        _findFoodNeed = false;
        if (_currentGuest) {
            TakeDish(*kitchen);
        } else {
            // The chosen guest no longer exists, so the dish is left in the kitchen for a later
            // poll.
            _currentKicthen = Velmor::Ref<KitchenRoomComponent>();
            GoHome();
        }
    }
    // TakeDish may have just changed the destination, but _onGuestWay is still false in that
    // frame, so the old distance to the kitchen is not mistaken for reaching the guest.
    if (_onGuestWay && remaining > 0.0f && remaining < kGuestArrival)
        ServeGuest();
}

Velmor::Routine WaiterComponent::FindTargets() {
    for (;;) {
        co_await Velmor::Wait(kSearchSeconds);
        if (!_inProccess && IsHired()) {
            FindFood();
            if (_currentKicthen)
                FindHungryGuests();
        }
    }
}

void WaiterComponent::FindFood() {
    KitchenRoomComponent* kitchen = GetScene().Find<KitchenRoomComponent>();
    if (!kitchen)
        return;
    // A kitchen without a dish clears the reference, which makes FindTargets skip the guest
    // search.
    _currentKicthen = kitchen->CurrentFood() ? Velmor::Ref<KitchenRoomComponent>(kitchen)
                                             : Velmor::Ref<KitchenRoomComponent>();
}

void WaiterComponent::FindHungryGuests() {
    // The waiting guest with the smallest XPositionKitchen; among equal ones
    // the one enumerated first.
    std::vector<GuestComponent*> guests = GetScene().FindAll<GuestComponent>();
    // Sorting comes before the filter: with guests at 3, 1 and 2, of which only 3 and 2 wait, the
    // one at 2 is chosen.
    std::stable_sort(guests.begin(), guests.end(),
                     [](const GuestComponent* a, const GuestComponent* b) {
                         return a->XPositionKitchen() < b->XPositionKitchen();
                     });
    auto waiting = std::find_if(guests.begin(), guests.end(),
                                [](const GuestComponent* g) { return g->StayAtkitchen(); });
    if (waiting == guests.end())
        return;
    _currentGuest = *waiting;
    if (KitchenRoomComponent* kitchen = _currentKicthen.Get())
        WalkTo(kitchen->GetTransform().Position());
    _inProccess = true;
    _findFoodNeed = true;
    StartRoutine(SetKitchenFlag());
}

void WaiterComponent::TakeDish(KitchenRoomComponent& kitchen) {
    // Stack hands the dish over and forgets it, so it is read first.
    Velmor::GameObject* dish = kitchen.CurrentFood();
    Velmor::GameObject* point = _stackContainer.Get();
    kitchen.Stack(point ? point->GetTransform() : GetTransform(), false);
    _currentFood = dish;
    if (GuestComponent* guest = _currentGuest.Get())
        WalkTo(guest->GetTransform().Position());
    StartRoutine(SetGuestFlag());
}

void WaiterComponent::ServeGuest() {
    GuestComponent* guest = _currentGuest.Get();
    Velmor::GameObject* dish = _currentFood.Get();
    if (guest && guest->StayAtkitchen() && dish)
        guest->Feed(*dish);
    else if (dish)
        GetScene().Destroy(*dish);
    _currentFood = Velmor::Ref<Velmor::GameObject>();
    _currentGuest = Velmor::Ref<GuestComponent>();
    _currentKicthen = Velmor::Ref<KitchenRoomComponent>();
    GoHome();
}

void WaiterComponent::GoHome() {
    // Disarmed before the new walk, so that nearing home does not count as reaching a guest.
    _onGuestWay = false;
    _inProccess = false;
    WalkTo(_initPosition);
}

Velmor::Routine WaiterComponent::SetKitchenFlag() {
    co_await Velmor::NextFrame();
    _onKitchenWay = true;
}

Velmor::Routine WaiterComponent::SetGuestFlag() {
    co_await Velmor::NextFrame();
    _onGuestWay = true;
}

void WaiterComponent::WalkTo(const Velmor::Vector3& destination) {
    if (Velmor::NavMeshAgent* agent = _navAgent.Get())
        agent->SetDestination(destination);
}

}  // namespace Bellhop
