/*
 * Checks a state behaviour against the Animator on its own object, returning an empty string when
 * the named state exists and otherwise a message for the first test that fails.
 */
#include "engine/animation/AnimatorStateBehaviour.h"

#include "engine/animation/Animator.h"

namespace Velmor {

std::string AnimatorStateBehaviour::Validate(const AnimatorStateBehaviour& behaviour) {
    if (behaviour._state.empty())
        return "state: name the animator state this behaviour belongs to";
    const Animator* animator = behaviour.GetComponent<Animator>();
    if (!animator)
        return "state: a state behaviour needs an Animator on the same object";
    if (animator->HasState(behaviour._state))
        return {};
    return "state: the object's Animator has no state \"" + behaviour._state + "\"";
}

}  // namespace Velmor
