#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "workers/WorkerComponent.h"

namespace Velmor {
class Animator;
class GameObject;
class NavMeshAgent;
}  // namespace Velmor

namespace Bellhop {

class GuestComponent;
class KitchenRoomComponent;

// The hired waiter: every 1 s while free, when the kitchen holds a cooked dish
// and a guest waits at the kitchen, it walks to the kitchen for the dish and
// takes it to the waiting guest with the smallest XPositionKitchen, then walks
// home (its world position at start). It serves one guest per errand and
// reserves nobody: a guest that no longer waits when the dish arrives is not
// fed and the dish is thrown away. A dish taken from the kitchen before the
// waiter gets there keeps it waiting at the kitchen for the next one. Arrival
// checks are armed one frame after each destination is set. The animator gets
// "Move" (free), "MoveCatch" (on an errand) and "CarryIdle" (holding a dish).
// Main thread only.
class WaiterComponent final : public WorkerComponent {
public:
    static constexpr float kSearchSeconds = 1.0f;
    // Remaining distance (m) below which the kitchen / the guest counts as reached.
    static constexpr float kKitchenArrival = 1.0f;
    static constexpr float kGuestArrival = 2.0f;

    enum class State { NotHired, Free, ToKitchen, ToGuest };
    State GetState() const;

    // The dish being carried, or none.
    Velmor::GameObject* CurrentFood() const { return _currentFood.Get(); }
    void SetCurrentFood(Velmor::Ref<Velmor::GameObject> food) { _currentFood = std::move(food); }
    GuestComponent* CurrentGuest() const;
    const Velmor::Vector3& InitPosition() const { return _initPosition; }

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(Velmor::TypeBuilder<WaiterComponent>& t);
    static std::string Validate(const WaiterComponent& waiter);

protected:
    std::string_view HireEvent() const override;

private:
    Velmor::Routine FindTargets();
    void FindFood();
    void FindHungryGuests();
    Velmor::Routine SetKitchenFlag();
    Velmor::Routine SetGuestFlag();
    void TakeDish(KitchenRoomComponent& kitchen);
    void ServeGuest();
    void GoHome();
    void WalkTo(const Velmor::Vector3& destination);

    // The carry point the dish is put on.
    Velmor::Ref<Velmor::GameObject> _stackContainer;
    Velmor::Vector3 _initPosition{0.0f};
    Velmor::Ref<Velmor::NavMeshAgent> _navAgent;
    Velmor::Ref<GuestComponent> _currentGuest;
    Velmor::Ref<KitchenRoomComponent> _currentKicthen;
    Velmor::Ref<Velmor::GameObject> _currentFood;
    bool _onKitchenWay = false;
    bool _onGuestWay = false;
    bool _inProccess = false;
    Velmor::Ref<Velmor::Animator> _animator;
    // Set for the way to the kitchen: the waiter may reach it (remaining
    // distance exactly 0) before the dish is there, and must still take the
    // next one.
    bool _findFoodNeed = false;
};

}  // namespace Bellhop
