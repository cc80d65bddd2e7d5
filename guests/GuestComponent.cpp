/*
 * Runs a guest's whole visit from two sources of events: the timer's end and the arrival checks in
 * Update. OnTimeIsOver picks the next place and calls WalkTo, which sets the destination and arms
 * one way flag a second later. Update sees that flag, waits for the agent to come close and runs
 * the arrival, which either starts a new countdown or sends the guest on. Collect and Settle come
 * before this loop and move the guest by parenting, with the agent off. The needs rolled in Settle
 * decide which places the loop visits.
 */
#include "guests/GuestComponent.h"

#include <algorithm>

#include "economy/GuestEntertainment.h"
#include "economy/HotelRecorder.h"
#include "economy/IRoom.h"
#include "economy/LivingRoom.h"
#include "economy/OneShotEffect.h"
#include "economy/PlayerWalletComponent.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/WorldHints.h"
#include "engine/ui/WorldLabel.h"
#include "framework/GameSession.h"
#include "framework/SoundNames.h"
#include "framework/StoreKeys.h"
#include "framework/signals/SetNewTrashSignal.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "guests/ExitComponent.h"
#include "guests/KitchenGuestsPoint.h"
#include "guests/KitchenQueue.h"
#include "guests/ReceptionComponent.h"
#include "guests/RestPoint.h"
#include "guests/RestroomComponent.h"
#include "guests/StoreroomComponent.h"
#include "guests/TimerComponent.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(GuestComponent);

namespace {

// The dish hops up over the guest and drops into it.
constexpr float kFeedHopSeconds = 0.6f;
const Velmor::Vector3 kFeedHopTop{0.0f, 3.0f, 0.0f};

// The poses a guest clears whenever it leaves a place.
constexpr const char* kPlacePoses[] = {"Poo", "Lay", "DanceHipHop", "DanceSilly", "Sit"};

// Upper bounds are inclusive: of the rolls 0 to 99, 26 (0 to 25) mean rest, 24 (26 to 49) mean
// food and the remaining 50 mean no need. A roll of 25 is rest, 26 is food.
constexpr int kRestRollMax = 25;
constexpr int kFoodRollMax = 49;
constexpr int kRollRange = 100;

void SetVisible(Velmor::GameObject* object, bool visible) {
    if (object)
        object->SetActive(visible);
}

// Where a single marker of the scene stands; the origin when it is missing.
template <class T>
Velmor::Vector3 MarkerPosition(const Velmor::Scene& scene) {
    const T* marker = scene.Find<T>();
    return marker ? marker->GetTransform().Position() : Velmor::Vector3{0.0f};
}

}  // namespace

// Binds the authored fields to the names they are stored under, so renaming a string here cuts the
// field off from existing templates. The flags and Refs that change during a visit are left out.
void GuestComponent::Describe(Velmor::TypeBuilder<GuestComponent>& t) {
    t.Field("_moneyVFX", &GuestComponent::_moneyVFX)
        .Field("_initCollectPosition", &GuestComponent::_initCollectPosition)
        .Field("_initCollectRotation", &GuestComponent::_initCollectRotation)
        .Field("_yStackOffset", &GuestComponent::_yStackOffset)
        .Field("_timer", &GuestComponent::_timer)
        .Field("_burgerIcon", &GuestComponent::_burgerIcon)
        .Field("_casionIcon", &GuestComponent::_casionIcon)
        .Field("_icon", &GuestComponent::_icon)
        .Field("_happySmile", &GuestComponent::_happySmile)
        .Field("_sadSmile", &GuestComponent::_sadSmile)
        .Field("_animator", &GuestComponent::_animator)
        .Field("_legsCircle", &GuestComponent::_legsCircle);
}

TimerComponent* GuestComponent::Timer() const {
    return _timer.Get();
}
Velmor::Animator* GuestComponent::Animator() const {
    return _animator.Get();
}
Velmor::NavMeshAgent* GuestComponent::NavAgent() const {
    return _navAgent.Get();
}
LivingRoom* GuestComponent::CurrentRoom() const {
    return _currentRoom.Get();
}
RestPoint* GuestComponent::CurrentRestPoint() const {
    return _currentRestPoint.Get();
}

void GuestComponent::Awake() {
    _navAgent = GetComponent<Velmor::NavMeshAgent>();
    if (TimerComponent* timer = _timer.Get()) {
        // The handler holds a Ref instead of a bare `this`, so a countdown that ends after the
        // guest is destroyed does nothing.
        timer->TimeIsOver.Subscribe([self = Velmor::Ref<GuestComponent>(this)] {
            if (self)
                self->OnTimeIsOver();
        });
    }
    TurnOffTimer();
    _isHappy = true;
}

void GuestComponent::Update() {
    Velmor::NavMeshAgent* agent = _navAgent.Get();
    // The walking pose follows the agent's real speed; without an agent it is set to 0.
    if (Velmor::Animator* animator = _animator.Get())
        animator->SetFloat("Move", agent ? Velmor::Magnitude(agent->Velocity()) : 0.0f);
    if (!agent)
        return;

    // Clearing the flag makes the payment and the served count happen once, although the guest
    // stays within 3 m for several frames. The exit flag comes a second later, so the exit check
    // below cannot pass in this same frame on the distance to the reception.
    if (_onReceptionWay && agent->RemainingDistance() <= kReceptionArrival) {
        Pay(kReceptionPayment, IncomeSource::Reception);
        HotelRecorder::Current().CountServed();
        _onReceptionWay = false;
        WalkTo(MarkerPosition<ExitComponent>(GetScene()), &GuestComponent::_onExitWay);
    }
    // The flag is dropped at once, so the delayed destruction is requested a single time while the
    // guest is still updated during that last second.
    if (_onExitWay && agent->RemainingDistance() <= kExitArrival) {
        GetScene().Destroy(GetGameObject(), kDestroyDelaySeconds);
        _onExitWay = false;
    }
    if (_onKitchenWay && agent->RemainingDistance() <= 0.0f)
        ArriveAtKitchen();
    if (_onRestroomWay && agent->RemainingDistance() <= 0.0f)
        ArriveAtRestroom();
}

void GuestComponent::ArriveAtKitchen() {
    // The length goes in first, because TurnOnTimer(true) keeps whatever was set before it.
    if (TimerComponent* timer = _timer.Get())
        timer->SetTimerLength(kKitchenWaitSeconds);
    SetVisible(_burgerIcon.Get(), true);
    SetVisible(_icon.Get(), false);
    _wasAtKitchen = true;
    // Waiting counts as unhappy until Feed says otherwise. If the countdown ends first,
    // OnTimeIsOver finds this value, counts the guest as unfed and plays the sad smile.
    _isHappy = false;
    _stayAtKitchen = true;
    TurnOnTimer(true);
    _onKitchenWay = false;
}

void GuestComponent::ArriveAtRestroom() {
    _onRestroomWay = false;
    // Cleared before any call to OnTimeIsOver; left set, it would send the guest back to the
    // restroom again.
    _needRest = false;
    RestroomComponent* restroom = GetScene().Find<RestroomComponent>();
    RestPoint* seat = nullptr;
    if (restroom) {
        // One shuffle, then the first free seat: a free seat is never missed.
        auto& seats = restroom->RestPoints();
        RestroomComponent::Shuffle(seats, GetWorld().GetRandom());
        for (const auto& candidate : seats) {
            if (candidate && !candidate->IsBusy()) {
                seat = candidate.Get();
                break;
            }
        }
    }
    // With no restroom or no free seat the guest moves on at once, without paying. The out point
    // is emptied because it still belongs to the room: OnTimeIsOver would otherwise put the guest
    // back there before the next walk.
    if (!seat) {
        _outPoint = Velmor::Ref<Velmor::GameObject>();
        _isHappy = false;
        OnTimeIsOver();
        return;
    }
    // The agent must be off before the guest is put on the seat by hand; WalkTo switches it on
    // again.
    if (Velmor::NavMeshAgent* agent = _navAgent.Get())
        agent->SetEnabled(false);
    Velmor::Transform& point = seat->Point().GetTransform();
    GetTransform().SetParent(&restroom->GetTransform(), true);
    GetTransform().SetPositionAndRotation(point.Position(), point.Rotation());
    SetAnimatorBool("Sit", true);
    _outPoint = Velmor::Ref<Velmor::GameObject>(seat->OutPoint());
    // The seat stays taken until OnTimeIsOver frees it through _currentRestPoint.
    seat->SetIsBusy(true);
    _currentRestPoint = seat;
    if (TimerComponent* timer = _timer.Get())
        timer->SetTimerLength(kRestSeconds);
    TurnOnTimer(true);
    Pay(kRestroomPayment, IncomeSource::Restroom);
}

// The pointer to member lets one routine arm any of the way flags. Until the wait is over Update
// ignores the walk, so a distance left from the previous destination cannot count as an arrival.
Velmor::Routine GuestComponent::SetWay(bool GuestComponent::*way) {
    co_await Velmor::Wait(kWaySeconds);
    this->*way = true;
}

// The guest must already stand where the walk begins, so callers move it to the out point first.
// Without an agent the flag is still armed, but Update returns before reading it.
void GuestComponent::WalkTo(const Velmor::Vector3& destination, bool GuestComponent::*way) {
    if (Velmor::NavMeshAgent* agent = _navAgent.Get()) {
        // Off while carried or seated: on again, it stands where the guest is now.
        if (!agent->Enabled())
            agent->SetEnabled(true);
        agent->SetDestination(destination);
    }
    StartRoutine(SetWay(way));
}

// A scene without a wallet loses only the money: the income is still recorded, and the hint,
// effect and sound still play.
void GuestComponent::Pay(int amount, IncomeSource source) {
    if (auto* wallet = GetScene().Find<PlayerWalletComponent>())
        wallet->AddMoney(amount);
    HotelRecorder::Current().AddIncome(source, amount);
    // The amount rises from the guest that paid it.
    Velmor::WorldHints::Show(GetWorld(),
                             GetTransform().Position() + Velmor::Vector3{0.0f, 2.2f, 0.0f},
                             "+" + std::to_string(amount), Velmor::WorldHints::Kind::Gain);
    OneShotEffect::Spawn(GetScene(), _moneyVFX.Get(), GetTransform().Position());
    Velmor::Sounds::PlayAt(GetWorld(), Quorvel::SoundNames::kCash, GetTransform().Position());
}

void GuestComponent::StandUpAtOutPoint() {
    if (Velmor::GameObject* out = _outPoint.Get())
        GetTransform().SetPosition(out->GetTransform().Position());
}

// Lifts the guest onto the carry point. A guest already carried or inactive is left alone, so the
// count and the list never take it twice.
void GuestComponent::Collect(Velmor::Transform& targetPoint, std::int32_t& itemCollectedCount,
                             std::vector<Velmor::Ref<GuestComponent>>& guests) {
    if (_isCollected || _isInactive)
        return;
    if (Velmor::NavMeshAgent* agent = _navAgent.Get())
        agent->SetEnabled(false);
    SetVisible(_legsCircle.Get(), false);
    // Not reset by Settle: it tells a first pickup from later ones.
    _hasBeenCollected = true;

    Velmor::Transform& transform = GetTransform();
    transform.SetParent(&targetPoint, true);
    // Uses the count before it is raised. With an offset of 0.5, the first guest (count 0) sits at
    // the base position and the third (count 2) sits 1.0 higher. The parent is set first because
    // the position is local to it.
    transform.SetLocalPosition(_initCollectPosition +
                               Velmor::Vector3{0.0f, 1.0f, 0.0f} *
                                   (_yStackOffset * static_cast<float>(itemCollectedCount)));
    transform.SetLocalEulerAngles(_initCollectRotation);
    SetAnimatorBool("CarryIdle", true);

    itemCollectedCount += 1;
    guests.emplace_back(this);
    _isCollected = true;
}

// Moves the guest from the carry stack into a room: takes the place and activity from the room,
// leaves the carried list, rolls the needs and starts the stay.
void GuestComponent::Settle(IRoom& room, std::int32_t& guestsCollectedCount,
                            std::vector<Velmor::Ref<GuestComponent>>& guests) {
    if (_isInactive)
        return;
    LivingRoom& livingRoom = room.GetCurrentRoom();
    _currentRoom = &livingRoom;
    room.SetRoomState(true);
    // From here both Collect and a second Settle return at once.
    _isInactive = true;

    Velmor::Transform* marker = nullptr;
    GuestEntertainment* activity = nullptr;
    Velmor::Transform* outPoint = nullptr;
    Velmor::Vector3 stayRotation{0.0f};
    // Fills the four variables by reference; the pointers start as null, and the code below copes
    // with a missing marker, activity or out point.
    room.GetPeopleRoomOrientationCharacteristics(marker, activity, outPoint, stayRotation);

    _outPoint = outPoint ? Velmor::Ref<Velmor::GameObject>(&outPoint->GetGameObject())
                         : Velmor::Ref<Velmor::GameObject>();
    SetVisible(_legsCircle.Get(), true);
    livingRoom.SetCurrentGuest(Velmor::Ref<GuestComponent>(this));

    Velmor::Transform& transform = GetTransform();
    transform.SetParent(marker ? marker : &livingRoom.GetTransform(), true);
    if (activity) {
        // The point's local pose is copied as the guest's own local pose, so the two coincide only
        // when the guest's new parent and the point's parent share the same frame.
        const Velmor::Transform& point = activity->Point();
        transform.SetLocalPosition(point.LocalPosition());
        transform.SetLocalRotation(point.LocalRotation());
    }
    _guestEntertainment = activity;

    SetAnimatorBool("CarryIdle", false);
    if (activity) {
        SetAnimatorBool(activity->AnimationName().c_str(), true);
        if (Velmor::GameObject* icon = _icon.Get()) {
            if (auto* image = icon->GetComponent<Velmor::Image>())
                image->SetPicture(activity->Icon());
            if (auto* label = icon->GetComponent<Velmor::WorldLabel>())
                label->SetIcon(activity->Icon());
        }
    }

    // The count drops by one for this guest; the erase also sweeps out entries whose guest no
    // longer exists.
    guestsCollectedCount -= 1;
    guests.erase(std::remove_if(guests.begin(), guests.end(),
                                [this](const Velmor::Ref<GuestComponent>& g) {
                                    return !g || g.Get() == this;
                                }),
                 guests.end());

    // Rolled before the countdown starts, since its end is where the needs are read.
    RollNeeds(GetWorld().GetRandom().Range(0, kRollRange));
    TurnOnTimer(false);
    _isCollected = false;
}

// Only ever sets a need, and at most one per roll. A roll whose place is not in the store sets
// nothing: 30 without the kitchen key leaves the guest bound for the reception.
void GuestComponent::RollNeeds(int roll) {
    const Velmor::KeyValueStore& store = GetWorld().Store();
    if (roll > kRestRollMax && roll <= kFoodRollMax) {
        if (store.HasKey(Quorvel::kKitchenKey))
            _wantEat = true;
    } else if (roll >= 0 && roll <= kRestRollMax) {
        if (store.HasKey(Quorvel::kRestroomKey))
            _needRest = true;
    }
}

void GuestComponent::TurnOnTimer(bool customTimerLength) {
    TimerComponent* timer = _timer.Get();
    if (!timer)
        return;
    SetVisible(&timer->GetGameObject(), true);
    if (!customTimerLength) {
        // Read at each start, so a room bought later lengthens the next stays. With 4 rooms stored
        // the stay is 4 + 3 = 7 s.
        const int rooms = GetWorld().Store().GetInt(Quorvel::kRoomsCountKey);
        timer->SetTimerLength(static_cast<float>(rooms) + kStayExtraSeconds);
    }
    timer->StartTimer();
}

void GuestComponent::TurnOffTimer() {
    if (TimerComponent* timer = _timer.Get())
        SetVisible(&timer->GetGameObject(), false);
}

// Chooses the next place in a fixed order: restroom, kitchen, reception. A guest who rolled 30
// with the kitchen stored goes to the kitchen on the first call and, with _wasAtKitchen set by
// then, to the reception on the second. The steps after the branches run for every choice.
void GuestComponent::OnTimeIsOver() {
    if (_wasFeed)
        return;
    Velmor::Transform& transform = GetTransform();
    const Velmor::Scene& scene = GetScene();
    if (_needRest) {
        // Comes before WalkTo, which switches the agent on at the guest's current position.
        StandUpAtOutPoint();
        transform.SetParent(nullptr, true);
        SetVisible(_icon.Get(), false);
        SetVisible(_casionIcon.Get(), true);
        WalkTo(MarkerPosition<RestroomComponent>(scene), &GuestComponent::_onRestroomWay);
    } else if (_wantEat && !_wasAtKitchen) {
        StandUpAtOutPoint();
        KitchenQueue* line = GetScene().Find<KitchenQueue>();
        // The guest's own x serves when the scene has no queue. Otherwise x is read after joining
        // the queue, while y and z come from the kitchen marker.
        float x = transform.Position().x;
        if (line) {
            line->AddGuest(*this);
            x = line->XCurrentPosition();
        }
        transform.SetParent(nullptr, true);
        const Velmor::Vector3 point = MarkerPosition<KitchenGuestsPoint>(scene);
        WalkTo({x, point.y, point.z}, &GuestComponent::_onKitchenWay);
    } else if (_wantEat && _wasAtKitchen) {
        // Feed makes the guest happy before it comes here; the line's
        // countdown running out does not.
        if (!_isHappy)
            HotelRecorder::Current().CountUnfed();
        // Ends the time in which FeedingSystem may hand over a dish. The guest is not moved to the
        // out point here: it has walked to the kitchen, and _outPoint still refers to an earlier
        // place.
        _stayAtKitchen = false;
        if (KitchenQueue* line = GetScene().Find<KitchenQueue>())
            line->DeleteGuest(*this);
        transform.SetParent(nullptr, true);
        WalkTo(MarkerPosition<ReceptionComponent>(scene), &GuestComponent::_onReceptionWay);
    } else {
        StandUpAtOutPoint();
        transform.SetParent(nullptr, true);
        WalkTo(MarkerPosition<ReceptionComponent>(scene), &GuestComponent::_onReceptionWay);
    }

    TurnOffTimer();
    if (RestPoint* seat = _currentRestPoint.Get())
        seat->SetIsBusy(false);
    for (const char* pose : kPlacePoses)
        SetAnimatorBool(pose, false);

    GetWorld().Store().SetInt(Quorvel::kRoomTrashedKey, 1);
    // A guest trashes its room once, on leaving it; later countdowns in the restroom or kitchen
    // skip this. Clearing the room's current guest ends the link made in Settle.
    if (!_roomTrashed) {
        if (LivingRoom* room = _currentRoom.Get()) {
            Velmor::SignalBus::Get<Quorvel::SetNewTrashSignal>().Dispatch(
                Velmor::Ref<LivingRoom>(room));
            room->SetRoomState(true);
            SetVisible(room->TrashIcon(), true);
            room->SetCurrentGuest(Velmor::Ref<GuestComponent>());
        }
    }
    _roomTrashed = true;

    if (Velmor::ParticleEmitter* smile = (_isHappy ? _happySmile : _sadSmile).Get())
        smile->Play();
    _collectedByPlayer = false;
    _collectedByHost = false;

    auto& run = Quorvel::GameSession::Current().RunValue<GuestTutorRun>();
    if (!run._tutorIsDone) {
        auto* storeroom = GetScene().Find<StoreroomComponent>();
        Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().Dispatch(
            storeroom ? Velmor::Ref<Velmor::GameObject>(&storeroom->GetGameObject())
                      : Velmor::Ref<Velmor::GameObject>());
        run._tutorIsDone = true;
    }
}

// Takes the dish, pays and sends the guest off through OnTimeIsOver. The guest must be waiting at
// the kitchen, since that is what makes OnTimeIsOver choose the reception.
void GuestComponent::Feed(Velmor::GameObject& inputFood) {
    // A dish still hopping onto its carrier is taken as it is: its hand-over
    // tween would otherwise go on moving it after this one starts.
    Velmor::TweenManager& tweens = GetWorld().Tweens();
    tweens.Kill(inputFood);
    Velmor::Transform& dish = inputFood.GetTransform();
    dish.SetParent(&GetTransform(), true);
    dish.SetLocalEulerAngles(Velmor::Vector3{0.0f});
    // The path is local to the guest: up to 3 above its origin, then down to it, in 0.6 s. The
    // dish follows the guest even as it walks away, and the Ref covers a dish destroyed before the
    // hop ends.
    tweens.LocalPath(dish, {kFeedHopTop, Velmor::Vector3{0.0f}}, kFeedHopSeconds)
        .SetEase(Velmor::Ease::OutCirc)
        .OnComplete([food = Velmor::Ref<Velmor::GameObject>(&inputFood)] {
            if (food)
                food->GetScene().Destroy(*food);
        });
    Pay(kKitchenPayment, IncomeSource::Kitchen);
    SetVisible(_burgerIcon.Get(), false);
    // The order of these three lines matters. Happiness comes first, so the guest is not counted
    // as unfed. _wasFeed comes last, because set earlier it would make this very call return at
    // once; set now, it silences the kitchen countdown that is still running.
    _isHappy = true;
    OnTimeIsOver();
    _wasFeed = true;
}

// Being inactive blocks Collect and Settle during the turn. The callback checks a Ref because the
// guest may be destroyed before the turn ends.
void GuestComponent::TurnOver() {
    _isInactive = true;
    GetWorld()
        .Tweens()
        .LocalRotate(GetTransform(), _initCollectRotation, kTurnOverSeconds)
        .SetEase(Velmor::Ease::Linear)
        .OnComplete([self = Velmor::Ref<GuestComponent>(this)] {
            if (self)
                self->_isInactive = false;
        });
}

void GuestComponent::SetAnimatorBool(const char* name, bool value) {
    if (Velmor::Animator* animator = _animator.Get())
        animator->SetBool(name, value);
}

}  // namespace Bellhop
