#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "framework/Event.h"
#include "framework/extensions/LogExtensions.h"

namespace Quorvel {

// A small state machine over states registered by key. It starts with no
// current state and, after the first successful ChangeState, always has one.
// TKey is ordered (std::map); states are shared with whoever registered them.
template <class TKey, class TState>
class FSMProcessor {
public:
    using StatePtr = std::shared_ptr<TState>;

    // Raised after every change, with the new key.
    Event<TKey> OnStateEnter;
    // Raised before a change, with the old key, when there is a current state.
    Event<TKey> OnStateExit;

    FSMProcessor() = default;
    FSMProcessor(const FSMProcessor&) = delete;
    FSMProcessor& operator=(const FSMProcessor&) = delete;

    // Meaningful once HasCurrentState().
    const TKey& CurrentStateKey() const { return _currentStateKey; }
    // nullptr until the first change.
    const StatePtr& CurrentState() const { return _currentState; }
    bool HasCurrentState() const { return _currentState != nullptr; }

    // Raises OnStateExit with the current key (also when it equals `key`),
    // switches, then raises OnStateEnter with `key`. A key that is not
    // registered throws std::out_of_range after the exit callbacks ran and
    // leaves the current state as it was.
    void ChangeState(const TKey& key) {
        if (_currentState)
            OnStateExit.Raise(_currentStateKey);
        Extensions::LogExtensions::Log("State changed to <color=orange>" + KeyName(key) +
                                       "</color>");
        StatePtr next = GetState(key);
        _currentState = std::move(next);
        _currentStateKey = key;
        OnStateEnter.Raise(key);
    }

    // Registers `state` under `key`; a key already registered keeps its first state.
    void AddState(const TKey& key, StatePtr state) { _states.emplace(key, std::move(state)); }
    bool HasState(const TKey& key) const { return _states.find(key) != _states.end(); }
    // Throws std::out_of_range for a key that is not registered.
    const StatePtr& GetState(const TKey& key) const {
        auto it = _states.find(key);
        if (it == _states.end())
            throw std::out_of_range("no state is registered under " + KeyName(key));
        return it->second;
    }
    // Every registered state, in key order.
    std::vector<StatePtr> GetAllStates() const {
        std::vector<StatePtr> all;
        all.reserve(_states.size());
        for (const auto& [key, state] : _states)
            all.push_back(state);
        return all;
    }

    // The key's name: an enumerator's authored name, or its number.
    static std::string KeyName(const TKey& key) {
        if constexpr (std::is_enum_v<TKey>) {
            const auto value = static_cast<long long>(key);
            for (const auto& [name, number] : Velmor::EnumNames<TKey>::Get()) {
                if (number == value)
                    return name;
            }
            return std::to_string(value);
        } else if constexpr (std::is_arithmetic_v<TKey>) {
            return std::to_string(key);
        } else {
            return std::string(key);
        }
    }

private:
    std::map<TKey, StatePtr> _states;
    StatePtr _currentState;
    TKey _currentStateKey{};
};

}  // namespace Quorvel
