#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorGraph.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Velmor {

class AnimatorStateBehaviour;

// Animation controller of one object: named bool, float and trigger parameters
// and an optional graph of states with transitions on those parameters (the
// authored lists and the rule syntax are described at AnimatorDefinition).
// Renderers pose models from the current state and the parameters.
//
// Evaluation runs once per frame in LateUpdate, on scaled game time, so it sees
// what Update, routines and tweens set that frame:
//   1. the current state's time advances by the frame's game time;
//   2. the first transition whose exit time has passed and whose conditions
//      hold fires: any-state rules first
//      (never into the state already current), then the current state's, each
//      in authored order; at most one per frame; triggers it tested are cleared;
//   3. on a transition the old state's behaviours get OnStateExit, then the new
//      state's OnStateEnter; otherwise the current state's get OnStateUpdate.
// The entry state is entered (with its behaviours' OnStateEnter) at Start,
// where the object's state behaviours are bound (again whenever its components
// change); one naming a state the graph lacks is reported and never called.
// An inactive object or a disabled animator is not evaluated and keeps its
// state. Main thread only.
class Animator final : public Component {
public:
    // Parameters by name. An unknown name, or one of another type, is logged as
    // a warning (once per name and animator) and the call does nothing; reads
    // then give false or 0. GetBool also reads triggers.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // The current state's name; "" for an animator without states.
    const std::string& CurrentState() const;
    bool IsInState(std::string_view state) const;
    // Scaled game seconds since the current state was entered.
    float StateSeconds() const { return _stateSeconds; }
    // Whether the authored list has this state (valid before Awake too).
    bool HasState(std::string_view state) const;

    const AnimatorGraph& Graph() const { return _graph; }
    // Value of Graph().Parameters()[index]; bools and triggers read 0 or 1.
    float ParameterValue(std::size_t index) const { return _values[index]; }

    AnimatorDefinition Definition() const;
    // Replaces the authored definition (animators built in code). Parameters
    // keep the values of names that survive; the state goes to the entry state,
    // with exit and enter calls once the animator has started. Throws
    // AnimatorGraphError and keeps the old definition when the new one is
    // unsound; throws std::logic_error from inside a state behaviour's call.
    void Define(AnimatorDefinition definition);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<Animator>& builder);
    static std::string Validate(const Animator& animator);

private:
    struct Bound {
        Ref<AnimatorStateBehaviour> behaviour;
        std::size_t state;
    };
    enum class Call { Enter, Update, Exit };

    std::size_t ParameterIndex(std::string_view name, AnimatorParameterType wanted,
                               const char* operation, bool orTrigger = false) const;
    void Warn(std::string_view name, const std::string& what) const;
    void Apply(AnimatorGraph graph);
    void Evaluate(float deltaSeconds);
    const AnimatorGraph::Transition* FirstReady() const;
    bool Holds(const AnimatorGraph::Condition& condition) const;
    void Switch(std::size_t state);
    void RebindIfChanged();
    void Rebind();
    void Notify(std::size_t state, Call call);

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Authored.
    std::vector<std::string> _bools;
    std::vector<std::string> _floats;
    std::vector<std::string> _triggers;
    std::vector<std::string> _states;
    std::string _entry;
    std::vector<std::string> _transitions;

    AnimatorGraph _graph;
    std::vector<float> _values;
    std::size_t _current = kNone;
    float _stateSeconds = 0.0f;
    bool _entered = false;
    bool _inCall = false;
    std::vector<Bound> _bound;
    std::size_t _boundComponentCount = kNone;
    mutable std::vector<std::string> _warned;
};

}  // namespace Velmor
