#pragma once

#include <string>

#include "engine/animation/AnimatorStateBehaviour.h"
#include "engine/core/TypeRegistry.h"

namespace Bellhop {

// Attached to an animator state: entering the state sets the bool parameter
// named by the authored `m_boolName` to false (a one-shot flag such as a
// finished action clears itself). A loaded behaviour must name a bool
// parameter of its animator.
class AnimationSetBool final : public Velmor::AnimatorStateBehaviour {
public:
    const std::string& BoolName() const { return _boolName; }
    void SetBoolName(std::string name) { _boolName = std::move(name); }

    void OnStateEnter(Velmor::Animator& animator) override;

    static void Describe(Velmor::TypeBuilder<AnimationSetBool>& t);
    static std::string Validate(const AnimationSetBool& behaviour);

private:
    std::string _boolName;
};

}  // namespace Bellhop
