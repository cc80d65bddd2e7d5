#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Velmor {

// An ordered list of listeners called synchronously by Dispatch. Listeners run
// by ascending sort order, then in the order they were added. A dispatch calls
// the listeners present when it began (added or removed ones count from the
// next dispatch); a listener that throws stops the dispatch and the error
// reaches the dispatcher.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    virtual ~Signal() = default;

    ListenerId AddListener(Listener listener, int sortOrder = 0) {
        const ListenerId id = _nextId++;
        auto entry = std::make_shared<Entry>(Entry{id, sortOrder, std::move(listener)});
        auto at = std::upper_bound(
            _listeners.begin(), _listeners.end(), sortOrder,
            [](int order, const std::shared_ptr<Entry>& e) { return order < e->order; });
        _listeners.insert(at, std::move(entry));
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(_listeners, [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    void Dispatch(Args... args) const {
        if (_listeners.empty())
            return;
        const auto snapshot = _listeners;
        for (const auto& e : snapshot)
            e->listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        int order;
        Listener listener;
    };
    std::vector<std::shared_ptr<Entry>> _listeners;
    ListenerId _nextId = 1;
};

// Type-erased base so the bus can reset every signal it holds.
class SignalSlot {
public:
    virtual ~SignalSlot() = default;
    virtual void Clear() = 0;
};

// Process-wide registry of signal instances by type. A signal type is a class
// derived from Signal<...>. Reset() drops every listener of every signal; the
// world calls it when a scene is replaced or the world ends.
class SignalBus {
public:
    template <class S>
    static S& Get() {
        auto& slots = Slots();
        auto it = slots.find(std::type_index(typeid(S)));
        if (it == slots.end()) {
            it = slots.emplace(std::type_index(typeid(S)), std::make_unique<Holder<S>>()).first;
        }
        return static_cast<Holder<S>&>(*it->second).signal;
    }
    static void Reset() {
        for (auto& [type, slot] : Slots())
            slot->Clear();
    }

private:
    template <class S>
    struct Holder final : SignalSlot {
        S signal;
        void Clear() override { signal.RemoveAllListeners(); }
    };
    static std::unordered_map<std::type_index, std::unique_ptr<SignalSlot>>& Slots() {
        static std::unordered_map<std::type_index, std::unique_ptr<SignalSlot>> slots;
        return slots;
    }
};

}  // namespace Velmor
