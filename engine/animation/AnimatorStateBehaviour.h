#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

class Animator;

// Base of the behaviours attached to an animator state. A behaviour is a
// component on the animator's own object whose authored "state" names the state
// it belongs to; several may share a state (they run in creation order). The
// animator calls, on its own evaluation and only while the behaviour is enabled:
//   OnStateEnter   when the state is entered (the entry state at the animator's Start);
//   OnStateUpdate  each later evaluation that stays in the state;
//   OnStateExit    when a transition leaves the state, before the next state is entered.
// Parameters may be set from these calls; the animator's graph may not be
// changed from them. Derived types register themselves and list their own
// authored fields after the base's (Describe<T> below).
class AnimatorStateBehaviour : public Component {
public:
    const std::string& StateName() const { return _state; }

    virtual void OnStateEnter(Animator& /*animator*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/) {}
    virtual void OnStateExit(Animator& /*animator*/) {}

    template <class T>
    static void Describe(TypeBuilder<T>& builder) {
        builder.Field("state", &AnimatorStateBehaviour::_state);
    }
    // Needs an Animator on the same object that has the named state.
    static std::string Validate(const AnimatorStateBehaviour& behaviour);

private:
    std::string _state;
};

}  // namespace Velmor
