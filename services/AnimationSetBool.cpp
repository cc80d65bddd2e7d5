/*
 * Clears a named animator flag on state entry, and checks at validation that the name fits the
 * Animator on the same object.
 */
#include "services/AnimationSetBool.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace Bellhop {

VELMOR_REGISTER_COMPONENT(AnimationSetBool);

void AnimationSetBool::Describe(Velmor::TypeBuilder<AnimationSetBool>& t) {
    Velmor::AnimatorStateBehaviour::Describe(t);
    t.Field("m_boolName", &AnimationSetBool::_boolName);
}

std::string AnimationSetBool::Validate(const AnimationSetBool& behaviour) {
    // A problem found by the base class is returned first; the checks below run only when it
    // reports none.
    if (std::string problem = AnimatorStateBehaviour::Validate(behaviour); !problem.empty())
        return problem;
    if (behaviour._boolName.empty())
        return "m_boolName: name the bool parameter this state clears";
    const auto bools = behaviour.GetComponent<Velmor::Animator>()->Definition().bools;
    if (std::find(bools.begin(), bools.end(), behaviour._boolName) == bools.end()) {
        return "m_boolName: the object's Animator has no bool parameter \"" + behaviour._boolName +
               "\"";
    }
    return "";
}

void AnimationSetBool::OnStateEnter(Velmor::Animator& animator) {
    // With no name set, entering the state leaves the animator's parameters alone.
    if (!_boolName.empty())
        animator.SetBool(_boolName, false);
}

}  // namespace Bellhop
