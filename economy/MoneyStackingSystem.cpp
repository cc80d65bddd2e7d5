/*
 * Carries the tutorial's ingots from the pile to the avatar and on into buy points. OnInit settles
 * the saved phase and hooks the avatar's trigger relay; a trigger then reaches StartCollecting,
 * which starts Collect for a pile and RemoveGoldIngots for a buy point. Both routines run across
 * frames and share `_goldIngots`, the next slot with its counters, and `_inProccess`, which keeps
 * them apart. The wallet changes when an ingot's tween completes, not when the ingot leaves, so
 * the balance trails the ingots in flight.
 */
#include "economy/MoneyStackingSystem.h"

#include <algorithm>
#include <stdexcept>

#include "economy/HallRoomComponent.h"
#include "economy/IStackBuyable.h"
#include "economy/LivingRoom.h"
#include "economy/MoneyStackComponent.h"
#include "economy/PlayerWalletComponent.h"
#include "economy/WallMaterials.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/WorldHints.h"
#include "framework/StoreKeys.h"
#include "framework/signals/SetPointerTargetSignal.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PeopleProgressBar.h"
#include "player/PlayerComponent.h"
#include "services/AnalyticsEvents.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(MoneyStackingSystem);

namespace {

// "Pay the hall first" shows this far above the point the ingots would fly to.
const Velmor::Vector3 kRefusalHintLift{0.0f, 1.5f, 0.0f};

PlayerWalletComponent* Wallet() {
    return Velmor::World::Current().GetScene().Find<PlayerWalletComponent>();
}

void CreditOne() {
    if (PlayerWalletComponent* wallet = Wallet())
        wallet->AddMoney(1);
}

void DebitOne() {
    if (PlayerWalletComponent* wallet = Wallet())
        wallet->WithdrawMoney(1);
}

void PointAt(Velmor::GameObject* target) {
    Velmor::SignalBus::Get<Quorvel::SetPointerTargetSignal>().Dispatch(
        Velmor::Ref<Velmor::GameObject>(target));
}

}  // namespace

void MoneyStackingSystem::Describe(Velmor::TypeBuilder<MoneyStackingSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_moneyStack", &MoneyStackingSystem::_moneyStack)
        .Field("_walls", &MoneyStackingSystem::_walls)
        .Field("_objectsToRemove", &MoneyStackingSystem::_objectsToRemove)
        .Field("_objectsToActivate", &MoneyStackingSystem::_objectsToActivate)
        .Field("_activeMaterial", &MoneyStackingSystem::_activeMaterial)
        .Field("_nextGoldIngotPosition", &MoneyStackingSystem::_nextGoldIngotPosition)
        .Field("_offsetX", &MoneyStackingSystem::_offsetX)
        .Field("_offsetY", &MoneyStackingSystem::_offsetY)
        .Field("_offsetZ", &MoneyStackingSystem::_offsetZ);
}

PlayerComponent& MoneyStackingSystem::Avatar() const {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    if (!avatar) {
        throw std::logic_error(
            "MoneyStackingSystem: GameData.Player is not set; the LoadingSystem must initialise "
            "before it (put it first in the state entered first)");
    }
    return *avatar;
}

void MoneyStackingSystem::OnInit() {
    OnTriggerListenerComponent* relay = Avatar().OnTriggerListenerComponent();
    if (!relay) {
        throw std::logic_error(
            "MoneyStackingSystem: the avatar's PlayerComponent has no _onTriggerListenerComponent");
    }
    // The handler holds a Ref instead of a bare `this`, so a trigger that fires after the system
    // is gone does nothing.
    relay->OnTriggerEnterEvent.Subscribe([self = Velmor::Ref<MoneyStackingSystem>(this)](
                                             Velmor::GameObject& own, Velmor::GameObject& other) {
        if (self)
            self->StartCollecting(own, other);
    });

    // `_nextGoldIngotPosition` moves during play, so the authored first slot is kept here for
    // starting new rows, layers and stacks.
    _initNextGoldIngotPosition = _nextGoldIngotPosition;
    _goldIngots.clear();
    _canCollect = true;

    Velmor::KeyValueStore& store = GetWorld().Store();
    // A missing key would read as 0, the carried state, and a first launch would pass for an
    // interrupted one.
    if (!store.HasKey(Quorvel::kStackDoneKey))
        store.SetInt(Quorvel::kStackDoneKey, Quorvel::kStackUntouched);
    // Must come before the checks below: the restart drops the "FirstOpen" key, which would
    // otherwise show the progress bar at the end of this method.
    if (store.GetInt(Quorvel::kStackDoneKey) == Quorvel::kStackCarried)
        RestartIngotPhase();
    if (store.GetInt(Quorvel::kStackDoneKey) == Quorvel::kStackFinished)
        ApplyAfterTutorialLook();

    if (!player || !player->TutorialIsCompleted)
        SetPeopleProgressBarShown(false);
    if (store.HasKey(Quorvel::kFirstOpenKey))
        SetPeopleProgressBarShown(true);
}

void MoneyStackingSystem::RestartIngotPhase() {
    // The pile and the hall's buy point are back as authored, and the wallet
    // holds only what their ingots credited: keeping it would pay twice.
    if (PlayerWalletComponent* wallet = Wallet())
        wallet->WithdrawMoney(wallet->GetCurrentMoney());
    Velmor::KeyValueStore& store = GetWorld().Store();
    store.DeleteKey(Quorvel::kFirstOpenKey);
    store.SetInt(Quorvel::kStackDoneKey, Quorvel::kStackUntouched);
}

void MoneyStackingSystem::ApplyAfterTutorialLook() {
    if (Velmor::GameObject* pile = _moneyStack.Get())
        pile->SetActive(false);
    WallMaterials::Open(_walls, _activeMaterial, _objectsToActivate, _objectsToRemove);
}

void MoneyStackingSystem::SetPeopleProgressBarShown(bool shown) {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    PeopleProgressBar* bar = avatar ? avatar->PeopleProgressBar() : nullptr;
    if (bar)
        bar->GetGameObject().SetActive(shown);
}

void MoneyStackingSystem::StartCollecting(Velmor::GameObject& /*self*/, Velmor::GameObject& other) {
    Velmor::KeyValueStore& store = GetWorld().Store();
    // Untouched (-1) and carried (0) go on; finished (1) stops here.
    if (store.GetInt(Quorvel::kStackDoneKey) > Quorvel::kStackCarried)
        return;

    if (auto* pile = other.GetComponent<MoneyStackComponent>()) {
        // Saved before the first ingot moves, so a game that ends during the pick-up also restarts
        // the phase on the next launch.
        store.SetInt(Quorvel::kStackDoneKey, Quorvel::kStackCarried);
        StartRoutine(Collect(Velmor::Ref<MoneyStackComponent>(pile), pile->MoneyPacks()));
    }
    if (auto* buyable = other.GetComponent<IStackBuyable>()) {
        // The interface pointer cannot tell whether its object still exists, so the routine gets a
        // Ref to the component behind it. If the cast fails, the Ref is empty and RemoveGoldIngots
        // gives up.
        auto* component = dynamic_cast<Velmor::Component*>(buyable);
        StartRoutine(RemoveGoldIngots(
            Velmor::Ref<Velmor::GameObject>(buyable->GetTweenPoint().GetGameObject()),
            buyable->GetPrice(), Velmor::Ref<Velmor::Component>(component)));
    }
}

// Steps along x, then back in z, then up in y. With the default offsets and a first slot at (0, 0,
// 0), two calls give x 0.4 and 0.8, the third gives (0, 0, -0.25), and the ninth starts the second
// layer at (0, 0.15, 0). Returning to the stored start also keeps rounding errors in x and z from
// adding up.
void MoneyStackingSystem::CalculateNextGoldIngotPosition() {
    _nextGoldIngotPosition.x += _offsetX;
    ++_currentX;
    if (_currentX >= kSlotsPerRow) {
        _nextGoldIngotPosition.x = _initNextGoldIngotPosition.x;
        _currentX = 0;
        ++_currentZ;
        _nextGoldIngotPosition.z -= _offsetZ;
        if (_currentZ == kRowsPerLayer) {
            _currentZ = 0;
            _nextGoldIngotPosition.z = _initNextGoldIngotPosition.z;
            _nextGoldIngotPosition.y += _offsetY;
        }
    }
}

// `moneyPacks` is taken by value because the routine outlives the call that started it and
// destroys the pile that owns the original list.
Velmor::Routine MoneyStackingSystem::Collect(
    Velmor::Ref<MoneyStackComponent> moneyStack,
    std::vector<Velmor::Ref<Velmor::GameObject>> moneyPacks) {
    if (!_canCollect || _inProccess)
        co_return;
    _canCollect = false;
    _inProccess = true;

    // Every slot is handed out before anything moves.
    struct Flight {
        Velmor::Ref<Velmor::GameObject> ingot;
        Velmor::Vector3 slot;
    };
    std::vector<Flight> flights;
    // An empty entry takes no slot, so it leaves no gap in the stack.
    for (const auto& pack : moneyPacks) {
        if (!pack)
            continue;
        _goldIngots.push_back(pack);
        flights.push_back({pack, _nextGoldIngotPosition});
        CalculateNextGoldIngotPosition();
    }

    for (const Flight& flight : flights) {
        Velmor::GameObject* ingot = flight.ingot.Get();
        // Ingot and marker are fetched anew at each step, since either may vanish during the
        // waits; without them the hop and its credit are skipped.
        Velmor::GameObject* marker = game && game->Player ? game->Player->MoneyStack() : nullptr;
        if (ingot && marker) {
            Velmor::Transform& t = ingot->GetTransform();
            t.SetParent(&marker->GetTransform(), true);
            t.SetLocalRotation(Velmor::kIdentityRotation);
            GetWorld()
                .Tweens()
                .LocalPath(t, {flight.slot + Velmor::Vector3{0.0f, kHopHeight, 0.0f}, flight.slot},
                           kFlightSeconds)
                .SetEase(Velmor::Ease::OutCirc)
                .OnComplete(&CreditOne);
        }
        co_await Velmor::Wait(kIngotIntervalSeconds);
    }

    // The pile goes only after its ingots were moved under the marker; as its children they would
    // be destroyed with it.
    if (moneyStack)
        GetScene().Destroy(moneyStack->GetGameObject());
    HallRoomComponent* hall = GetScene().Find<HallRoomComponent>();
    PointAt(hall ? &hall->GetGameObject() : nullptr);
    _inProccess = false;
    _canCollect = true;
}

bool MoneyStackingSystem::PaysWithIngots(const Velmor::Component& buyable) const {
    if (dynamic_cast<const HallRoomComponent*>(&buyable))
        return true;
    // The first room only after the hall, so the tutorial keeps its order and
    // the ingots never pay for a room the wallet should buy.
    const auto* room = dynamic_cast<const LivingRoom*>(&buyable);
    return room && room->ID() == Quorvel::kFirstRoomId && _proccesStep > 0;
}

Velmor::Routine MoneyStackingSystem::RemoveGoldIngots(Velmor::Ref<Velmor::GameObject> pointToSell,
                                                      int moneyAmountToPay,
                                                      Velmor::Ref<Velmor::Component> stackBuyable) {
    // Dead entries go first, so that the count below covers only ingots that can pay and the Kill
    // loop dereferences live ones.
    std::erase_if(_goldIngots, [](const Velmor::Ref<Velmor::GameObject>& ingot) { return !ingot; });
    if (!_canCollect || _inProccess || moneyAmountToPay < 0 ||
        static_cast<int>(_goldIngots.size()) < moneyAmountToPay || !stackBuyable) {
        co_return;
    }
    if (dynamic_cast<HallRoomComponent*>(stackBuyable.Get())) {
        GetWorld().GetPlatform().GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);
        AnalyticsEvents::Send(AnalyticsEvents::kUnlockZone1);
    }
    // Reached only with enough ingots in hand, so the hint speaks of the order of purchases, not
    // of a shortage.
    if (!PaysWithIngots(*stackBuyable)) {
        if (pointToSell) {
            Velmor::WorldHints::Show(GetWorld(),
                                     pointToSell->GetTransform().Position() + kRefusalHintLift,
                                     "Pay the hall first", Velmor::WorldHints::Kind::Refusal);
        }
        co_return;
    }
    // Set after the last early exit; a return past this point would leave pick-ups and payments
    // blocked.
    _inProccess = true;

    // Ingots still hopping onto the avatar land at once, so their credit
    // reaches the wallet before this payment takes it back.
    for (const auto& ingot : _goldIngots)
        GetWorld().Tweens().Kill(*ingot, true);
    _nextGoldIngotPosition = _initNextGoldIngotPosition;

    // Paying from the front now takes the last-collected ingots. With A, B, C, D collected and a
    // price of 2, the list becomes D, C, B, A; D and C leave, and the second reverse turns B, A
    // back into A, B.
    std::reverse(_goldIngots.begin(), _goldIngots.end());
    for (int i = 0; i < moneyAmountToPay; ++i) {
        if (Velmor::GameObject* ingot = _goldIngots[static_cast<size_t>(i)].Get()) {
            Velmor::Transform& t = ingot->GetTransform();
            // Without a parent, local and world space coincide, so LocalPath can take the buy
            // point's world position.
            t.SetParent(nullptr, true);
            t.SetRotation(Velmor::kIdentityRotation);
            const Velmor::Vector3 target =
                pointToSell ? pointToSell->GetTransform().Position() : t.Position();
            GetWorld()
                .Tweens()
                .LocalPath(t, {target, target}, kFlightSeconds)
                .SetEase(Velmor::Ease::OutCirc)
                .OnComplete(&DebitOne);
            // The lifetime of 0.6 s must stay longer than the 0.5 s flight, so that the debit on
            // arrival comes before the ingot is destroyed.
            GetScene().Destroy(*ingot, kPaidIngotLifetimeSeconds);
        }
        co_await Velmor::Wait(kIngotIntervalSeconds);
    }
    // These counters belong to the slot reset above; out of step with it, the next row would end
    // at the wrong place.
    _currentX = 0;
    _currentZ = 0;
    // The ingots that left last still exist at this point, so unless removed they would count
    // towards the next price.
    _goldIngots.erase(_goldIngots.begin(), _goldIngots.begin() + moneyAmountToPay);

    // The purchase follows the last departure, not the last arrival, so debits can still land
    // after it. A buyable that vanished during the waits is skipped.
    if (auto* buyable = dynamic_cast<IStackBuyable*>(stackBuyable.Get()))
        buyable->BuyRoom();
    SetPeopleProgressBarShown(true);
    _inProccess = false;
    std::reverse(_goldIngots.begin(), _goldIngots.end());

    // The first payment of a launch can only be the hall's, as PaysWithIngots accepts rooms from
    // step 1 on. The pointer therefore moves on to the first room: to the parent of its lock if
    // there is one, otherwise to the room itself.
    if (_proccesStep == 0) {
        for (LivingRoom* room : GetScene().FindAll<LivingRoom>()) {
            if (room->ID() != Quorvel::kFirstRoomId)
                continue;
            Velmor::GameObject* lock = room->Lock();
            Velmor::Transform* area = lock ? lock->GetTransform().Parent() : nullptr;
            PointAt(area ? &area->GetGameObject() : &room->GetGameObject());
            break;
        }
        ++_proccesStep;
    }
    co_await Velmor::Wait(kAfterPaymentSeconds);
}

}  // namespace Bellhop
