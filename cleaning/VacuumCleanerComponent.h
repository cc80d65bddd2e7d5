#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {
class GameObject;
class ParticleEmitter;
}  // namespace Velmor

namespace Bellhop {

class OnTriggerListenerComponent;

// A vacuum cleaner: the nozzle point trash pieces fly into, and the relay of
// its trigger volume (on its own object or below it). A cleaner's object
// needs its own kinematic body for its trigger to touch the static trash.
// Optional looks: `_suctionEffect`, dust streaming into the nozzle as a piece
// is taken, and `_body`, the model that jolts as it goes in (a child, so the
// trigger keeps its size).
class VacuumCleanerComponent final : public Velmor::Component {
public:
    static constexpr float kJoltScale = 1.18f;
    static constexpr float kJoltSeconds = 0.07f;

    Velmor::GameObject* SuctionPoint() const { return _suctionPoint.Get(); }
    Bellhop::OnTriggerListenerComponent* OnTriggerListenerComponent() const;
    Velmor::GameObject* Body() const { return _body.Get(); }

    // A piece has been taken: the suction effect plays.
    void Suck();
    // A piece has gone into the nozzle: the body swells for kJoltSeconds and
    // settles back over as long again to its authored scale, however many
    // pieces follow.
    void Swallow();

    void Awake() override;

    static void Describe(Velmor::TypeBuilder<VacuumCleanerComponent>& t);

private:
    Velmor::Ref<Velmor::GameObject> _suctionPoint;
    Velmor::Ref<Bellhop::OnTriggerListenerComponent> _onTriggerListenerComponent;
    Velmor::Ref<Velmor::GameObject> _body;
    Velmor::Ref<Velmor::ParticleEmitter> _suctionEffect;

    Velmor::Vector3 _bodyScale{1.0f};
};

}  // namespace Bellhop
