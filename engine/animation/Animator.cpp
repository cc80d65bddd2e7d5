/*
 * Runs a compiled state graph over a flat array of parameter values and tells the object's state
 * behaviours about entering, staying in and leaving states. Awake compiles the authored lists,
 * Start binds the behaviours and enters the entry state, and LateUpdate evaluates once per frame.
 * States and parameters are held as indexes into the graph, so graph, values, current state and
 * bindings must be replaced together, which Define does through Apply and Rebind.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/animation/AnimatorStateBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Velmor {

VELMOR_REGISTER_COMPONENT(Animator);

namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// CurrentState returns a reference, so the empty name has to outlive the call.
const std::string kNoState;
constexpr float kExitSlackSeconds = 1e-5f;

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& builder) {
    builder.Field("bools", &Animator::_bools)
        .Field("floats", &Animator::_floats)
        .Field("triggers", &Animator::_triggers)
        .Field("states", &Animator::_states)
        .Field("entry", &Animator::_entry)
        .Field("transitions", &Animator::_transitions);
}

// Compiles the definition and drops the graph, so authored data is checked by the same rules that
// Awake applies.
std::string Animator::Validate(const Animator& animator) {
    try {
        AnimatorGraph::Compile(animator.Definition());
    } catch (const AnimatorGraphError& e) {
        return e.what();
    }
    return {};
}

AnimatorDefinition Animator::Definition() const {
    return AnimatorDefinition{_bools, _floats, _triggers, _states, _entry, _transitions};
}

bool Animator::HasState(std::string_view state) const {
    return std::find(_states.begin(), _states.end(), state) != _states.end();
}

// The error is thrown again with the object's path, since the graph compiler knows nothing of the
// object.
void Animator::Awake() {
    try {
        Apply(AnimatorGraph::Compile(Definition()));
    } catch (const AnimatorGraphError& e) {
        throw AnimatorGraphError("Animator on '" + GetGameObject().Path() + "': " + e.what());
    }
}

// Binding comes first, or the entry state's behaviours would miss their enter call. Without states
// `_entered` stays false, and Evaluate makes the call once a later Define has supplied some.
void Animator::Start() {
    Rebind();
    if (!_graph.States().empty()) {
        _entered = true;
        Notify(_current, Call::Enter);
    }
}

void Animator::LateUpdate() {
    Evaluate(GetWorld().GetTime().DeltaTime());
}

void Animator::Define(AnimatorDefinition definition) {
    if (_inCall)
        throw std::logic_error(
            "Animator::Define: the graph cannot change from a state behaviour's call");
    // Compiled before anything is changed, so an unsound definition throws with the old one still
    // fully in place.
    AnimatorGraph graph = AnimatorGraph::Compile(definition);
    // The exit call must come before Apply: `_current` and the bound states are indexes into the
    // old graph.
    if (_entered && _current != kNone)
        Notify(_current, Call::Exit);
    _bools = std::move(definition.bools);
    _floats = std::move(definition.floats);
    _triggers = std::move(definition.triggers);
    _states = std::move(definition.states);
    _entry = std::move(definition.entry);
    _transitions = std::move(definition.transitions);
    Apply(std::move(graph));
    Rebind();
    if (_entered && _current != kNone)
        Notify(_current, Call::Enter);
}

// Installs a graph and moves to its entry state without calling behaviours; that is left to the
// callers. A value is carried over if both name and type match, so a bool redeclared as a float
// starts at 0.
void Animator::Apply(AnimatorGraph graph) {
    std::vector<float> values(graph.Parameters().size(), 0.0f);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto old = _graph.FindParameter(graph.Parameters()[i].name);
        if (old && _graph.Parameters()[*old].type == graph.Parameters()[i].type)
            values[i] = _values[*old];
    }
    // The old graph and values are replaced only after the loop above has read them.
    _graph = std::move(graph);
    _values = std::move(values);
    _current = _graph.States().empty() ? kNone : _graph.EntryState();
    _stateSeconds = 0.0f;
}

// Names already reported are kept in `_warned`, which is mutable so that the const getters can
// warn as well. The name alone is the key: after a warning about it, another kind of misuse of
// that name is silent.
void Animator::Warn(std::string_view name, const std::string& what) const {
    if (std::find(_warned.begin(), _warned.end(), name) != _warned.end())
        return;
    _warned.emplace_back(name);
    Log::Warning("Animator on '" + GetGameObject().Path() + "': " + what);
}

// Shared lookup of the setters and getters: gives the index into `_values`, or kNone after a
// warning. `orTrigger` lets a trigger pass where another type is wanted, which GetBool uses.
std::size_t Animator::ParameterIndex(std::string_view name, AnimatorParameterType wanted,
                                     const char* operation, bool orTrigger) const {
    const auto index = _graph.FindParameter(name);
    if (!index) {
        Warn(name, "no parameter \"" + std::string(name) + "\"; " + operation + " ignored");
        return kNone;
    }
    const AnimatorParameterType type = _graph.Parameters()[*index].type;
    if (type != wanted && !(orTrigger && type == AnimatorParameterType::Trigger)) {
        Warn(name, "parameter \"" + std::string(name) + "\" is a " + TypeName(type) + "; " +
                       operation + " ignored");
        return kNone;
    }
    return *index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const std::size_t i = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool");
        i != kNone) {
        _values[i] = value ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const std::size_t i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool", true);
    return i != kNone && _values[i] != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const std::size_t i = ParameterIndex(name, AnimatorParameterType::Float, "SetFloat");
        i != kNone) {
        _values[i] = value;
    }
}

float Animator::GetFloat(std::string_view name) const {
    const std::size_t i = ParameterIndex(name, AnimatorParameterType::Float, "GetFloat");
    return i == kNone ? 0.0f : _values[i];
}

void Animator::SetTrigger(std::string_view name) {
    if (const std::size_t i = ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger");
        i != kNone) {
        _values[i] = 1.0f;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const std::size_t i = ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger");
        i != kNone) {
        _values[i] = 0.0f;
    }
}

bool Animator::HasParameter(std::string_view name) const {
    return _graph.FindParameter(name).has_value();
}

const std::string& Animator::CurrentState() const {
    return _current == kNone ? kNoState : _graph.States()[_current];
}

bool Animator::IsInState(std::string_view state) const {
    return _current != kNone && CurrentState() == state;
}

// A step either switches state or sends the update call, never both. Bindings are refreshed first,
// so a behaviour added since the last step can already be called in this one.
void Animator::Evaluate(float deltaSeconds) {
    if (_current == kNone)
        return;
    RebindIfChanged();
    if (!_entered) {
        // Defined after a Start that had no states to enter.
        _entered = true;
        Notify(_current, Call::Enter);
    }
    // Time is added before the rules are tested, so a state entered in the last step is judged
    // with this frame's time included.
    _stateSeconds += deltaSeconds;
    if (const AnimatorGraph::Transition* t = FirstReady()) {
        // Triggers are cleared before Switch, so one set again in an exit or enter call is kept
        // for a later step. Triggers the fired rule does not test stay set.
        for (const AnimatorGraph::Condition& c : t->conditions) {
            if (_graph.Parameters()[c.parameter].type == AnimatorParameterType::Trigger)
                _values[c.parameter] = 0.0f;
        }
        Switch(t->to);
    } else {
        Notify(_current, Call::Update);
    }
}

bool Animator::Holds(const AnimatorGraph::Condition& c) const {
    const float v = _values[c.parameter];
    switch (c.test) {
        case AnimatorGraph::Test::IsTrue:
            return v != 0.0f;
        case AnimatorGraph::Test::IsFalse:
            return v == 0.0f;
        // Both comparisons are strict: a value equal to the threshold is neither greater nor less.
        case AnimatorGraph::Test::Greater:
            return v > c.threshold;
        case AnimatorGraph::Test::Less:
            return v < c.threshold;
    }
    return false;
}

const AnimatorGraph::Transition* Animator::FirstReady() const {
    auto ready = [&](const AnimatorGraph::Transition& t) {
        // The slack keeps a whole number of frames from falling a rounding short.
        if (t.exitSeconds && _stateSeconds + kExitSlackSeconds < *t.exitSeconds)
            return false;
        // all_of is true for an empty list, so a rule with just an exit time needs nothing more.
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [&](const auto& c) { return Holds(c); });
    };
    for (const AnimatorGraph::Transition& t : _graph.AnyStateTransitions()) {
        // Without this test an any-state rule whose bool stays true would re-enter its target
        // every frame.
        if (t.to != _current && ready(t))
            return &t;
    }
    // A state's own rules may lead back to it; that exits and enters it again with its time at 0.
    for (const AnimatorGraph::Transition& t : _graph.TransitionsFrom(_current)) {
        if (ready(t))
            return &t;
    }
    return nullptr;
}

// Exit is sent while `_current` and the state's time are still the old ones, and enter after both
// are updated, so a behaviour that asks the animator sees the state it is called for.
void Animator::Switch(std::size_t state) {
    Notify(_current, Call::Exit);
    _current = state;
    _stateSeconds = 0.0f;
    Notify(_current, Call::Enter);
}

// The component list is walked again only when its size differs from the one seen at the last
// Rebind.
void Animator::RebindIfChanged() {
    if (GetGameObject().Components().size() != _boundComponentCount)
        Rebind();
}

// Needed after each graph change as well, because a binding stores a state index. The count is
// stored even if a behaviour names an unknown state, so that error is not reported again each
// frame.
void Animator::Rebind() {
    _bound.clear();
    _boundComponentCount = GetGameObject().Components().size();
    for (AnimatorStateBehaviour* b : GetGameObject().GetComponents<AnimatorStateBehaviour>()) {
        const auto state = _graph.FindState(b->StateName());
        if (!state) {
            const std::string type = b->Type() ? b->Type()->name : "state behaviour";
            GetWorld().ReportError("Animator",
                                   AnimatorGraphError(type + " on '" + GetGameObject().Path() +
                                                      "': state: the Animator has no state \"" +
                                                      b->StateName() + "\""));
            continue;
        }
        _bound.push_back({Ref<AnimatorStateBehaviour>(b), *state});
    }
}

// `_inCall` makes Define throw during the loop; otherwise its Rebind would clear `_bound` while it
// is being walked.
void Animator::Notify(std::size_t state, Call call) {
    _inCall = true;
    for (const Bound& bound : _bound) {
        AnimatorStateBehaviour* b = bound.behaviour.Get();
        // Checked right before each call, since an earlier behaviour in the loop may have disabled
        // or destroyed this one.
        if (bound.state != state || !b || b->IsDestroyed() || !b->Enabled())
            continue;
        switch (call) {
            case Call::Enter:
                GetWorld().Guarded("OnStateEnter", [&] { b->OnStateEnter(*this); });
                break;
            case Call::Update:
                GetWorld().Guarded("OnStateUpdate", [&] { b->OnStateUpdate(*this); });
                break;
            case Call::Exit:
                GetWorld().Guarded("OnStateExit", [&] { b->OnStateExit(*this); });
                break;
        }
    }
    _inCall = false;
}

}  // namespace Velmor
