#pragma once

#include <cstdint>
#include <vector>

#include "economy/HotelRecorder.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "guests/ICollectable.h"
#include "guests/IPeople.h"

namespace Velmor {
class Animator;
class GameObject;
class NavMeshAgent;
class ParticleEmitter;
}  // namespace Velmor

namespace Bellhop {

class GuestEntertainment;
class LivingRoom;
class RestPoint;
class TimerComponent;

// A hotel guest. Created by the reception queue, carried (Collect) and put
// into a room (Settle), it stays for "RoomsCount" + 3 s, trashes the room,
// then may walk to the restroom (10 s seated, pays 15) or the kitchen line
// (waits 10 s, pays 10 when fed), and walks to the reception (pays 35 on
// coming within 3 m) and out (destroyed 1 s after coming within 2 m of the
// exit). Payments go into the wallet, each with one money effect, which is
// destroyed after its burst.
//
// Flags, not one state value, say where it is; each way (reception, kitchen,
// restroom, exit) arms its arrival check 1 s after the destination is set.
// OnTimeIsOver, raised by every countdown of its timer, picks the next place;
// once fed it ignores countdown ends. Authored fields come from the guest's
// template and are never written. The agent is taken from its own object at
// creation; while carried or seated the agent is off, and it is switched on
// (standing where the guest now is) before every new destination.
// Everything it holds across frames is a Ref. Main thread only.
class GuestComponent final : public Velmor::Component, public ICollectable, public IPeople {
public:
    static constexpr int kReceptionPayment = 35;
    static constexpr int kRestroomPayment = 15;
    static constexpr int kKitchenPayment = 10;
    static constexpr float kReceptionArrival = 3.0f;
    static constexpr float kExitArrival = 2.0f;
    static constexpr float kWaySeconds = 1.0f;
    static constexpr float kDestroyDelaySeconds = 1.0f;
    static constexpr float kStayExtraSeconds = 3.0f;
    static constexpr float kKitchenWaitSeconds = 10.0f;
    static constexpr float kRestSeconds = 10.0f;
    static constexpr float kTurnOverSeconds = 0.5f;

    TimerComponent* Timer() const;
    Velmor::GameObject* BurgerIcon() const { return _burgerIcon.Get(); }
    Velmor::GameObject* CasionIcon() const { return _casionIcon.Get(); }
    Velmor::GameObject* Icon() const { return _icon.Get(); }
    Velmor::GameObject* LegsCircle() const { return _legsCircle.Get(); }
    Velmor::Animator* Animator() const;
    Velmor::NavMeshAgent* NavAgent() const;

    bool CollectedByPlayer() const { return _collectedByPlayer; }
    void SetCollectedByPlayer(bool value) { _collectedByPlayer = value; }
    bool CollectedByHost() const { return _collectedByHost; }
    void SetCollectedByHost(bool value) { _collectedByHost = value; }
    float ZPosition() const { return _zPosition; }
    void SetZPosition(float z) { _zPosition = z; }
    float XPositionKitchen() const { return _xPositionKitchen; }
    void SetXPositionKitchen(float x) { _xPositionKitchen = x; }
    bool IsHappy() const { return _isHappy; }
    void SetIsHappy(bool value) { _isHappy = value; }
    bool NeedRest() const { return _needRest; }
    void SetNeedRest(bool value) { _needRest = value; }
    bool WantEat() const { return _wantEat; }
    bool IsCollected() const { return _isCollected; }
    void SetIsCollected(bool value) { _isCollected = value; }
    bool IsInactive() const { return _isInactive; }
    void SetIsInactive(bool value) { _isInactive = value; }
    bool StayAtkitchen() const { return _stayAtKitchen; }
    bool WasFeed() const { return _wasFeed; }
    bool HasBeenCollected() const { return _hasBeenCollected; }
    bool RoomTrashed() const { return _roomTrashed; }
    LivingRoom* CurrentRoom() const;
    RestPoint* CurrentRestPoint() const;

    // ICollectable: the first carried guest sits at `_initCollectPosition` on
    // the carry point, each next one `_yStackOffset` higher.
    void Collect(Velmor::Transform& targetPoint, std::int32_t& itemCollectedCount,
                 std::vector<Velmor::Ref<GuestComponent>>& guests) override;
    // IPeople: takes the room's activity for the stay, rolls the needs and
    // starts the stay countdown.
    void Settle(IRoom& room, std::int32_t& guestsCollectedCount,
                std::vector<Velmor::Ref<GuestComponent>>& guests) override;
    // The needs roll for r in [0, 100): rest for 0…25 with "Restroom" stored,
    // food for 26…49 with "Kitchen" stored, nothing otherwise.
    void RollNeeds(int roll);

    // Takes `inputFood` (it hops into the guest and is destroyed), pays 10 and
    // leaves the kitchen happy. Only for a guest with StayAtkitchen.
    void Feed(Velmor::GameObject& inputFood);

    // Shows the timer; a stay lasts "RoomsCount" + 3 s unless
    // `customTimerLength` keeps the TimerLength set before.
    void TurnOnTimer(bool customTimerLength);
    // Hides the timer; its countdown goes on.
    void TurnOffTimer();
    // A countdown ended (or the guest was fed, or found no seat): where next.
    void OnTimeIsOver();
    // Not collectable while it turns to `_initCollectRotation` over 0.5 s.
    void TurnOver();

    void Awake() override;
    void Update() override;

    static void Describe(Velmor::TypeBuilder<GuestComponent>& t);

private:
    // The flag `way` becomes true 1 s of game time from now.
    Velmor::Routine SetWay(bool GuestComponent::*way);
    // Into the wallet, and counted for the report under `source`.
    void Pay(int amount, IncomeSource source);
    // Off the carry point or out of the room: stands at `_outPoint` when set.
    void StandUpAtOutPoint();
    void WalkTo(const Velmor::Vector3& destination, bool GuestComponent::*way);
    void ArriveAtKitchen();
    void ArriveAtRestroom();
    void SetAnimatorBool(const char* name, bool value);

    Velmor::Ref<Velmor::GameObject> _moneyVFX;
    Velmor::Vector3 _initCollectPosition{0.0f};
    Velmor::Vector3 _initCollectRotation{0.0f};
    float _yStackOffset = 0.0f;
    Velmor::Ref<TimerComponent> _timer;
    Velmor::Ref<Velmor::GameObject> _burgerIcon;
    bool _collectedByPlayer = false;
    bool _collectedByHost = false;
    Velmor::Ref<Velmor::GameObject> _casionIcon;
    // The object whose Image (or WorldLabel icon) shows the activity's picture.
    Velmor::Ref<Velmor::GameObject> _icon;
    Velmor::Ref<Velmor::ParticleEmitter> _happySmile;
    Velmor::Ref<Velmor::ParticleEmitter> _sadSmile;
    float _zPosition = 0.0f;
    float _xPositionKitchen = 0.0f;
    bool _isHappy = false;
    bool _needRest = false;
    Velmor::Ref<Velmor::Animator> _animator;
    Velmor::Ref<Velmor::GameObject> _legsCircle;
    Velmor::Ref<Velmor::NavMeshAgent> _navAgent;
    Velmor::Ref<GuestEntertainment> _guestEntertainment;
    bool _isCollected = false;
    bool _isInactive = false;
    Velmor::Ref<Velmor::GameObject> _outPoint;
    Velmor::Ref<LivingRoom> _currentRoom;
    bool _onReceptionWay = false;
    bool _onExitWay = false;
    bool _onRestroomWay = false;
    bool _onKitchenWay = false;
    bool _wantEat = false;
    bool _wasAtKitchen = false;
    bool _wasFeed = false;
    bool _stayAtKitchen = false;
    bool _hasBeenCollected = false;
    bool _roomTrashed = false;
    Velmor::Ref<RestPoint> _currentRestPoint;
};

// Shared by every guest for the World's run, never saved: the first guest to
// finish a countdown has sent the tutorial pointer to the storeroom.
struct GuestTutorRun {
    bool _tutorIsDone = false;
};

}  // namespace Bellhop
