#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Velmor {
class Component;
class GameObject;
class WorldLabel;
}  // namespace Velmor

namespace Bellhop {

class IWorker;

// Hiring a worker by standing in its buy zone. Entering the zone starts a
// payment run: money items fly one by one from the avatar to the worker's
// price point, and each arrival withdraws its share through the wallet's
// purchase check and lowers the worker's stored remaining price
// (IWorker::GetID() + "Price") and its label. The amount of a run is the
// remaining price, or the whole wallet when that is less, sent as one item
// below 10, else 10 equal items plus an eleventh with the rest. The run that
// brings the price to 0 unlocks the worker. Leaving the zone stops the run;
// items in flight still land and pay, and what is paid stays paid.
//
// A share is capped at the price still stored when it lands, and a share the
// wallet refuses (or any share while wallet purchases are closed, during the
// gold-ingot phase) pays nothing and leaves the price as it was, so a run
// overlapping another or started while items fly never overpays.
//
// A visit the wallet cannot pay in full shows "Need N" (what is still missing
// after it) over the price point for a moment.
//
// The worker screen (WorkersUIScreen) is served by BuyWorker and CloseScreen;
// nothing in play opens it or sets the worker it sells.
// Needs GameData.Player with its trigger relay when it initialises.
class WorkersSystem : public Quorvel::GameSystem {
public:
    // Between two items leaving; longer than a flight, so each item has landed
    // before the run decides on the next.
    static constexpr float kItemIntervalSeconds = 0.2f;
    static constexpr float kFlightSeconds = 0.1f;
    // Regular items of a run of 10 or more; an eleventh carries the rest.
    static constexpr int kRegularItems = 10;

    void OnInit() override;

    // Handler of the avatar's trigger-enter event: a worker's zone starts its
    // payment run, stopping the run started before.
    void OpenScreen(Velmor::GameObject& self, Velmor::GameObject& other);
    // Handler of the avatar's trigger-exit event: leaving the zone of the
    // worker being paid stops its run.
    void StopTween(Velmor::GameObject& self, Velmor::GameObject& other);
    // UnlockWorkerSignal: buys the screen's worker at its full price, if the
    // wallet can purchase it, and goes back to the Game state.
    void BuyWorker();
    // CloseWorkerScreenSignal: back to the Game state.
    void CloseScreen();

    // The worker the screen sells (a component implementing IWorker); none
    // clears it.
    void SetCurrentWorker(IWorker* worker);
    // A payment run is going (it keeps going after its last item until stopped).
    bool IsPaying() const;

    static void Describe(Velmor::TypeBuilder<WorkersSystem>& t);
    static std::string Validate(const WorkersSystem& system);

private:
    struct PaymentRun;

    // The payment run; `other` is the worker's price point.
    Velmor::Routine TweenMoney(Velmor::Ref<Velmor::GameObject> other,
                               Velmor::Ref<Velmor::WorldLabel> priceText, std::string workerID,
                               Velmor::Ref<Velmor::Component> worker);
    void LaunchMoney(const std::shared_ptr<PaymentRun>& run, const Velmor::Vector3& target);
    void Arrive(PaymentRun& run, Velmor::GameObject& money);

    Velmor::Ref<Velmor::GameObject> _money;
    Velmor::RoutineHandle _tweenRoutine;
    // The worker whose zone started the current run.
    Velmor::Ref<Velmor::Component> _tweenWorker;
    Velmor::Ref<Velmor::Component> _currentWorker;
};

}  // namespace Bellhop
