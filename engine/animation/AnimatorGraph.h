#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorParameterType.h"

namespace Velmor {

// An authored animator definition that does not hold together; the message
// starts with the field, as "transitions: [2] \"rule\": what is wrong".
class AnimatorGraphError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The authored form of an animator: plain lists, as scene files give them.
//   bools, floats, triggers: parameter names (bools start false, floats 0);
//   states: state names; entry: the state entered first ("" = the first listed);
//   transitions: one rule each, "From -> To [after SECONDS] [when COND [and COND]...]"
//     From is a state or "*" (any state other than To);
//     COND is `Name` or `!Name` (bool, or `Name` for a trigger), `Name == true|false`,
//     `Name != true|false`, `Name > NUMBER` or `Name < NUMBER` (float);
//     `after` holds the transition until the state has lasted that many seconds.
//   A rule needs a condition or an `after`. Names are letters, digits and '_'.
struct AnimatorDefinition {
    std::vector<std::string> bools{};
    std::vector<std::string> floats{};
    std::vector<std::string> triggers{};
    std::vector<std::string> states{};
    std::string entry{};
    std::vector<std::string> transitions{};
};

// The checked, indexed form of an AnimatorDefinition. Immutable once compiled.
class AnimatorGraph {
public:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
    };
    enum class Test { IsTrue, IsFalse, Greater, Less };
    struct Condition {
        std::size_t parameter;
        Test test;
        float threshold = 0.0f;
    };
    struct Transition {
        std::optional<std::size_t> from;  // none: from any state
        std::size_t to;
        std::optional<float> exitSeconds;
        std::vector<Condition> conditions;
        std::string rule;  // as authored, for messages
    };

    // Throws AnimatorGraphError.
    static AnimatorGraph Compile(const AnimatorDefinition& definition);

    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<std::string>& States() const { return _states; }
    // Only meaningful when there are states.
    std::size_t EntryState() const { return _entry; }
    // Any-state rules first, then by source state; each group in authored order.
    const std::vector<Transition>& AnyStateTransitions() const { return _anyState; }
    const std::vector<Transition>& TransitionsFrom(std::size_t state) const {
        return _fromState[state];
    }

    std::optional<std::size_t> FindParameter(std::string_view name) const;
    std::optional<std::size_t> FindState(std::string_view name) const;

private:
    std::vector<Parameter> _parameters;
    std::vector<std::string> _states;
    std::size_t _entry = 0;
    std::vector<Transition> _anyState;
    std::vector<std::vector<Transition>> _fromState;
};

}  // namespace Velmor
