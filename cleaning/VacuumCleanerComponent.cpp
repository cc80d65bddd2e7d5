/*
 * Gives a vacuum cleaner its feedback and hands out its nozzle and trigger relay.
 * TrashCollectingSystem calls Suck when a piece is taken and Swallow when its flight ends, so the
 * dust leads the sound and the jolt by the flight time. Both work with whichever looks are
 * authored and skip the others.
 */
#include "cleaning/VacuumCleanerComponent.h"

#include "engine/audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "framework/SoundNames.h"
#include "player/OnTriggerListenerComponent.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(VacuumCleanerComponent);

void VacuumCleanerComponent::Describe(Velmor::TypeBuilder<VacuumCleanerComponent>& t) {
    t.Field("_suctionPoint", &VacuumCleanerComponent::_suctionPoint)
        .Field("_onTriggerListenerComponent", &VacuumCleanerComponent::_onTriggerListenerComponent)
        .Field("_body", &VacuumCleanerComponent::_body)
        .Field("_suctionEffect", &VacuumCleanerComponent::_suctionEffect);
}

// Null when no relay is authored: TrashCollectingSystem then refuses to start if this is the
// avatar's cleaner, and passes over a worker's.
Bellhop::OnTriggerListenerComponent* VacuumCleanerComponent::OnTriggerListenerComponent() const {
    return _onTriggerListenerComponent.Get();
}

// The resting scale must be read before the first jolt, since Swallow both starts from it and
// returns to it.
void VacuumCleanerComponent::Awake() {
    if (Velmor::GameObject* body = _body.Get())
        _bodyScale = body->GetTransform().LocalScale();
}

void VacuumCleanerComponent::Suck() {
    if (Velmor::ParticleEmitter* dust = _suctionEffect.Get())
        dust->Play();
}

void VacuumCleanerComponent::Swallow() {
    if (_suctionPoint)
        Velmor::Sounds::PlayAt(GetWorld(), Quorvel::SoundNames::kSlurp,
                               _suctionPoint->GetTransform().Position());
    // A cleaner without a body has played its sound by now and misses only the jolt.
    Velmor::GameObject* body = _body.Get();
    if (!body)
        return;
    // Restarting from the authored scale keeps a quick run of pieces from
    // ratcheting the body up.
    Velmor::TweenManager& tweens = GetWorld().Tweens();
    // Killed before the scale is reset, or a tween still running would go on writing over it.
    tweens.Kill(*body);
    Velmor::Transform& t = body->GetTransform();
    t.SetLocalScale(_bodyScale);
    // A body authored at scale 1 grows to 1.18 in 0.07 seconds and is back at 1 after 0.14.
    tweens.Scale(t, _bodyScale * kJoltScale, kJoltSeconds)
        .OnComplete([ref = Velmor::Ref<Velmor::GameObject>(body), rest = _bodyScale] {
            if (Velmor::GameObject* settling = ref.Get())
                settling->GetScene().GetWorld().Tweens().Scale(settling->GetTransform(), rest,
                                                               kJoltSeconds);
        });
}

}  // namespace Bellhop
