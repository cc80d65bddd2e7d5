/*
 * Gives other systems one place to reach the avatar's parts and state. Scene references come from
 * the described fields, while the body and animator are looked up in Awake; the input system
 * writes the stick values here and the movement system reads them each physics step.
 */
#include "player/PlayerComponent.h"

#include "cleaning/VacuumCleanerComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "player/OnTriggerListenerComponent.h"
#include "player/PeopleProgressBar.h"
#include "player/StackContainer.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(PlayerComponent);

void PlayerComponent::Describe(Velmor::TypeBuilder<PlayerComponent>& t) {
    // Only authored references are listed. Carried food, current guest, stick values, body and
    // animator are run-time state.
    t.Field("_stackContainer", &PlayerComponent::_stackContainer)
        .Field("_maxLabel", &PlayerComponent::_maxLabel)
        .Field("_moneyStack", &PlayerComponent::_moneyStack)
        .Field("_peopleProgressBar", &PlayerComponent::_peopleProgressBar)
        .Field("_onTriggerListenerComponent", &PlayerComponent::_onTriggerListenerComponent)
        .Field("_vacuumCleaner", &PlayerComponent::_vacuumCleaner);
}

void PlayerComponent::Awake() {
    // Replaces whatever SetRigidbody stored before Awake; the animator below behaves alike.
    _rigidbody = Velmor::Ref<Velmor::Rigidbody>(GetComponent<Velmor::Rigidbody>());
    _animator = Velmor::Ref<Velmor::Animator>(GetComponent<Velmor::Animator>());
}

// The method shares its type's name, which hides the type inside the class, hence the namespace
// prefix.
Bellhop::StackContainer* PlayerComponent::StackContainer() const {
    return _stackContainer.Get();
}

Bellhop::PeopleProgressBar* PlayerComponent::PeopleProgressBar() const {
    return _peopleProgressBar.Get();
}

Bellhop::OnTriggerListenerComponent* PlayerComponent::OnTriggerListenerComponent() const {
    return _onTriggerListenerComponent.Get();
}

Bellhop::VacuumCleanerComponent* PlayerComponent::VacuumCleaner() const {
    return _vacuumCleaner.Get();
}

Velmor::Rigidbody* PlayerComponent::Rigidbody() const {
    return _rigidbody.Get();
}

// Movement asks for the body each physics step, so a replacement takes effect at the next one.
void PlayerComponent::SetRigidbody(Velmor::Rigidbody* rigidbody) {
    _rigidbody = Velmor::Ref<Velmor::Rigidbody>(rigidbody);
}

Velmor::Animator* PlayerComponent::Animator() const {
    return _animator.Get();
}

void PlayerComponent::SetAnimator(Velmor::Animator* animator) {
    _animator = Velmor::Ref<Velmor::Animator>(animator);
}

}  // namespace Bellhop
