#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace Velmor

namespace Bellhop {

class GuestComponent;
class OnTriggerListenerComponent;
class PeopleProgressBar;
class StackContainer;
class VacuumCleanerComponent;

// The avatar: exactly one per scene (GameData.Player points to it). It holds
// the references through which the game reaches what the avatar carries, and
// the stick input of the current frame. Authored references are set in the
// scene and never written by code; the component owns none of their objects.
// The Rigidbody and Animator are taken from its own object in Awake (put them
// on the object before this component when building a scene in code).
// Getters return none once the target has been destroyed. Main thread only.
class PlayerComponent : public Velmor::Component {
public:
    // The carry counter; its transform is the carry point.
    Bellhop::StackContainer* StackContainer() const;
    // Label over the avatar, shown while guests are carried.
    Velmor::GameObject* MaxLabel() const { return _maxLabel.Get(); }
    // Parent of the tutorial gold ingots carried on the avatar.
    Velmor::GameObject* MoneyStack() const { return _moneyStack.Get(); }
    Bellhop::PeopleProgressBar* PeopleProgressBar() const;
    // Relay of the avatar's trigger contacts.
    Bellhop::OnTriggerListenerComponent* OnTriggerListenerComponent() const;
    // The cleaner in the avatar's hands: its object is active exactly while
    // the avatar cleans.
    Bellhop::VacuumCleanerComponent* VacuumCleaner() const;

    // The dish carried, or none.
    Velmor::GameObject* CurrentFood() const { return _currentFood.Get(); }
    void SetCurrentFood(Velmor::Ref<Velmor::GameObject> food) { _currentFood = std::move(food); }
    // The guest picked up last, or none.
    GuestComponent* CurrentGuest() const { return _currentGuest.Get(); }
    void SetCurrentGuest(Velmor::Ref<GuestComponent> guest) { _currentGuest = std::move(guest); }

    // Stick input of the current frame as (horizontal, 0, vertical), each in [-1, 1].
    const Velmor::Vector3& MovementDirection() const { return _movementDirection; }
    void SetMovementDirection(const Velmor::Vector3& direction) { _movementDirection = direction; }
    // Stick heading as Euler degrees (0, yaw, 0); kept while the stick rests in
    // its dead zone.
    const Velmor::Vector3& Rotation() const { return _rotation; }
    void SetRotation(const Velmor::Vector3& eulerDegrees) { _rotation = eulerDegrees; }

    Velmor::Rigidbody* Rigidbody() const;
    void SetRigidbody(Velmor::Rigidbody* rigidbody);
    Velmor::Animator* Animator() const;
    void SetAnimator(Velmor::Animator* animator);

    void Awake() override;

    static void Describe(Velmor::TypeBuilder<PlayerComponent>& t);

private:
    Velmor::Ref<Bellhop::StackContainer> _stackContainer;
    Velmor::Ref<Velmor::GameObject> _maxLabel;
    Velmor::Ref<Velmor::GameObject> _moneyStack;
    Velmor::Ref<Velmor::GameObject> _currentFood;
    Velmor::Ref<Bellhop::PeopleProgressBar> _peopleProgressBar;
    Velmor::Ref<Bellhop::OnTriggerListenerComponent> _onTriggerListenerComponent;
    Velmor::Ref<Bellhop::VacuumCleanerComponent> _vacuumCleaner;
    Velmor::Ref<GuestComponent> _currentGuest;
    Velmor::Vector3 _movementDirection{0.0f};
    Velmor::Vector3 _rotation{0.0f};
    Velmor::Ref<Velmor::Rigidbody> _rigidbody;
    Velmor::Ref<Velmor::Animator> _animator;
};

}  // namespace Bellhop
