/*
 * Takes payment for workers along two paths that share the store and the wallet. The avatar's
 * trigger events start and stop a coroutine that splits the payable amount into items; money is
 * withdrawn in the completion callback of an item's flight, not at launch. The other path is
 * driven by signals: BuyWorker charges the worker given to SetCurrentWorker in a single purchase.
 * Both end in the worker's Unlock, and both turn away a worker whose ID is already a key in the
 * store. OnInit connects the events and signals, so the player must exist by then.
 */
#include "workers/WorkersSystem.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "economy/PlayerWalletComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/WorldLabel.h"
#include "framework/Bootstrap.h"
#include "framework/StoreKeys.h"
#include "framework/signals/CloseWorkerScreenSignal.h"
#include "framework/signals/UnlockWorkerSignal.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PlayerComponent.h"
#include "workers/IWorker.h"

namespace Bellhop {

QUORVEL_REGISTER_SYSTEM(WorkersSystem);

// Shared by the run's loop and every item it launches; lives as long as
// either.
struct WorkersSystem::PaymentRun {
    // Set once by TweenMoney to 1, 10 or 11.
    int timesToTween = 0;
    int currentTimes = 0;  // items landed
    int sumToTween = 0;
    // Carried by the eleventh item only; Arrive ignores it in a run of 1 or 10 items.
    int sumToTweenRest = 0;
    std::string workerID;
    Velmor::Ref<Velmor::WorldLabel> priceText;
    Velmor::Ref<Velmor::Component> worker;
};

namespace {

// Two keys per worker: this one holds the price still to pay, while the bare ID, once present,
// marks the worker as hired.
std::string PriceKey(const std::string& workerID) {
    return workerID + Quorvel::kWorkerPriceSuffix;
}

}  // namespace

void WorkersSystem::Describe(Velmor::TypeBuilder<WorkersSystem>& t) {
    GameSystem::Describe(t);
    t.Field("_money", &WorkersSystem::_money);
}

std::string WorkersSystem::Validate(const WorkersSystem& system) {
    if (!system._money)
        return "_money: the flying money template is missing; author an object template";
    return {};
}

void WorkersSystem::OnInit() {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    OnTriggerListenerComponent* relay = avatar ? avatar->OnTriggerListenerComponent() : nullptr;
    if (!relay) {
        throw std::logic_error(
            "WorkersSystem: GameData.Player with a trigger relay is needed; the LoadingSystem must "
            "initialise first and the avatar needs _onTriggerListenerComponent");
    }
    // Each handler tests this Ref before use, so an event that comes when the system is gone does
    // nothing.
    const Velmor::Ref<WorkersSystem> self(this);
    relay->OnTriggerEnterEvent.Subscribe(
        [self](Velmor::GameObject& own, Velmor::GameObject& other) {
            if (self)
                self->OpenScreen(own, other);
        });
    relay->OnTriggerExitEvent.Subscribe([self](Velmor::GameObject& own, Velmor::GameObject& other) {
        if (self)
            self->StopTween(own, other);
    });
    Velmor::SignalBus::Get<Quorvel::UnlockWorkerSignal>().AddListener([self] {
        if (self)
            self->BuyWorker();
    });
    Velmor::SignalBus::Get<Quorvel::CloseWorkerScreenSignal>().AddListener([self] {
        if (self)
            self->CloseScreen();
    });
}

void WorkersSystem::OpenScreen(Velmor::GameObject& /*self*/, Velmor::GameObject& other) {
    IWorker* worker = other.GetComponent<IWorker>();
    auto* component = dynamic_cast<Velmor::Component*>(worker);
    if (!component)
        return;
    // One run at a time: a second one (an overlapping zone, a re-entry while
    // items fly) would pay on top of the first.
    StopRoutine(_tweenRoutine);
    _tweenWorker = Velmor::Ref<Velmor::Component>(component);
    _tweenRoutine = StartRoutine(TweenMoney(&worker->GetPricePoint().GetGameObject(),
                                            worker->GetPriceText(), worker->GetID(), component));
}

void WorkersSystem::StopTween(Velmor::GameObject& /*self*/, Velmor::GameObject& other) {
    // An exit from something that is not a worker gives null here and must not match an empty
    // _tweenWorker, hence the separate null test below.
    auto* worker = dynamic_cast<Velmor::Component*>(other.GetComponent<IWorker>());
    // Leaving another worker's zone (zones may overlap) leaves this run going.
    if (!worker || worker != _tweenWorker.Get() || !_tweenRoutine)
        return;
    StopRoutine(_tweenRoutine);
    _tweenWorker = nullptr;
}

bool WorkersSystem::IsPaying() const {
    return _tweenRoutine && GetWorld().Routines().IsRunning(_tweenRoutine);
}

// The parameters are taken by value because the coroutine goes on after OpenScreen returns. The
// amount is fixed once at the start, so money earned during the run is not added to it; that takes
// a new entry into the zone.
Velmor::Routine WorkersSystem::TweenMoney(Velmor::Ref<Velmor::GameObject> other,
                                          Velmor::Ref<Velmor::WorldLabel> priceText,
                                          std::string workerID,
                                          Velmor::Ref<Velmor::Component> worker) {
    auto run = std::make_shared<PaymentRun>();
    run->workerID = std::move(workerID);
    run->priceText = priceText;
    run->worker = worker;

    const Velmor::KeyValueStore& store = GetWorld().Store();
    PlayerWalletComponent* wallet = GetScene().Find<PlayerWalletComponent>();
    // While the ingots pay, no share could be withdrawn: send no money at all.
    if (!wallet || !wallet->PurchasesOpen() || store.HasKey(run->workerID))
        co_return;
    const int money = wallet->GetCurrentMoney();
    const int remaining = std::max(store.GetInt(PriceKey(run->workerID)), 0);
    // What the wallet cannot cover shows over the price ("Need 45"), also
    // while what it can flies.
    if (other)
        wallet->ShowRefusal(remaining, other->GetTransform().Position());
    // Tested after ShowRefusal, so a visit with an empty wallet still reaches that call.
    if (money < 1)
        co_return;
    const int amount = std::min(money, remaining);
    // With 57 in the wallet and a price of 100, ten items carry 5 and an eleventh carries 7. An
    // amount of 30 gives ten items of 3 and no eleventh; an amount of 7 divides to 0 and goes as
    // one item of 7.
    run->sumToTween = amount / kRegularItems;
    run->sumToTweenRest = amount % kRegularItems;
    run->timesToTween = kRegularItems;
    if (run->sumToTween == 0) {
        run->timesToTween = 1;
        run->sumToTween = amount;
    } else if (run->sumToTweenRest >= 1) {
        run->timesToTween = kRegularItems + 1;
    }

    for (;;) {
        // currentTimes counts landings, not launches, so an interval shorter than the flight would
        // send surplus items. If LaunchMoney creates no item, the count stays and the loop tries
        // again after the interval.
        if (run->currentTimes < run->timesToTween && other) {
            LaunchMoney(run, other->GetTransform().Position());
            co_await Velmor::Wait(kItemIntervalSeconds);
            co_await Velmor::NextFrame();
        } else {
            co_await Velmor::NextFrame();
        }
    }
}

void WorkersSystem::LaunchMoney(const std::shared_ptr<PaymentRun>& run,
                                const Velmor::Vector3& target) {
    PlayerComponent* avatar = game ? game->Player.Get() : nullptr;
    if (!avatar || !_money)
        return;
    Velmor::GameObject& money = GetScene().Instantiate(*_money, &avatar->GetTransform());
    Velmor::Transform& t = money.GetTransform();
    // Spawned under the avatar to start there, then detached so that the avatar's movement does
    // not drag the item along. The rotation is zeroed after detaching, or it would be relative to
    // the avatar.
    t.SetParent(nullptr, true);
    t.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    const Velmor::Ref<WorkersSystem> self(this);
    const Velmor::Ref<Velmor::GameObject> item(&money);
    // Without a parent, the local path runs in world coordinates.
    GetWorld()
        .Tweens()
        .LocalPath(t, {target, target}, kFlightSeconds)
        .SetEase(Velmor::Ease::OutCirc)
        .OnComplete([self, item, run] {
            if (self && item)
                self->Arrive(*run, *item);
        });
}

void WorkersSystem::Arrive(PaymentRun& run, Velmor::GameObject& money) {
    // Must be worked out before the increment: in a run of 11 the last item lands while
    // currentTimes is 10.
    const bool rest = run.timesToTween > kRegularItems && run.currentTimes == run.timesToTween - 1;
    const int share = rest ? run.sumToTweenRest : run.sumToTween;
    // Counted before the checks below, so a refused share is not sent again in this run.
    ++run.currentTimes;
    GetScene().Destroy(money);

    auto* worker = dynamic_cast<IWorker*>(run.worker.Get());
    Velmor::KeyValueStore& store = GetWorld().Store();
    // Another run may have finished the worker while this item flew.
    if (!worker || store.HasKey(run.workerID))
        return;
    const std::string key = PriceKey(run.workerID);
    const int remaining = std::max(store.GetInt(key), 0);
    // With 3 left and a share of 5, only 3 is withdrawn, so the price ends at 0 and not below.
    const int paid = std::min(share, remaining);
    PlayerWalletComponent* wallet = GetScene().Find<PlayerWalletComponent>();
    // A refused share (the wallet fell meanwhile, or purchases closed) pays nothing.
    if (!wallet || !wallet->Purchase(paid))
        return;
    // Reached only after the wallet has paid, which keeps the stored price in step with the money
    // taken.
    const int left = remaining - paid;
    store.SetInt(key, left);
    if (run.priceText)
        run.priceText->SetText(std::to_string(left));
    if (left <= 0) {
        GetWorld().GetPlatform().GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);
        worker->Unlock();
    }
}

void WorkersSystem::SetCurrentWorker(IWorker* worker) {
    // The cast gives null for a null worker or one that is not a Component, and either clears the
    // selection.
    _currentWorker = Velmor::Ref<Velmor::Component>(dynamic_cast<Velmor::Component*>(worker));
}

// An early return leaves the game state as it is, so an unaffordable worker does not lead back to
// Game.
void WorkersSystem::BuyWorker() {
    auto* worker = dynamic_cast<IWorker*>(_currentWorker.Get());
    if (!worker)
        return;
    // A hired worker is not sold again.
    if (GetWorld().Store().HasKey(worker->GetID()))
        return;
    const int price = worker->GetPrice();
    PlayerWalletComponent* wallet = GetScene().Find<PlayerWalletComponent>();
    if (!wallet || !wallet->CanPurchase(price))
        return;
    GetWorld().GetPlatform().GetHaptics().Pulse(Velmor::HapticKind::RigidImpact);
    wallet->Purchase(price);
    worker->Unlock();
    Quorvel::Bootstrap::ChangeGameState(Quorvel::GameStateID::Game);
}

void WorkersSystem::CloseScreen() {
    Quorvel::Bootstrap::ChangeGameState(Quorvel::GameStateID::Game);
}

}  // namespace Bellhop
