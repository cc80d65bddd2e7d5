#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorvel {

// An ordered list of callbacks. Raise calls them in subscription order and
// iterates the list as it was when the raise began: callbacks subscribed or
// unsubscribed meanwhile count from the next raise. A callback that throws
// stops the raise and the error reaches the raiser. Raising with no
// subscribers does nothing. Main thread only.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using SubscriptionId = std::uint64_t;

    SubscriptionId Subscribe(Callback callback) {
        const SubscriptionId id = _nextId++;
        _callbacks.push_back(std::make_shared<Entry>(Entry{id, std::move(callback)}));
        return id;
    }
    void Unsubscribe(SubscriptionId id) {
        std::erase_if(_callbacks, [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
    }
    void Clear() { _callbacks.clear(); }
    size_t SubscriberCount() const { return _callbacks.size(); }

    void Raise(Args... args) const {
        if (_callbacks.empty())
            return;
        const auto snapshot = _callbacks;
        for (const auto& e : snapshot)
            e->callback(args...);
    }

private:
    struct Entry {
        SubscriptionId id;
        Callback callback;
    };
    std::vector<std::shared_ptr<Entry>> _callbacks;
    SubscriptionId _nextId = 1;
};

}  // namespace Quorvel
