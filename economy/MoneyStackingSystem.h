#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "framework/GameSystem.h"

namespace Velmor {
class GameObject;
class MeshRenderer;
}  // namespace Velmor

namespace Bellhop {

class MoneyStackComponent;
class PlayerComponent;

// The tutorial's gold ingots. Touching the pile moves it onto the avatar,
// ingot by ingot, each landing crediting 1 to the wallet ("StackDone" 0).
// Entering a buy point then flies ingots into it, each arrival withdrawing 1;
// the last-collected ingots go first. Ingots pay only the hall (the
// HallRoomComponent) and, once the hall has been paid in this launch, "ROOM_1",
// whose purchase ends the phase ("StackDone" 1). Collecting and paying exclude
// each other; a payment is all or nothing and starts only on entering a zone.
//
// Ingots stack on the avatar's MoneyStack marker in layers of 3 × 3: slot k
// (from 0) lies at first + ((k mod 3)·offsetX, ⌊k/9⌋·offsetY, −(⌊k/3⌋ mod 3)·offsetZ),
// local to the marker, with `_nextGoldIngotPosition` as authored the first slot.
//
// On a launch with "StackDone" 0 (the game ended mid-phase) the authored pile
// is back, so the phase restarts as on a first launch: the wallet, filled only
// by the ingots so far, is emptied, "FirstOpen" dropped and "StackDone" set to
// −1. On launches after the phase, the scene takes its after-tutorial look.
// Needs GameData.Player with its trigger relay when it initialises.
class MoneyStackingSystem : public Quorvel::GameSystem {
public:
    static constexpr int kSlotsPerRow = 3;
    static constexpr int kRowsPerLayer = 3;
    static constexpr float kHopHeight = 2.0f;  // world units over the slot
    static constexpr float kFlightSeconds =
        0.5f;  // an ingot's hop onto the avatar or into a buy point
    static constexpr float kIngotIntervalSeconds =
        0.005f;  // between two ingots leaving (one frame at usual rates)
    static constexpr float kPaidIngotLifetimeSeconds = 0.6f;
    static constexpr float kAfterPaymentSeconds = 1.0f;

    void OnInit() override;

    // Handler of the avatar's trigger-enter event: the pile starts a pick-up,
    // a buy point a payment. Nothing once the phase is over.
    void StartCollecting(Velmor::GameObject& self, Velmor::GameObject& other);

    // Local position (under the avatar's MoneyStack marker) of the next free slot.
    const Velmor::Vector3& NextGoldIngotPosition() const { return _nextGoldIngotPosition; }
    // The ingots on the avatar, first collected first.
    const std::vector<Velmor::Ref<Velmor::GameObject>>& GoldIngots() const { return _goldIngots; }
    // A pick-up or a payment is running.
    bool InProcess() const { return _inProccess; }
    // Payments finished in this launch; 0 until the hall has been paid.
    int ProcessStep() const { return _proccesStep; }

    static void Describe(Velmor::TypeBuilder<MoneyStackingSystem>& t);

private:
    Velmor::Routine Collect(Velmor::Ref<MoneyStackComponent> moneyStack,
                            std::vector<Velmor::Ref<Velmor::GameObject>> moneyPacks);
    Velmor::Routine RemoveGoldIngots(Velmor::Ref<Velmor::GameObject> pointToSell,
                                     int moneyAmountToPay,
                                     Velmor::Ref<Velmor::Component> stackBuyable);
    void CalculateNextGoldIngotPosition();
    // Whether the ingots may pay for this buyable now (the hall, or "ROOM_1" once the hall is
    // paid).
    bool PaysWithIngots(const Velmor::Component& buyable) const;
    void RestartIngotPhase();
    void ApplyAfterTutorialLook();
    void SetPeopleProgressBarShown(bool shown);
    PlayerComponent& Avatar() const;

    Velmor::Ref<Velmor::GameObject> _moneyStack;
    std::vector<Velmor::Ref<Velmor::MeshRenderer>> _walls;
    std::vector<Velmor::Ref<Velmor::GameObject>> _objectsToRemove;
    std::vector<Velmor::Ref<Velmor::GameObject>> _objectsToActivate;
    std::string _activeMaterial;
    Velmor::Vector3 _nextGoldIngotPosition{0.0f};
    std::vector<Velmor::Ref<Velmor::GameObject>> _goldIngots;
    Velmor::Vector3 _initNextGoldIngotPosition{0.0f};
    float _offsetX = 0.4f;
    float _offsetY = 0.15f;
    float _offsetZ = 0.25f;
    int _currentX = 0;
    int _currentZ = 0;
    bool _canCollect = true;
    bool _inProccess = false;
    int _proccesStep = 0;
};

}  // namespace Bellhop
