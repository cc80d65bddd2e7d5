/*
 * Compiles an animator's authored text lists into a graph that refers to states and parameters by
 * index, and throws AnimatorGraphError at the first mistake. Compile checks and registers the
 * names first, then gives each transition rule to a RuleParser, which splits it into tokens and
 * resolves its names against the graph built so far. Finished transitions are sorted into one list
 * per source state and one for any state. Error texts carry the field, the entry's index and its
 * text, so an author can find the line.
 */
#include "engine/animation/AnimatorGraph.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace Velmor {

namespace {

// Reserved words of the rule syntax. IsValidName refuses them as names, so a word in a rule is
// either a keyword or a name, never both.
constexpr std::array<std::string_view, 5> kKeywords = {"after", "when", "and", "true", "false"};

// Plain ASCII ranges, so the result does not depend on the locale.
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}
bool IsKeyword(std::string_view word) {
    for (std::string_view k : kKeywords) {
        if (word == k)
            return true;
    }
    return false;
}
bool IsValidName(std::string_view name) {
    if (name.empty() || !IsNameStart(name.front()) || IsKeyword(name))
        return false;
    for (char c : name) {
        if (!IsNameChar(c))
            return false;
    }
    return true;
}

std::string Quoted(std::string_view text) {
    // Appending (not "\"" + ...) sidesteps a false -Wrestrict of GCC 12 at -O2.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// Joins names for error messages, so the author sees what could have been written instead.
std::string List(const std::vector<std::string>& names) {
    if (names.empty())
        return "none";
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

enum class TokenKind { Name, Number, Arrow, Star, Not, Equal, NotEqual, Greater, Less, End };

// `text` is a view into the rule, so the rule's string must outlive its tokens.
struct Token {
    TokenKind kind;
    std::string_view text;
};

// Splits a rule; throws with `where` prefixed on a character it does not know.
std::vector<Token> Tokenize(std::string_view rule, const std::string& where) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < rule.size()) {
        const char c = rule[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // The two-character operators are tried first: '-' could also start a number, and '!' is
        // an operator of its own. substr shortens itself at the end of the rule, so the last
        // character can be tested too.
        auto two = [&](std::string_view op) { return rule.substr(i, 2) == op; };
        if (two("->")) {
            tokens.push_back({TokenKind::Arrow, rule.substr(i, 2)});
            i += 2;
        } else if (two("==")) {
            tokens.push_back({TokenKind::Equal, rule.substr(i, 2)});
            i += 2;
        } else if (two("!=")) {
            tokens.push_back({TokenKind::NotEqual, rule.substr(i, 2)});
            i += 2;
        } else if (c == '!' || c == '*' || c == '>' || c == '<') {
            const TokenKind kind = c == '!'   ? TokenKind::Not
                                   : c == '*' ? TokenKind::Star
                                   : c == '>' ? TokenKind::Greater
                                              : TokenKind::Less;
            tokens.push_back({kind, rule.substr(i, 1)});
            ++i;
        } else if (IsNameStart(c)) {
            std::size_t end = i;
            while (end < rule.size() && IsNameChar(rule[end]))
                ++end;
            tokens.push_back({TokenKind::Name, rule.substr(i, end - i)});
            i = end;
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
            // A sign is taken at the start or right after an exponent letter: "1e-3" is one token,
            // while "1-2" becomes "1" and "-2". The shape is not checked here; "1.2.3" passes as
            // one token and is refused later by Number.
            std::size_t end = i + 1;
            while (end < rule.size() && ((rule[end] >= '0' && rule[end] <= '9') ||
                                         rule[end] == '.' || rule[end] == 'e' || rule[end] == 'E' ||
                                         ((rule[end] == '-' || rule[end] == '+') &&
                                          (rule[end - 1] == 'e' || rule[end - 1] == 'E')))) {
                ++end;
            }
            tokens.push_back({TokenKind::Number, rule.substr(i, end - i)});
            i = end;
        } else {
            // Columns are counted from 1, and a tab counts as one.
            throw AnimatorGraphError(where + ": unexpected character '" + std::string(1, c) +
                                     "' at column " + std::to_string(i + 1));
        }
    }
    // The closing End token means there is always a current token, even for an empty rule.
    tokens.push_back({TokenKind::End, {}});
    return tokens;
}

// Parses one rule from left to right, looking one token ahead. It keeps references to the graph
// and the parameter names and views into the rule, so all of them must outlive it.
class RuleParser {
public:
    RuleParser(const AnimatorGraph& graph, std::string_view rule, std::string where,
               const std::vector<std::string>& parameterNames)
        : _graph(graph),
          _where(std::move(where)),
          _parameterNames(parameterNames),
          _tokens(Tokenize(rule, _where)) {}

    // For "* -> Run after 0.5 when speed > 2 and !hurt", `from` stays empty, `to` is the index of
    // Run, `exitSeconds` is 0.5 and two conditions follow: speed Greater 2 and hurt IsFalse. The
    // argument must be the text given to the constructor; here it is only stored.
    AnimatorGraph::Transition Parse(std::string_view rule) {
        AnimatorGraph::Transition t;
        t.rule = std::string(rule);
        if (Peek().kind == TokenKind::Star) {
            Next();
        } else {
            t.from = State("a source state or *");
        }
        Expect(TokenKind::Arrow, "->");
        t.to = State("a target state");
        if (IsWord("after")) {
            Next();
            const float seconds = Number("a number of seconds after 'after'");
            if (seconds < 0.0f)
                Fail("the time after 'after' must be 0 or more seconds");
            t.exitSeconds = seconds;
        }
        // The order is fixed: an 'after' that follows the conditions is refused as leftover text
        // below.
        if (IsWord("when")) {
            Next();
            t.conditions.push_back(Condition());
            while (IsWord("and")) {
                Next();
                t.conditions.push_back(Condition());
            }
        }
        if (Peek().kind != TokenKind::End)
            Fail("unexpected " + Quoted(Peek().text) + "; expected 'after', 'when' or 'and'");
        // Such a rule would be ready at every evaluation, so its source state would be left at
        // once.
        if (!t.exitSeconds && t.conditions.empty()) {
            Fail("a transition needs a condition ('when ...') or an exit time ('after SECONDS')");
        }
        return t;
    }

private:
    const Token& Peek() const { return _tokens[_at]; }
    // Returns the current token and steps past it, but stays on End, so `_at` can't leave the
    // list.
    const Token& Next() { return _tokens[_at < _tokens.size() - 1 ? _at++ : _at]; }
    // The tokenizer makes keywords ordinary Name tokens; only their text tells them apart.
    bool IsWord(std::string_view word) const {
        return Peek().kind == TokenKind::Name && Peek().text == word;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw AnimatorGraphError(_where + ": " + what);
    }
    void Expect(TokenKind kind, std::string_view shown) {
        if (Peek().kind != kind)
            Fail("expected '" + std::string(shown) + "'" + Found());
        Next();
    }
    std::string Found() const {
        return Peek().kind == TokenKind::End ? " at the end" : " before " + Quoted(Peek().text);
    }

    // Takes a state's name and gives its index. `expected` is wording for the error when no name
    // stands here.
    std::size_t State(std::string_view expected) {
        if (Peek().kind != TokenKind::Name || IsKeyword(Peek().text))
            Fail("expected " + std::string(expected) + Found());
        const std::string_view name = Next().text;
        const auto index = _graph.FindState(name);
        if (!index)
            Fail("no state " + Quoted(name) + " (states: " + List(_graph.States()) + ")");
        return *index;
    }

    float Number(std::string_view expected) {
        if (Peek().kind != TokenKind::Number)
            Fail("expected " + std::string(expected) + Found());
        const std::string_view text = Next().text;
        float value = 0.0f;
        // from_chars accepts a leading '-' but not a '+', so "+0.5" is read from its second
        // character.
        const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
        // The whole token must be used up: "1.2.3" stops after "1.2" and is refused. A value too
        // large for a float, such as 1e99, is reported through `error`.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            Fail(Quoted(text) + " is not a number");
        }
        return value;
    }

    // The parameter is looked up before the operator is read, because its type decides which
    // operators are allowed: '!', == and != for bools, > and < for floats, and the bare name for
    // bools and triggers.
    AnimatorGraph::Condition Condition() {
        const bool negated = Peek().kind == TokenKind::Not;
        if (negated)
            Next();
        if (Peek().kind != TokenKind::Name || IsKeyword(Peek().text))
            Fail("expected a parameter name" + Found());
        const std::string_view name = Next().text;
        const auto index = _graph.FindParameter(name);
        if (!index)
            Fail("no parameter " + Quoted(name) + " (parameters: " + List(_parameterNames) + ")");
        const AnimatorParameterType type = _graph.Parameters()[*index].type;
        AnimatorGraph::Condition c{*index, AnimatorGraph::Test::IsTrue, 0.0f};

        const TokenKind op = Peek().kind;
        // Returns without using up an operator, so in "!open == true" the "==" is left for Parse,
        // which refuses it.
        if (negated) {
            if (type != AnimatorParameterType::Bool)
                Fail("'!' applies to bool parameters; " + Quoted(name) + " is not one");
            c.test = AnimatorGraph::Test::IsFalse;
            return c;
        }
        if (op == TokenKind::Equal || op == TokenKind::NotEqual) {
            Next();
            if (type != AnimatorParameterType::Bool)
                Fail("== and != apply to bool parameters; " + Quoted(name) + " is not one");
            bool value = true;
            if (IsWord("true")) {
                value = true;
            } else if (IsWord("false")) {
                value = false;
            } else {
                Fail("expected true or false after " + Quoted(name) + Found());
            }
            Next();
            // The test wants true if operator and word agree: "open == true" and "open != false"
            // give IsTrue, "open == false" and "open != true" give IsFalse.
            const bool wantsTrue = (op == TokenKind::Equal) == value;
            c.test = wantsTrue ? AnimatorGraph::Test::IsTrue : AnimatorGraph::Test::IsFalse;
            return c;
        }
        if (op == TokenKind::Greater || op == TokenKind::Less) {
            Next();
            if (type != AnimatorParameterType::Float)
                Fail("> and < apply to float parameters; " + Quoted(name) + " is not one");
            c.test =
                op == TokenKind::Greater ? AnimatorGraph::Test::Greater : AnimatorGraph::Test::Less;
            c.threshold =
                Number("a number after " + std::string(op == TokenKind::Greater ? ">" : "<"));
            return c;
        }
        // A bare name means "is set", which suits bools and triggers; a float has to be compared
        // with something.
        if (type == AnimatorParameterType::Float)
            Fail("float parameter " + Quoted(name) + " needs > or < and a number");
        return c;
    }

    const AnimatorGraph& _graph;
    std::string _where;
    const std::vector<std::string>& _parameterNames;
    // Declared after `_where` on purpose: members are initialised in declaration order, and
    // Tokenize reads `_where` for its errors.
    std::vector<Token> _tokens;
    std::size_t _at = 0;
};

// Start of an error text, with the index counted from 0, as in: transitions: [2] "Idle -> Run".
std::string Entry(std::string_view field, std::size_t index, std::string_view value) {
    return std::string(field) + ": [" + std::to_string(index) + "] " + Quoted(value);
}

}  // namespace

// The order of the steps matters: entry and rules are resolved to indexes, so parameters and
// states must be registered before them. A throw discards the half-built graph, and the caller
// gets nothing partial.
AnimatorGraph AnimatorGraph::Compile(const AnimatorDefinition& d) {
    AnimatorGraph g;
    std::vector<std::string> parameterNames;
    auto addParameters = [&](const std::vector<std::string>& names, const char* field,
                             AnimatorParameterType type) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            if (!IsValidName(name)) {
                throw AnimatorGraphError(
                    Entry(field, i, name) +
                    ": a parameter name is letters, digits and '_', starting with a letter or '_', "
                    "and not one of after/when/and/true/false");
            }
            // Searches the parameters of all types added so far, so a name can't be both a bool
            // and a trigger.
            if (g.FindParameter(name))
                throw AnimatorGraphError(Entry(field, i, name) + ": parameter declared twice");
            g._parameters.push_back({name, type});
            parameterNames.push_back(name);
        }
    };
    // These calls fix the index order: bools, then floats, then triggers. With two bools and one
    // float the first trigger has index 3.
    addParameters(d.bools, "bools", AnimatorParameterType::Bool);
    addParameters(d.floats, "floats", AnimatorParameterType::Float);
    addParameters(d.triggers, "triggers", AnimatorParameterType::Trigger);

    for (std::size_t i = 0; i < d.states.size(); ++i) {
        const std::string& name = d.states[i];
        if (!IsValidName(name)) {
            throw AnimatorGraphError(
                Entry("states", i, name) +
                ": a state name is letters, digits and '_', starting with a letter or '_', "
                "and not one of after/when/and/true/false");
        }
        // Only states are searched, so a state may share its name with a parameter.
        if (g.FindState(name))
            throw AnimatorGraphError(Entry("states", i, name) + ": state listed twice");
        g._states.push_back(name);
    }
    if (!d.entry.empty()) {
        const auto entry = g.FindState(d.entry);
        if (!entry) {
            throw AnimatorGraphError("entry: " + Quoted(d.entry) +
                                     " is no state (states: " + List(g._states) + ")");
        }
        g._entry = *entry;
    }

    // One list per state, made before the loop because a rule's source index selects its list
    // directly.
    g._fromState.resize(g._states.size());
    for (std::size_t i = 0; i < d.transitions.size(); ++i) {
        const std::string& rule = d.transitions[i];
        RuleParser parser(g, rule, Entry("transitions", i, rule), parameterNames);
        Transition t = parser.Parse(rule);
        // Each list keeps the authored order, which the animator relies on: the first ready rule
        // of a list wins.
        if (t.from) {
            g._fromState[*t.from].push_back(std::move(t));
        } else {
            g._anyState.push_back(std::move(t));
        }
    }
    return g;
}

// A linear search by exact name, case included; empty when nothing matches. The index it gives is
// also the position of the value in the animator's array.
std::optional<std::size_t> AnimatorGraph::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].name == name)
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> AnimatorGraph::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i] == name)
            return i;
    }
    return std::nullopt;
}

}  // namespace Velmor
